"""Writes the import tests' input files into the folder given: CSV through
Python's csv module in each encoding and separator, workbooks through
openpyxl, and the hostile packages through zipfile."""
import csv
import datetime
import os
import sys
import zipfile

import openpyxl

out = sys.argv[1]


def path(name):
    return os.path.join(out, name)


# CSV: every encoding and separator, with text each encoding can hold.
ROWS = [
    ["Contract Name", "Serial Number", "QTY", "Commencement Date", "Other Parties"],
    ["Müller Œuvre €", "SN-1", "3", "31.12.2024", "Acme; Bolt"],
    ['Line\nbreak, "quoted"; tab\there', "", "", "", ""],
]
for encoding in ["utf-8", "utf-8-sig", "cp1252", "iso-8859-15"]:
    for name, delimiter in [("comma", ","), ("semicolon", ";"), ("tab", "\t")]:
        with open(path(f"{encoding}-{name}.csv"), "w", encoding=encoding, newline="") as f:
            csv.writer(f, delimiter=delimiter).writerows(ROWS)


def write_csv(name, rows):
    with open(path(name), "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows(rows)


# One bad value per row; each row's name tells what it holds.
write_csv("bad-values.csv", [
    ["Contract Name", "QTY", "Termination Date", "Reminder"],
    ["half", "2.5", "", ""],
    ["no such day", "", "31/02/2024", ""],
    ["too early", "", "1899-06-01", ""],
    ["x" * 300, "", "", ""],
    ["maybe", "", "", "perhaps"],
    ["", "1", "", ""],
    ["=1+2", "4", "", ""],
])

# A hand-made sheet: mixed dates, several parties in one cell, an
# administrator by e-mail, a duplicate.
wb = openpyxl.Workbook()
notes = wb.active
notes.title = "Read me"
notes["A1"] = "The contracts are on the next sheet."
ws = wb.create_sheet("Contracts")
ws.append(["Contract", "Supplier", "Start", "Expiry", "Owner", "Qty", "Remind", "Formula"])
ws.append(["Cleaning", "Acme; Bolt", datetime.datetime(2024, 1, 31), "2025-01-31", "ann@example.org", 3, True, None])
ws.append(["Lease", "Bolt", "15.03.2024", datetime.date(2026, 3, 14), "Bert Owner", 1.0, False, None])
ws.append(["Cleaning", "Acme", "2024-02-01", "", "", 2, None, None])
ws["C5"] = 45000  # a serial in a text column of dates
ws["A5"] = "Serial start"
ws["H2"] = "=1+2"  # openpyxl stores formulas without a cached value
custom = ws["D3"]
custom.number_format = "dd/mm/yyyy"
ws["A6"] = "=looks like a formula"
ws["A6"].data_type = "s"
wb.save(path("messy.xlsx"))

# Merged cells across data rows.
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["Contract Name", "Category"])
ws.append(["One", "IT"])
ws.append(["Two", None])
ws.merge_cells("B2:B3")
wb.save(path("merged.xlsx"))

# Merged cells below the first rows, with rows after them: the merge is
# written after every row, where a reader of the first rows must find it.
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["Contract Name", "Category"])
for n in range(1, 7):
    ws.append(["Row %d" % n, "IT" if n != 3 else None])
ws.merge_cells("B3:B4")
wb.save(path("merged-long.xlsx"))

# A formula without a cached value in a mapped column.
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["Contract Name", "QTY"])
ws.append(["Sum", "=2+3"])
wb.save(path("formula.xlsx"))

MINIMAL = {
    "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    "xl/workbook.xml": '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
    '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet1.xml"/></Relationships>',
}


def package(name, sheet_writer):
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        for part, text in MINIMAL.items():
            z.writestr(part, text)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as f:
            sheet_writer(f)


# 1 GB of blanks, a few MB packed.
def bomb(f):
    chunk = b" " * (1 << 24)
    for _ in range(64):
        f.write(chunk)


package("bomb.xlsx", bomb)
package("deep.xlsx", lambda f: f.write(b"<worksheet>" + b"<a>" * 100000 + b"</a>" * 100000 + b"</worksheet>"))

with open(path("old.xlsx"), "wb") as f:
    f.write(bytes.fromhex("D0CF11E0A1B11AE1") + bytes(504))
with open(path("text.xlsx"), "w") as f:
    f.write("Contract Name\nOne\n")
with open(path("empty.csv"), "w") as f:
    pass
write_csv("header-only.csv", [["Contract Name", "QTY"]])
with open(path("unbalanced.csv"), "w") as f:
    f.write('Contract Name,QTY\n"Open quote,1\nNext,2\n')
with open(path("ragged.csv"), "w") as f:
    f.write("Contract Name,QTY,Category\nOne,1\nTwo,2,IT\n")
