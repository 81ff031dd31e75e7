/*
 * Drives the Menu Builder dialog and the custom menus built from its file through a full GUI
 * fixture, checking editing, saving, host menu rebuilding, the handling of unreadable menu files,
 * and how triggered entries start programs or pass files to the desktop. Each test calls start,
 * which makes a fresh GuiFixture, can write the menu file first, and caches the builder form in
 * m_b; cleanup drops both after every test. runBuilder queues its steps on a zero-delay timer
 * before issuing a command, so they act on the dialog while the command has it open. Launch checks
 * use a recording program whose output file is named by PCT_RECORD_FILE and read back by recorded.
 */
#include "GuiFixture.h"

#include "core/custommenu/MenuConstants.h"
#include "core/custommenu/MenuDocument.h"
#include "gui/app/DesktopShell.h"
#include "gui/app/Ribbon.h"
#include "gui/custommenu/CustomMenuCommands.h"
#include "gui/custommenu/uFrmMenuBuilder.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

namespace {

// Path of the helper program used as the launched file; the tests read what it wrote into the file
// named by PCT_RECORD_FILE.
const QString recorder = QStringLiteral(PACTORA_BIN_DIR "/pct_record_args");

// Parent folders are made first, so a menu file can be placed before the program has created its
// menus folder. A failed QVERIFY here returns only from this helper, so the calling test goes on
// and fails at a later check.
void writeAll(const QString &fileName, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content.
QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fields go in the record's order: caption, action, file, parameters, directory, image, with image
// -1 by default.
TMenuItemRec rec(const QString &caption, const QString &action = {}, const QString &file = {},
                 const QString &parameters = {}, const QString &directory = {}, int image = -1)
{
    return {caption, action, file, parameters, directory, image};
}

// A menu file of the entries; a caption "-" without details stays a bare spacer.
QByteArray menuFile(const QList<TMenuItemRec> &items)
{
    MenuDocument doc;
    for (const TMenuItemRec &item : items) {
        doc.appendNew(item.Caption);
        // Only non-spacer entries are committed, so rec("-") is saved without details, unlike a
        // spacer made in the dialog (see the hasDetails check in buildAMenu).
        if (item.Caption != QLatin1String("-"))
            doc.commit(doc.count() - 1, item);
    }
    return doc.serialize();
}

// Separators become "|", so a whole menu compares as one list, such as {"Menu Builder", "|",
// "Notes"}.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

// Returns the first action whose text matches. On no match it records a failure naming the caption
// and returns null.
QAction *entry(const QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == caption)
            return a;
    }
    QTest::qFail(qPrintable(QStringLiteral("no entry ") + caption), __FILE__, __LINE__);
    return nullptr;
}

// What the recording program wrote: its working directory, then its arguments.
QStringList recorded(const QString &fileName)
{
    // The trailing NUL leaves an empty last part, which is dropped: "dir\0a\0" gives {"dir", "a"}.
    QStringList parts = QString::fromLocal8Bit(readAll(fileName)).split(QChar(0));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

} // namespace

// Records what the desktop would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Connected by its name "open" through QDesktopServices::setUrlHandler; URLs are kept in the
    // order they arrive.
    void open(const QUrl &url) { urls << url; }
};

class TestMenuBuilder : public QObject
{
    Q_OBJECT

private:
    // Owns the whole fixture, which m_b points into, so the two are set and cleared together.
    std::unique_ptr<GuiFixture> m_f;
    TfrmMenuBuilder *m_b = nullptr;

    GuiFixture &f() { return *m_f; }
    QString menuPath() const
    {
        // The menu named "CustomMenu" under the fixture's settings folder; the path is worked out
        // again on each call, so it follows a new fixture.
        return MenuDocument::menuFilePath(m_f->dmSettings->SettingsFolder(), QStringLiteral("CustomMenu"));
    }
    // Finds a child of the builder by object name; on a miss it records a failure and returns
    // null.
    template <class T> T *w(const QString &name)
    {
        T *child = m_b->findChild<T *>(name);
        if (!child)
            QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
        return child;
    }
    void click(const QString &name) { QTest::mouseClick(w<QAbstractButton>(name), Qt::LeftButton); }
    void type(const QString &name, const QString &text)
    {
        QWidget *target = w<QWidget>(name);
        // An editable combo box takes the keys through its line edit.
        if (auto *combo = qobject_cast<QComboBox *>(target))
            target = combo->lineEdit();
        QTest::keyClicks(target, text);
    }
    QListWidget *list() { return w<QListWidget>(QStringLiteral("lbMenuItems")); }
    void clickLine(int row)
    {
        QListWidget *l = list();
        // Clicks the centre of the row inside the viewport, as a user would, so the list takes the
        // focus, which commits pending edits (see buildAMenu).
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    QStringList lines()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }
    QString text(const QString &name) { return w<QLineEdit>(name)->text(); }
    MenuDocument saved()
    {
        MenuDocument doc;
        // QVERIFY can only return from a void function, hence the lambda; on a parse failure the
        // failure is recorded and an empty document is returned.
        [&] { QVERIFY(doc.parse(readAll(menuPath()))); }();
        return doc;
    }
    // Starts the program; the menu file holds the entries first when given.
    TfrmMain &start(const QByteArray &file = {})
    {
        // A new fixture each time; the menu file is written before m_f->start so startup reads it.
        // An empty array writes no file at all.
        m_f = std::make_unique<GuiFixture>();
        if (!file.isEmpty())
            writeAll(menuPath(), file);
        TfrmMain &main = m_f->start();
        m_b = &m_f->forms->frmMenuBuilder;
        return main;
    }
    // The Menu Builder command, with the steps acted in the open window.
    void runBuilder(const QString &command, std::function<void()> steps)
    {
        bool ran = false;
        // Uses m_b as the context object; the timer fires once the command spins an event loop
        // with the dialog shown.
        QTimer::singleShot(0, m_b, [&] {
            QVERIFY(m_b->isVisible());
            ran = true;
            steps();
            // Closes with Cancel if the steps left the dialog open, so the command can return.
            if (m_b->isVisible())
                click(QStringLiteral("btnCancel"));
        });
        f().trigger(command);
        // ran proves that the dialog appeared during the command; the dialog must be hidden again
        // afterwards.
        QVERIFY(ran);
        QVERIFY(!m_b->isVisible());
    }
    // The menus that carry the custom entries; hostMenus expects three of them.
    QList<QMenu *> hosts() { return f().forms->customMenu.hostMenus(); }

private slots:
    // Runs after every test function; the fixture goes away, and m_b with it.
    void cleanup()
    {
        m_b = nullptr;
        m_f.reset();
    }

    void buildAMenu()
    {
        start();
        // The menus folder exists after startup even though no menu file has been written yet.
        QVERIFY(QDir(MenuDocument::menusFolder(f().dmSettings->SettingsFolder())).exists());
        QVERIFY(!QFile::exists(menuPath()));
        m_b->setMenuName(QStringLiteral("CustomMenu"));
        QCOMPARE(m_b->windowTitle(), QStringLiteral("Menu Builder"));
        m_b->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_b));
        QCOMPARE(m_b->windowTitle(), QStringLiteral("Menu Builder"));
        QCOMPARE(list()->count(), 0);
        // With an empty list, every editing control and Discard Changes start disabled.
        for (const char *name :
             {"edtDisplayName", "cbAction", "edtFile", "btnBrowseFile", "edtParameters", "edtDirectory",
              "btnBrowseDirectory", "rbSpacer", "rbAction", "btnDiscardChanges"})
            QVERIFY2(!w<QWidget>(QLatin1String(name))->isEnabled(), name);

        // A new entry is an editable action named "-" until a name is typed.
        click(QStringLiteral("btnNewItem"));
        QCOMPARE(lines(), QStringList{"-"});
        QVERIFY(w<QRadioButton>(QStringLiteral("rbAction"))->isChecked());
        QVERIFY(w<QLineEdit>(QStringLiteral("edtFile"))->isEnabled());
        QCOMPARE(text(QStringLiteral("edtDisplayName")), QStringLiteral("-"));
        // A new entry counts as changed before anything is typed.
        QVERIFY(m_b->ItemChanged());
        type(QStringLiteral("edtDisplayName"), QStringLiteral("Editor"));
        QCOMPARE(text(QStringLiteral("edtDisplayName")), QStringLiteral("Editor"));
        type(QStringLiteral("cbAction"), QStringLiteral("Edit"));
        // openAnswers queues the scripted reply for the next file dialog.
        f().dialogs.openAnswers << QStringLiteral("/usr/bin/true");
        click(QStringLiteral("btnBrowseFile"));
        QCOMPARE(text(QStringLiteral("edtFile")), QStringLiteral("/usr/bin/true"));
        type(QStringLiteral("edtParameters"), QStringLiteral("-x \"a b\""));
        f().dialogs.folderAnswers << QStringLiteral("/tmp");
        click(QStringLiteral("btnBrowseDirectory"));
        // The folder dialog starts in the File's folder: "/usr/bin/true" gives "/usr/bin".
        QCOMPARE(f().dialogs.folderStarts, QStringList{"/usr/bin"}); // the File's folder
        QCOMPARE(text(QStringLiteral("edtDirectory")), QStringLiteral("/tmp"));

        // New Item commits the entry before; Spacer turns the next into a separator.
        click(QStringLiteral("btnNewItem"));
        QCOMPARE(lines(), (QStringList{"Editor", "-"}));
        type(QStringLiteral("edtDisplayName"), QStringLiteral("Gone"));
        type(QStringLiteral("edtFile"), QStringLiteral("/nowhere"));
        // Choosing Spacer throws away the typed name and file and sets the caption to "-".
        click(QStringLiteral("rbSpacer"));
        QCOMPARE(text(QStringLiteral("edtDisplayName")), QStringLiteral("-"));
        QCOMPARE(text(QStringLiteral("edtFile")), QString());
        QVERIFY(!w<QLineEdit>(QStringLiteral("edtDisplayName"))->isEnabled());

        // Moving an entry with edits not yet committed: they stay with it.
        click(QStringLiteral("btnNewItem"));
        type(QStringLiteral("edtDisplayName"), QStringLiteral("Third"));
        // The uncommitted "Third" moves from row 2 to row 1 and stays the current entry.
        click(QStringLiteral("btnMoveUp"));
        QCOMPARE(list()->currentRow(), 1);
        QCOMPARE(text(QStringLiteral("edtDisplayName")), QStringLiteral("Third"));
        QVERIFY(m_b->ItemChanged());
        clickLine(1); // the list takes the focus: the edits are committed to the moved entry
        QCOMPARE(lines(), (QStringList{"Editor", "Third", "-"}));
        click(QStringLiteral("btnMoveUp"));
        // After the first move "Third" is at row 0, so the second move leaves the order as it is.
        click(QStringLiteral("btnMoveUp")); // already first: nothing
        QCOMPARE(lines(), (QStringList{"Third", "Editor", "-"}));
        QCOMPARE(list()->currentRow(), 0);

        // Discard Changes brings the committed values back.
        clickLine(1);
        QCOMPARE(text(QStringLiteral("edtParameters")), QStringLiteral("-x \"a b\""));
        w<QLineEdit>(QStringLiteral("edtParameters"))->selectAll();
        type(QStringLiteral("edtParameters"), QStringLiteral("--typo"));
        click(QStringLiteral("btnDiscardChanges"));
        QCOMPARE(text(QStringLiteral("edtParameters")), QStringLiteral("-x \"a b\""));
        QVERIFY(!m_b->ItemChanged());

        // The Delete key in the list deletes the selected entry, without a question.
        clickLine(0);
        // The deleted row was the selected one, so no entry stays selected and the editors are
        // disabled again.
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(lines(), (QStringList{"Editor", "-"}));
        QVERIFY(!w<QWidget>(QStringLiteral("edtDisplayName"))->isEnabled());
        QVERIFY(!QFile::exists(menuPath())); // nothing written before OK

        click(QStringLiteral("btnOK"));
        QVERIFY(!m_b->isVisible());
        QCOMPARE(m_b->result(), int(QDialog::Accepted));
        const MenuDocument doc = saved();
        QCOMPARE(doc.count(), 2);
        // The saved entry keeps every field typed or browsed, with image -1.
        QCOMPARE(doc.item(0), rec("Editor", "Edit", "/usr/bin/true", "-x \"a b\"", "/tmp", -1));
        QCOMPARE(doc.item(1), rec("-", "", "", "", "", -1));
        // A spacer made through rbSpacer is saved with details, unlike the bare spacers that
        // menuFile writes.
        QVERIFY(doc.entry(1).hasDetails);
        QVERIFY(f().dialogs.messages.isEmpty());
    }

    void captionsWithBlanksAndF1()
    {
        start(menuFile({rec("  Padded  ", "Open", "/bin/sh")}));
        m_b->setMenuName(QStringLiteral("CustomMenu"));
        m_b->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_b));
        // The list and the host menu show the caption with its blanks, while the edit field shows
        // it trimmed.
        QCOMPARE(lines(), QStringList{"  Padded  "});
        QCOMPARE(captions(hosts().at(0)).last(), QStringLiteral("  Padded  "));
        clickLine(0);
        QCOMPARE(text(QStringLiteral("edtDisplayName")), QStringLiteral("Padded"));
        type(QStringLiteral("edtParameters"), QStringLiteral("-c"));
        click(QStringLiteral("btnOK"));
        QCOMPARE(saved().item(0).Caption, QStringLiteral("Padded")); // committed trimmed

        m_b->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_b));
        // F1 asks the shell to open the help page, whose address ends in the "#custom-menu"
        // anchor.
        QTest::keyClick(m_b, Qt::Key_F1);
        QVERIFY(!f().shell.opened.isEmpty());
        QVERIFY(f().shell.opened.last().endsWith(QLatin1String("#custom-menu")));
        // Escape in the list closes the dialog.
        QTest::keyClick(list(), Qt::Key_Escape);
        QVERIFY(!m_b->isVisible());
    }

    void hostMenus()
    {
        TfrmMain &main = start(
            menuFile({rec("Notes", "Open", "/etc/hostname"), rec("-"), rec("Tool", "Open", "/bin/sh")}));
        // The builder command, a separator, then the entries, where the saved "-" becomes a
        // separator.
        const QStringList expected{"Menu Builder", "|", "Notes", "|", "Tool"};
        QCOMPARE(hosts().size(), 3);
        for (QMenu *host : hosts())
            QCOMPARE(captions(host), expected);
        // The menu bar's "Custom Menu" sits between Columns and Help.
        QStringList bar;
        for (const QAction *a : main.classicMenuBar()->actions())
            bar << a->text();
        // Takes three names starting at Columns, so the check also proves Custom Menu comes right
        // after it.
        QCOMPARE(bar.mid(bar.indexOf("&Columns"), 3), (QStringList{"&Columns", "C&ustom Menu", "&Help"}));
        // Index 3 is the saved spacer entry, after "Menu Builder", "|" and "Notes".
        QVERIFY(hosts().at(0)->actions().at(3)->isSeparator());

        // Cancel: nothing written, the menus show the saved menu.
        const QByteArray before = readAll(menuPath());
        runBuilder(QStringLiteral("menMenuBuider1"), [&] {
            click(QStringLiteral("btnNewItem"));
            type(QStringLiteral("edtDisplayName"), QStringLiteral("Unsaved"));
            // Clicking a line commits "Unsaved" before the list is read.
            clickLine(0);
            QCOMPARE(lines(), (QStringList{"Notes", "-", "Tool", "Unsaved"}));
            click(QStringLiteral("btnCancel"));
        });
        QCOMPARE(readAll(menuPath()), before);
        // After Cancel the list shows the saved menu again, without "Unsaved".
        QCOMPARE(lines(), (QStringList{"Notes", "-", "Tool"}));
        for (QMenu *host : hosts())
            QCOMPARE(captions(host), expected);

        // OK twice, from two places: exactly one set of custom entries after each build.
        for (const char *command : {"menMenuBuider2", "menDebugMenuBuilder"}) {
            runBuilder(QLatin1String(command), [&] {
                click(QStringLiteral("btnNewItem"));
                type(QStringLiteral("edtDisplayName"), QStringLiteral("Added"));
                click(QStringLiteral("btnOK"));
            });
        }
        const QStringList now{"Menu Builder", "|", "Notes", "|", "Tool", "Added", "Added"};
        for (QMenu *host : hosts())
            QCOMPARE(captions(host), now);
        // Five entries: Notes, the spacer, Tool and two Added.
        QCOMPARE(saved().count(), 5);

        // The ribbon's button pops up its own menu, rebuilt each time.
        main.ribbon()->setTabVisible(TfrmMain::ContractsTab, true);
        QMenu *popup = f().forms->customMenu.popupMenu();
        // Two pop-ups in a row must show the same list, with no doubled entries.
        for (int i = 0; i < 2; ++i) {
            f().click(QStringLiteral("btnCustomMenu"));
            QTRY_VERIFY(popup->isVisible());
            QCOMPARE(captions(popup),
                     (QStringList{"Menu Builder", "|", "Notes", "|", "Tool", "Added", "Added"}));
            popup->close();
        }
    }

    void thousandEntries()
    {
        QList<TMenuItemRec> items;
        // Indices ending in 9 are spacers: 100 spacers and 900 entries. Each host then holds 1000
        // items plus "Menu Builder" and its separator, 1002 in all.
        for (int i = 0; i < 1000; ++i)
            items << (i % 10 == 9 ? rec("-")
                                  : rec(QStringLiteral("Entry %1").arg(i), "Open", "/etc/hostname"));
        start(menuFile(items));
        for (QMenu *host : hosts())
            QCOMPARE(host->actions().size(), 1002);
        runBuilder(QStringLiteral("menMenuBuider1"), [&] {
            QCOMPARE(list()->count(), 1000);
            // Row 998 is "Entry 998" (998 % 10 == 8); moving it down swaps it with the spacer at
            // 999.
            clickLine(998);
            click(QStringLiteral("btnMoveDown"));
            click(QStringLiteral("btnOK"));
        });
        QCOMPARE(saved().item(999).Caption, QStringLiteral("Entry 998"));
        for (QMenu *host : hosts())
            QCOMPARE(host->actions().size(), 1002);
    }

    void hostileFileIsKeptUntilOK()
    {
        // A menu file that declares an internal entity and uses it in a caption.
        const QByteArray hostile =
            "<!DOCTYPE Menu [<!ENTITY a \"aaaa\">]><Menu><Item Caption=\"&a;\"/></Menu>";
        start(hostile);
        // Startup reads the file once, warns with its path, and the hosts get only the builder
        // command and its separator.
        QCOMPARE(f().dialogs.messages.size(), 1);
        QCOMPARE(f().dialogs.messages.at(0).kind, Prompter::Kind::Warning);
        QVERIFY(f().dialogs.messages.at(0).text.contains(menuPath()));
        QCOMPARE(captions(hosts().at(0)), (QStringList{"Menu Builder", "|"}));

        // Opening and cancelling leaves the file byte for byte as it was.
        runBuilder(QStringLiteral("menMenuBuider1"), [&] { QCOMPARE(list()->count(), 0); });
        QCOMPARE(readAll(menuPath()), hostile);
        runBuilder(QStringLiteral("menMenuBuider1"), [&] { click(QStringLiteral("btnOK")); });
        QCOMPARE(saved().count(), 0);
        // One for each reading of the hostile file, then where it was kept.
        QCOMPARE(f().dialogs.messages.size(), 4);
        // Messages 0 to 2 are the warnings; message 3 tells where the old file was kept.
        const QString kept = menuPath() + QStringLiteral(".bak");
        QCOMPARE(f().dialogs.messages.at(3).kind, Prompter::Kind::Information);
        QVERIFY2(f().dialogs.messages.at(3).text.contains(kept), qPrintable(f().dialogs.messages.at(3).text));
        QCOMPARE(readAll(kept), hostile);
    }

    // A file in an encoding that is not read is kept, with its entries, when
    // OK writes the new menu; a second time gets a name of its own.
    void unreadFileIsKeptBesideTheNewOne()
    {
        // Declares an encoding that is not read; five entries follow.
        QByteArray five = "<?xml version=\"1.0\" encoding=\"x-mac-roman\"?>\r\n<Menu>";
        for (int i = 1; i <= 5; ++i)
            five += "<Item Caption=\"Entry " + QByteArray::number(i) + "\"/>";
        five += "</Menu>\r\n";
        start(five);
        // The first OK keeps the old file as ".bak"; the file is then written again, and the
        // second OK finds ".bak" taken and uses ".bak2".
        for (const QString &kept :
             {menuPath() + QStringLiteral(".bak"), menuPath() + QStringLiteral(".bak2")}) {
            runBuilder(QStringLiteral("menMenuBuider1"), [&] { click(QStringLiteral("btnOK")); });
            QCOMPARE(readAll(kept), five);
            QCOMPARE(f().dialogs.messages.constLast().kind, Prompter::Kind::Information);
            QVERIFY2(f().dialogs.messages.constLast().text.contains(kept),
                     qPrintable(f().dialogs.messages.constLast().text));
            // The builder showed no entries, so OK writes an empty menu.
            QCOMPARE(saved().count(), 0);
            writeAll(menuPath(), five);
        }
        // The second keeping did not overwrite the first copy.
        QCOMPARE(readAll(menuPath() + QStringLiteral(".bak")), five);
        // A file read well is replaced without a copy.
        writeAll(menuPath(), menuFile({rec("Only")}));
        const int messages = int(f().dialogs.messages.size());
        runBuilder(QStringLiteral("menMenuBuider1"), [&] { click(QStringLiteral("btnOK")); });
        // No message was added and no ".bak3" made.
        QCOMPARE(f().dialogs.messages.size(), messages);
        QVERIFY(!QFile::exists(menuPath() + QStringLiteral(".bak3")));
    }

    void clickingStartsTheProgram()
    {
        // The program at a path full of shell text; it must run as that one file.
        QTemporaryDir dir;
        // A file name holding blanks, ";", "$()", backquotes, a pipe, quotes and a newline.
        const QString program = dir.filePath(QStringLiteral("we ird;$(touch x)`id`|\"q\"\nnl"));
        QVERIFY(QFile::copy(recorder, program));
        const QString work = dir.filePath(QStringLiteral("work dir"));
        QVERIFY(QDir().mkpath(work));
        const QString record = dir.filePath(QStringLiteral("record"));
        // Tells the recording program where to write.
        qputenv("PCT_RECORD_FILE", QFile::encodeName(record));

        // Quotes group "two words" into one argument, and doubled quotes inside quotes give
        // literal ones, so """q""" arrives as "q". %UserName% is expanded, and ">out" stays a
        // plain argument.
        start(menuFile({rec("Run", "open", program,
                            "\"two words\" ; $(touch pwned) `id` | %UserName% \"\"\"q\"\"\" >out", work)}));
        entry(hosts().at(0), QStringLiteral("Run"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000); // a started program, on a busy machine
        // The first part is the working directory, then each argument in order.
        QCOMPARE(recorded(record), (QStringList{work, "two words", ";", "$(touch", "pwned)", "`id`", "|",
                                                MenuConstants::current().userName, "\"q\"", ">out"}));
        QVERIFY(f().dialogs.messages.isEmpty());
        QVERIFY(!QFile::exists(work + QStringLiteral("/pwned")));
        QVERIFY(!QFile::exists(work + QStringLiteral("/out")));

        // Built without an expansion, the constants reach the program unchanged.
        QFile::remove(record);
        QMenu plain;
        // An empty expansion function leaves the constants as written.
        m_b->BuildCustomMenu(&plain, {});
        entry(&plain, QStringLiteral("Run"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000); // a started program, on a busy machine
        // Index 7: after the directory, "two words", ";", "$(touch", "pwned)", "`id`" and "|".
        QCOMPARE(recorded(record).at(7), QStringLiteral("%UserName%"));
        qunsetenv("PCT_RECORD_FILE");
    }

    void failuresNameTheFile_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("reason");
        // Each row must give one error message that holds both the file and the reason text.
        QTest::newRow("missing file") << "Open"
                                      << "/no/such/file.txt"
                                      << ""
                                      << ""
                                      << "was not found";
        QTest::newRow("shell text as the file") << "Open"
                                                << "sh -c 'touch /tmp/pct-pwned'"
                                                << ""
                                                << ""
                                                << "was not found";
        QTest::newRow("unknown verb") << "Print"
                                      << "/etc/hostname"
                                      << ""
                                      << ""
                                      << "\"Print\" is not known";
        // The recording program exists, so only the open quote in the parameters can fail.
        QTest::newRow("unbalanced quotes") << "Open" << recorder << "\"unclosed"
                                           << ""
                                           << "not closed";
        QTest::newRow("missing directory") << "Open" << recorder << ""
                                           << "/no/such/dir"
                                           << "does not exist";
    }

    void failuresNameTheFile()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(QString, directory);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("record"));
        qputenv("PCT_RECORD_FILE", QFile::encodeName(record));
        start(menuFile({rec("Entry", action, file, parameters, directory)}));
        // A missing file gets the generic picture.
        entry(hosts().at(1), QStringLiteral("Entry"))->trigger();
        QCOMPARE(f().dialogs.messages.size(), 1);
        const ScriptedDialogs::Message &m = f().dialogs.messages.at(0);
        QCOMPARE(m.kind, Prompter::Kind::Error);
        QVERIFY2(m.text.contains(file) && m.text.contains(reason), qPrintable(m.text));
        // A failure neither opens anything through the shell nor starts the program.
        QVERIFY(f().shell.opened.isEmpty());
        QVERIFY(!QFile::exists(record));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/pct-pwned")));
        qunsetenv("PCT_RECORD_FILE");
    }

    void documentsGoToTheDesktop()
    {
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("notes; $(x).txt"));
        writeAll(doc, "some notes\n");
        const QString record = dir.filePath(QStringLiteral("record"));
        qputenv("PCT_RECORD_FILE", QFile::encodeName(record));
        // The default application for plain text: the recording program.
        const QString config = dir.filePath(QStringLiteral("config"));
        const QString data = dir.filePath(QStringLiteral("data"));
        // Makes the recording program, run with "--edit %f", the default application for plain
        // text.
        writeAll(config + QStringLiteral("/mimeapps.list"),
                 "[Default Applications]\ntext/plain=pct-edit.desktop\n");
        writeAll(data + QStringLiteral("/applications/pct-edit.desktop"),
                 "[Desktop Entry]\nType=Application\nExec=" + recorder.toLocal8Bit() + " --edit %f\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // XDG_DATA_DIRS and XDG_CONFIG_DIRS point at a folder that does not exist, so only the
        // files written above count.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("none"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("none"))));

        start(menuFile({rec("Doc", "Open", doc), rec("Folder", "Play", dir.path()),
                        rec("Web", "open", "https://example.org/q?u=%UserName%"), rec("Edit", "Edit", doc)}));
        UrlRecorder urls;
        // File and https URLs reach the recorder rather than the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        DesktopShell desktop;
        // A builder of its own with a real DesktopShell, rather than the fixture's shell, whose
        // calls are recorded in shell.opened.
        TfrmMenuBuilder builder(&f().main(), *f().dmSettings, f().dialogs, desktop, f().forms->errorReporter);
        builder.setMenuName(QStringLiteral("CustomMenu"));
        QMenu host;
        // The expansion replaces %UserName% with "anna".
        builder.BuildCustomMenu(&host,
                                [](const QString &t) { return QString(t).replace("%UserName%", "anna"); });
        for (const char *caption : {"Doc", "Folder", "Web", "Edit"})
            entry(&host, QLatin1String(caption))->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        // Open and Play pass the document and the folder as file URLs, and the web address after
        // expansion; Edit never shows up here.
        QCOMPARE(urls.urls, (QList<QUrl>{QUrl::fromLocalFile(doc), QUrl::fromLocalFile(dir.path()),
                                         QUrl(QStringLiteral("https://example.org/q?u=anna"))}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000); // a started program, on a busy machine
        // Edit started the default application; mid(1) skips the working directory.
        QCOMPARE(recorded(record).mid(1), (QStringList{"--edit", doc}));
        QVERIFY(f().dialogs.messages.isEmpty());
        for (const char *name :
             {"PCT_RECORD_FILE", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            qunsetenv(name);
    }
};

// Builds the application object and runs each private slot as a test, calling cleanup after each
// one.
QTEST_MAIN(TestMenuBuilder)
#include "tst_menubuilder.moc"
