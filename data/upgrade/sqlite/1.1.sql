-- 1.1: e-mail templates. The reminder texts of the settings become the first one.
CREATE TABLE tblEmailTemplates (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Subject TEXT,
  Body TEXT
)
PROCESS;
