// The contract grid on the main window: statuses, filters, search, grouping,
// footer, columns, delete and the rights that narrow its commands.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/app/Ribbon.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/DetailCards.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

namespace {

// Clock at 2024-06-01 09:30:15. Contracts 1..6:
//   1 Alpha   Current  Lease   admin Ann (ann@x.org)   qty 2
//   2 Bravo   Review   Lease   admin Bob               qty 3
//   3 Charlie Expired  Supply  -                       qty 5
//   4 Delta   None     Supply  admin Ann               qty 7
//   5 Echo    Review   Supply  -                       qty 11
//   6 Foxtrot Expired  (none), terminated 1899-12-30   qty 13
const QStringList registerRows = {
    "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) VALUES (1, 'Ann', "
    "'ann@x.org')",
    "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) VALUES (2, 'Bob', "
    "'bob@y.org')",
    "INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Northwind')",
    "INSERT INTO tblContracts (ID, Name, Serial, QTY, Category, TerminationDate, ReviewReminder, "
    "ReminderDaysBefore, "
    "AdministratorID) VALUES (1, 'Alpha', 'S-100', 2, 'Lease', '2025-01-01 00:00:00', 1, 30, 1)",
    "INSERT INTO tblContracts (ID, Name, QTY, Category, TerminationDate, ReviewReminder, ReminderDaysBefore, "
    "AdministratorID) VALUES (2, 'Bravo', 3, 'Lease', '2024-06-10 00:00:00', 1, 30, 2)",
    "INSERT INTO tblContracts (ID, Name, QTY, Category, TerminationDate) VALUES (3, 'Charlie', 5, 'Supply', "
    "'2024-05-01 00:00:00')",
    "INSERT INTO tblContracts (ID, Name, QTY, Category, AdministratorID) VALUES (4, 'Delta', 7, 'Supply', 1)",
    "INSERT INTO tblContracts (ID, Name, QTY, Category, TerminationDate, ReviewReminder, ReminderDaysBefore) "
    "VALUES (5, 'Echo', 11, 'Supply', '2024-06-05 00:00:00', 1, 10)",
    "INSERT INTO tblContracts (ID, Name, QTY, TerminationDate) VALUES (6, 'Foxtrot', 13, '1899-12-30 "
    "00:00:00')",
    "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1)",
    "INSERT INTO tblLinkedFiles (ContractID, FilePath) VALUES (1, '/tmp/a.pdf')",
};

// Opens the main window on a register holding registerRows. The optional callback runs after the
// rows are written and before start(), so it can change stored settings or data that startup
// reads.
struct Grid
{
    GuiFixture fx;
    QString reg;
    TfrmMain *w = nullptr;

    explicit Grid(const std::function<void(GuiFixture &)> &before = {})
    {
        reg = fx.createRegister();
        RegisterFixture::exec(reg, registerRows);
        if (before)
            before(fx);
        w = &fx.start(reg);
    }
    ContractGrid *grid() { return w->contracts().grid(); }
    ContractGridModel *model() { return grid()->model(); }
    // Reads the names in the model's shown order, so the result follows filters, search and sort
    // rather than the database.
    QStringList names()
    {
        QStringList out;
        const ContractList &l = model()->list();
        for (int row : l.shownRows())
            out << l.row(row).name;
        return out;
    }
    // Joins the two footer texts. The total sums QTY over the shown rows; with all six shown,
    // 2+3+5+7+11+13 gives 41.
    QString footer() { return grid()->footer()->countText() + " / " + grid()->footer()->totalText(); }
    // Finds a menu entry by its exact text. If none has that text, it records a test failure and
    // returns nullptr.
    QAction *entry(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        QTest::qFail(qPrintable("no entry " + text), __FILE__, __LINE__);
        return nullptr;
    }
    QMenu *menu(const QString &name) { return fx.find<QMenu>(name); }
    // QVERIFY inside a void helper fails the running test when the contract cannot be focused.
    void select(int id) { QVERIFY(grid()->focusContract(id)); }
    void search(const QString &text)
    {
        QLineEdit *box = fx.find<QLineEdit>("edtSearch");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void statusesColoursAndInitialSort()
    {
        Grid g;
        // The first order is by name, so the rows appear as inserted here.
        QCOMPARE(g.names(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}));
        QCOMPARE(g.footer(), QString("Count : 6 / Total : 41"));
        ContractGridModel *m = g.model();
        const int status = GridColumn::sectionOf(MainColumn::Status);
        QStringList words;
        for (int r = 0; r < m->rowCount(); ++r)
            words << m->index(r, status).data().toString();
        // No termination date is None; a date stored as 1899-12-30 is Expired.
        QCOMPARE(words, (QStringList{"Current", "Review", "Expired", "None", "Review", "Expired"}));
        // Row 2 is Charlie, which is Expired. The brush colour is masked to 24 bits to drop alpha
        // before it is compared with the status colour.
        const QModelIndex name = m->index(2, GridColumn::sectionOf(MainColumn::ContractName));
        QCOMPARE(name.data(Qt::ForegroundRole).value<QBrush>().color().rgb() & 0xFFFFFF,
                 contractStatusColor(ContractStatus::Expired));
        // Cells are read-only in the grid; changes go through the contract commands.
        QVERIFY(!(m->flags(name) & Qt::ItemIsEditable));
        // Contract Name is always there; ID is hidden by default; loaded-only columns never show.
        QTreeView *view = g.fx.find<QTreeView>("grdContracts");
        QVERIFY(!view->isColumnHidden(GridColumn::sectionOf(MainColumn::ContractName)));
        QVERIFY(view->isColumnHidden(GridColumn::sectionOf(MainColumn::ID)));
        QVERIFY(view->isColumnHidden(GridColumn::count - 1));
        // The name column opens at least 150 pixels wide.
        QVERIFY(view->header()->sectionSize(GridColumn::sectionOf(MainColumn::ContractName)) >= 150);
    }

    // Each row sets a status and a category and expects the names and footer: None gives Delta
    // alone (7); Review gives Bravo and Echo (3 + 11 = 14); Review with Supply gives Echo (11);
    // Lease gives Alpha and Bravo (2 + 3 = 5).
    void statusAndCategoryChoices_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("footer");
        QTest::newRow("None") << "None"
                              << "All" << QStringList{"Delta"} << "Count : 1 / Total : 7";
        QTest::newRow("Review") << "Review"
                                << "All" << QStringList{"Bravo", "Echo"} << "Count : 2 / Total : 14";
        QTest::newRow("Review and Supply") << "Review"
                                           << "Supply" << QStringList{"Echo"} << "Count : 1 / Total : 11";
        QTest::newRow("All and Lease") << "All"
                                       << "Lease" << QStringList{"Alpha", "Bravo"} << "Count : 2 / Total : 5";
    }
    void statusAndCategoryChoices()
    {
        QFETCH(QString, status);
        QFETCH(QString, category);
        QFETCH(QStringList, shown);
        QFETCH(QString, footer);
        Grid g;
        // Both choices are made through their menu entries, found by their shown text.
        g.entry(g.menu("mnuStatus"), status)->trigger();
        g.entry(g.menu("mnuCategory"), category)->trigger();
        QCOMPARE(g.names(), shown);
        QCOMPARE(g.footer(), footer);

        // Grouping leaves the status choice alone, and the reverse.
        g.fx.find<QAction>("menGroupStatus")->trigger();
        QCOMPARE(g.names(), shown);
        // The stored status filter is 255 for All, otherwise the chosen entry's data value.
        // Grouping must leave it unchanged.
        QCOMPARE(g.w->contracts().StatusFilter(),
                 quint8(status == "All" ? 255 : g.entry(g.menu("mnuStatus"), status)->data().toInt()));
        g.entry(g.menu("mnuStatus"), "All")->trigger();
        // Setting the status back to All keeps the grouping.
        QCOMPARE(g.model()->groupBy(), GroupBy::Status);

        // Clear Filters: all statuses, all categories, no grouping; the search stays.
        g.search("a");
        g.fx.trigger("actClearFilters");
        QCOMPARE(g.model()->groupBy(), GroupBy::None);
        QVERIFY(g.entry(g.menu("mnuCategory"), "All")->isChecked());
        // An empty category filter stands for All.
        QCOMPARE(g.w->contracts().CategoryFilter(), QString());
        // Clear Filters keeps the search text typed just before.
        QCOMPARE(g.model()->list().searchText(), QString("a"));
    }

    // Settings are stored before the window starts. Status 1 shows only the Review contracts.
    // Statuses 255 and 254 both leave all six rows, and an unset category leaves All checked.
    void storedFiltersAreRestored_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("checkedCategories");
        QTest::newRow("review") << "" << 1 << QStringList{"Bravo", "Echo"} << QStringList{"All"};
        // Lowercase: the menu's check is case-blind, so Supply is checked, yet no rows are shown.
        QTest::newRow("category case-blind") << "supply" << 255 << QStringList{} << QStringList{"Supply"};
        // A category that is gone shows no rows, and no entry is checked.
        QTest::newRow("category gone") << "Rentals" << 255 << QStringList{} << QStringList{};
        QTest::newRow("254 applies nothing")
            << "" << 254 << QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}
            << QStringList{"All"};
    }
    void storedFiltersAreRestored()
    {
        QFETCH(QString, category);
        QFETCH(int, status);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, checkedCategories);
        // Saved through the callback, before start(), so the window restores them while opening.
        Grid g([&](GuiFixture &fx) { fx.registry->SaveFilterSettings({category, status}); });
        // The filter compares the stored text exactly, so "supply" shows nothing.
        QCOMPARE(g.names(), shown);
        // Collects the texts of the checked category entries; a category that no longer exists
        // leaves the list empty.
        QStringList checked;
        for (QAction *a : g.menu("mnuCategory")->actions())
            if (a->isChecked())
                checked << a->text();
        QCOMPARE(checked, checkedCategories);
    }

    void searchTrimsAndColoursTheBox()
    {
        Grid g;
        QLineEdit *box = g.fx.find<QLineEdit>("edtSearch");
        // The spaces are trimmed and case is ignored, so "  ALP " finds Alpha.
        g.search("  ALP ");
        QCOMPARE(g.names(), QStringList{"Alpha"});
        // The box's style sheet takes one colour when the search finds rows and another when it
        // finds none.
        QVERIFY(box->styleSheet().contains("#008000"));
        g.search("zzz");
        QCOMPARE(g.names(), QStringList{});
        QVERIFY(box->styleSheet().contains("#800000"));
        // With nothing found, both the count and the total drop to zero.
        QCOMPARE(g.footer(), QString("Count : 0 / Total : 0"));
        g.search("   ");
        // Only spaces counts as no search: all six rows come back and the colour is removed.
        QCOMPARE(g.names().size(), 6);
        QVERIFY(!box->styleSheet().contains("color"));

        // The e-mail is searched only while its column is shown.
        g.search("ann@x");
        // Alpha and Delta have Ann as administrator, so "ann@x" finds them only once the e-mail
        // column is shown. Showing it from the ribbon also checks the matching menu entry.
        QCOMPARE(g.names(), QStringList{});
        g.fx.find<QAction>("btnColumnAdminEmail")->trigger();
        QCOMPARE(g.names(), (QStringList{"Alpha", "Delta"}));
        QVERIFY(g.fx.find<QAction>("menColumnAdminEmail")->isChecked());
        g.fx.trigger("actClearSearch");
        // Clear Search empties the box and brings back every row.
        QCOMPARE(box->text(), QString());
        QCOMPARE(g.names().size(), 6);
    }

    void groupRowsAndSelection()
    {
        Grid g;
        g.fx.find<QAction>("menGroupStatus")->trigger();
        ContractGridModel *m = g.model();
        // Four status groups: Current (Alpha), Review (Bravo, Echo), Expired (Charlie, Foxtrot)
        // and None (Delta).
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->index(0, 0).data().toString(), QString("Status : Current (1)"));
        QCOMPARE(m->index(3, 0).data().toString(), QString("Status : None (1)"));
        // Group rows carry an icon.
        QVERIFY(m->index(1, 0).data(Qt::DecorationRole).canConvert<QIcon>());
        QCOMPARE(m->rowCount(m->index(2, 0)), 2);

        // A group row focused: the commands on a contract are disabled and do nothing.
        QTreeView *view = g.fx.find<QTreeView>("grdContracts");
        // Group row 1 becomes current, so no single contract is focused.
        view->selectionModel()->setCurrentIndex(m->index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
        for (const char *name : {"actDeleteContract", "actViewEdit", "menGridDelete", "menGridViewEdit"})
            QVERIFY2(!g.fx.find<QAction>(name)->isEnabled(), name);
        QVERIFY(!g.fx.find<QToolButton>("btnGenerateEmail")->isEnabled());
        // With a group row focused, the selected ID is -1.
        QCOMPARE(g.w->contracts().SelectedContractID(), -1);
        g.fx.trigger("actDeleteContract"); // no question is asked
        QVERIFY(g.fx.dialogs.messages.isEmpty());

        // A contract inside a group is found and focused.
        g.w->contracts().FocusContract(5);
        // Focusing Echo by ID reaches it inside its group.
        QCOMPARE(g.w->contracts().SelectedContractID(), 5);
        g.fx.find<QAction>("menGroupAdministrator")->trigger();
        // Grouped by administrator: Charlie, Echo and Foxtrot have none and form the first group,
        // and Ann follows with Alpha and Delta.
        QCOMPARE(m->index(0, 0).data().toString(), QString("Administrator Name : (no administrator) (3)"));
        QCOMPARE(m->index(1, 0).data().toString(), QString("Administrator Name : Ann (2)"));
    }

    void statusStaysUntilRefresh()
    {
        Grid g;
        // The clock moves past Alpha's termination on 2025-01-01, but the status shown is worked
        // out when rows are read. It changes only after Refresh.
        g.fx.clock.set(QDateTime(QDate(2025, 2, 1), QTime(0, 0)));
        QCOMPARE(g.model()->index(0, 0).data().toString(), QString("Current"));
        g.fx.trigger("actRefresh");
        QCOMPARE(g.model()->index(0, 0).data().toString(), QString("Expired"));
    }

    void dateHeaderFilterUntilListFilter()
    {
        Grid g;
        GridHeader *header = g.grid()->view()->gridHeader();
        const int termination = GridColumn::sectionOf(MainColumn::TerminationDate);
        // The termination column's header offers date periods as a filter menu.
        QMenu *menu = header->filterMenu(termination);
        // With the clock in June 2024, "This Month" matches Bravo (June 10) and Echo (June 5).
        g.entry(menu, "This Month")->trigger(); // June 2024
        QCOMPARE(g.names(), (QStringList{"Bravo", "Echo"}));
        // "Past" replaces the month choice and gives Charlie (2024-05-01) and Foxtrot
        // (1899-12-30).
        g.entry(header->filterMenu(termination), "Past")->trigger();
        QCOMPARE(g.names(), (QStringList{"Charlie", "Foxtrot"}));
        // Choosing a status starts from a clean list filter.
        g.entry(g.menu("mnuStatus"), "All")->trigger();
        QCOMPARE(g.names().size(), 6);
        // Choosing a status clears the header's period as well.
        QVERIFY(!header->period(termination));
    }

    // The choice is stored when made, not only on a clean exit.
    void columnChoiceStoredAtOnce()
    {
        Grid g;
        g.fx.find<QAction>("btnColumnQTY")->trigger();
        // A separate settings object reads the config file while the window is still open, which
        // proves the change was written at once.
        QVERIFY(!TdmSettings(g.fx.dir.filePath("config")).LoadMainColumns().qty);
    }

    void columnChoiceRoundTrip()
    {
        Grid g;
        g.fx.find<QAction>("menColumnID")->trigger();
        g.fx.find<QAction>("btnColumnQTY")->trigger();
        QTreeView *view = g.fx.find<QTreeView>("grdContracts");
        QVERIFY(!view->isColumnHidden(GridColumn::sectionOf(MainColumn::ID)));
        QVERIFY(view->isColumnHidden(GridColumn::sectionOf(MainColumn::QTY)));
        QVERIFY(g.fx.find<QAction>("btnColumnID")->isChecked());
        QVERIFY(!g.fx.find<QAction>("menColumnQTY")->isChecked());
        // Closing the window stores the columns; the fixture's settings and a fresh reader must
        // agree.
        g.w->close();
        const MainColumnFlags stored = g.fx.dmSettings->LoadMainColumns();
        QVERIFY(stored.id && !stored.qty && stored.contractName);
        TdmSettings settings(g.fx.dir.filePath("config"));
        QCOMPARE(settings.LoadMainColumns(), stored);

        // The next start restores the choice into the grid and both choosers.
        g.fx.forms.reset();
        // A new window on the same register and config, after the old forms are dropped.
        g.fx.start(g.reg);
        view = g.fx.find<QTreeView>("grdContracts");
        QVERIFY(!view->isColumnHidden(GridColumn::sectionOf(MainColumn::ID)));
        QVERIFY(view->isColumnHidden(GridColumn::sectionOf(MainColumn::QTY)));
        // Both choosers, ribbon and menu, must show the restored state.
        for (const char *chooser : {"btnColumn", "menColumn"}) {
            QVERIFY(g.fx.find<QAction>(QString(chooser) + "ID")->isChecked());
            QVERIFY(!g.fx.find<QAction>(QString(chooser) + "QTY")->isChecked());
        }
    }

    // A contract read again changes one row of the model: views keep the
    // focused contract, the footer follows, and the rows end as a Refresh
    // shows them. Grouped, the model starts over.
    void oneContractChangesOneRow_data()
    {
        // Each row gives the SQL to run, the contract to reload, an optional search, whether the
        // grid is grouped, the one structural signal expected and the footer after the change.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("footer");
        // Charlie's quantity goes from 5 to 30, so the total is 41 + 25 = 66.
        QTest::newRow("changed in place")
            << "UPDATE tblContracts SET QTY = 30 WHERE ID = 3" << 3 << "" << false << "dataChanged"
            << "Count : 6 / Total : 66";
        // Bravo renamed to Zulu sorts last: the row moves and the total is unchanged.
        QTest::newRow("renamed to the end")
            << "UPDATE tblContracts SET Name = 'Zulu' WHERE ID = 2" << 2 << "" << false << "rowsMoved"
            << "Count : 6 / Total : 41";
        QTest::newRow("renamed to the front")
            << "UPDATE tblContracts SET Name = 'Aaron' WHERE ID = 6" << 6 << "" << false << "rowsMoved"
            << "Count : 6 / Total : 41";
        // A new contract with quantity 100 adds a row: 7 rows, total 141.
        QTest::newRow("added") << "INSERT INTO tblContracts (ID, Name, QTY) VALUES (9, 'Bongo', 100)" << 9
                               << "" << false << "rowsInserted"
                               << "Count : 7 / Total : 141";
        // Removing Delta (7) leaves 5 rows totalling 34.
        QTest::newRow("deleted") << "DELETE FROM tblContracts WHERE ID = 4" << 4 << "" << false
                                 << "rowsRemoved"
                                 << "Count : 5 / Total : 34";
        // The search "ch" shows Charlie and Echo. Renamed to Omega, Echo is no longer found and
        // its row leaves, so only Charlie (5) remains.
        QTest::newRow("found by the search no more")
            << "UPDATE tblContracts SET Name = 'Omega' WHERE ID = 5" << 5 << "ch" << false << "rowsRemoved"
            << "Count : 1 / Total : 5";
        // Renamed to "Delta Chase", Delta now matches "ch" and joins Charlie and Echo: 5 + 11 + 7
        // = 23.
        QTest::newRow("found by the search now")
            << "UPDATE tblContracts SET Name = 'Delta Chase' WHERE ID = 4" << 4 << "ch" << false
            << "rowsInserted"
            << "Count : 3 / Total : 23";
        // While grouped, even a rename resets the whole model.
        QTest::newRow("grouped") << "UPDATE tblContracts SET Name = 'Zulu' WHERE ID = 2" << 2 << "" << true
                                 << "modelReset"
                                 << "Count : 6 / Total : 41";
    }

    void oneContractChangesOneRow()
    {
        QFETCH(QString, sql);
        QFETCH(int, id);
        QFETCH(QString, search);
        QFETCH(bool, grouped);
        QFETCH(QString, signal);
        QFETCH(QString, footer);
        Grid g;
        if (grouped)
            g.fx.find<QAction>("menGroupCategory")->trigger();
        if (!search.isEmpty())
            g.search(search);
        ContractGridModel *m = g.model();
        // The tester checks the model's consistency through every signal the reload sends.
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Charlie is focused and stays so.
        g.select(3);
        // Spies are attached after the setup, so they count only what the reload sends.
        QSignalSpy reset(m, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(m, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
        RegisterFixture::exec(g.reg, {sql});
        // Only the changed contract is read again, with the fixture's clock used to work out its
        // status.
        m->reloadContract(g.fx.dm().ADOConnection(), g.fx.clock, id);
        // Exactly the expected structural signal fires once; the others must not fire at all.
        const QMap<QString, int> counts{{"modelReset", int(reset.count())},
                                        {"rowsInserted", int(inserted.count())},
                                        {"rowsRemoved", int(removed.count())},
                                        {"rowsMoved", int(moved.count())}};
        for (auto it = counts.begin(); it != counts.end(); ++it)
            QCOMPARE(it.value(), it.key() == signal ? 1 : 0);
        // An in-place change or a move must also report changed data.
        if (signal == "dataChanged" || signal == "rowsMoved")
            QVERIFY(changed.count() >= 1);
        QCOMPARE(g.footer(), footer);
        // Without grouping, the focus stays on Charlie. A reset is not checked for focus.
        if (!grouped)
            QCOMPARE(g.w->contracts().SelectedContractID(), 3);
        const QStringList names = g.names();
        g.fx.trigger("actRefresh");
        // The rows after the single reload must match what a full Refresh shows.
        QCOMPARE(names, g.names());
    }

    void deleteAnsweredNoThenYes()
    {
        Grid g;
        g.select(1);
        // The scripted dialog answers No, so Alpha stays.
        g.fx.dialogs.answers = {Prompter::Answer::No};
        g.fx.trigger("actDeleteContract");
        // The confirmation shows the contract's name in quotes.
        QCOMPARE(g.fx.dialogs.texts(), QStringList{"Delete \"Alpha\""});
        QCOMPARE(g.names().size(), 6);

        // The last contract of Lease goes: its links and files with it, and the category.
        g.select(2);
        // Bravo, then Alpha, are deleted; Alpha was the last Lease contract.
        g.fx.dialogs.answers = {Prompter::Answer::Yes};
        g.fx.trigger("actDeleteContract");
        g.select(1);
        g.fx.dialogs.answers = {Prompter::Answer::Yes};
        g.fx.trigger("actDeleteContract");
        QCOMPARE(g.names(), (QStringList{"Charlie", "Delta", "Echo", "Foxtrot"}));
        // Alpha's party link and linked file go with it.
        QCOMPARE(RegisterFixture::scalar(g.reg, "SELECT COUNT(*) FROM tblPartyLinks").toInt(), 0);
        QCOMPARE(RegisterFixture::scalar(g.reg, "SELECT COUNT(*) FROM tblLinkedFiles").toInt(), 0);
        // Administrators are not removed with the contracts.
        QCOMPARE(RegisterFixture::scalar(g.reg, "SELECT COUNT(*) FROM tblAdministrators").toInt(), 2);
        QStringList categories;
        for (QAction *a : g.menu("mnuCategory")->actions())
            categories << a->text();
        // Lease leaves the category menu; Supply remains, with All last. Foxtrot has no category,
        // so it adds no entry.
        QCOMPARE(categories, (QStringList{"Supply", "All"}));
    }

    void failingDeleteIsRolledBack()
    {
        Grid g;
        // The contract row refuses to go; the links deleted before it come back.
        RegisterFixture::exec(g.reg, {"CREATE TRIGGER keep BEFORE DELETE ON tblContracts BEGIN "
                                      "SELECT RAISE(ABORT, 'contract is locked'); END"});
        g.select(1);
        g.fx.dialogs.answers = {Prompter::Answer::Yes};
        // The delete is given from the grid's own menu.
        g.fx.trigger("menGridDelete");
        // Two messages: the confirmation question, then the error.
        QCOMPARE(g.fx.dialogs.messages.size(), 2);
        QCOMPARE(g.fx.dialogs.messages.at(1).kind, Prompter::Kind::Error);
        QVERIFY(g.fx.dialogs.messages.at(1).text.contains("contract is locked"));
        // The trigger aborts the contract's delete, and the links and files removed before it are
        // back to one each, so every step was undone together.
        QCOMPARE(RegisterFixture::scalar(g.reg, "SELECT COUNT(*) FROM tblPartyLinks").toInt(), 1);
        QCOMPARE(RegisterFixture::scalar(g.reg, "SELECT COUNT(*) FROM tblLinkedFiles").toInt(), 1);
        QCOMPARE(g.names().size(), 6);
    }

    void rightsAndSelectionEnableTheCommands()
    {
        Grid g;
        QAction *del = g.fx.find<QAction>("actDeleteContract");
        QAction *edit = g.fx.find<QAction>("actViewEdit");
        QAction *add = g.fx.find<QAction>("actNewContract");
        // With nothing focused, delete and edit are off, while adding needs no contract.
        QVERIFY(!del->isEnabled() && !edit->isEnabled() && add->isEnabled());
        g.select(3);
        QVERIFY(del->isEnabled() && edit->isEnabled());
        // Rights level 1 turns off delete, add, the grid's delete and backup, but leaves edit on.
        g.w->ApplyAccessRights(1);
        QVERIFY(!del->isEnabled() && !add->isEnabled() && edit->isEnabled());
        QVERIFY(!g.fx.find<QAction>("menGridDelete")->isEnabled());
        QVERIFY(!g.fx.find<QAction>("menBackupDatabase")->isEnabled());
        g.w->ApplyAccessRights(2);
        // Level 2 turns delete and add back on.
        QVERIFY(del->isEnabled() && add->isEnabled());
    }

    void detailCardsShowTheFocusedContract()
    {
        Grid g;
        // Shows the cards before focusing, so they fill as the focus changes.
        g.fx.find<QAction>("actDetailCards")->trigger();
        g.select(1);
        DetailCards *cards = g.grid()->cards();
        // Alpha has an administrator and one party link, which give two cards in this order.
        QCOMPARE(cards->cardTitles(), (QStringList{"Administrator", "Local Party"}));
        QVERIFY(cards->cardTexts().at(0).contains("ann@x.org"));
        QVERIFY(cards->cardTexts().at(1).startsWith("Northwind"));
    }

    // On a narrow window a card still shows its longest line whole; its
    // menu copies the card or the address.
    void detailCardsShowAddressesWholeAndCopyThem()
    {
        const QString address = QStringLiteral("ann.long-surname@contracts.example.org");
        // The callback edits the register the fixture created, by its path, before the window
        // loads it.
        Grid g([&](GuiFixture &fx) {
            RegisterFixture::exec(
                fx.dir.filePath("Contracts.pctdb"),
                {"UPDATE tblAdministrators SET AdministratorEmail = '" + address + "' WHERE ID = 1",
                 "UPDATE tblPartys SET PartyEmail = 'sales@northwind.example' WHERE ID = 1"});
        });
        g.w->show();
        // The window must be shown and exposed before resizing, so the narrow layout is really
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(g.w));
        g.w->resize(420, 500);
        g.fx.find<QAction>("actDetailCards")->trigger();
        g.select(1);
        DetailCards *cards = g.grid()->cards();
        const QList<QLabel *> bodies = cards->findChildren<QLabel *>("cardText");
        QCOMPARE(bodies.size(), 2);
        QLabel *admin = bodies.at(0);
        // Lets the layout settle before widths are measured.
        QCoreApplication::processEvents();
        const QString line = QStringLiteral("Email : ") + address;
        QVERIFY(admin->text().contains(line));
        // The card must be at least as wide as the full e-mail line, so it is not cut off.
        QVERIFY2(admin->width() >= admin->fontMetrics().horizontalAdvance(line),
                 qPrintable(QString::number(admin->width())));

        // Emitting the signal opens the card's copy menu without a real right-click.
        emit admin->customContextMenuRequested(QPoint(2, 2));
        auto *menu = cards->findChild<QMenu *>("mnuCardCopy");
        QVERIFY(menu);
        menu->findChild<QAction *>("actCardCopyEmail")->trigger();
        // Copy Email puts only the address on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        emit bodies.at(1)->customContextMenuRequested(QPoint(2, 2));
        // The menu is looked up again after the second request.
        menu = cards->findChild<QMenu *>("mnuCardCopy");
        menu->findChild<QAction *>("actCardCopy")->trigger();
        // Copying a whole card joins its title, the party name and the e-mail line with newlines.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Local Party\nNorthwind\nEmail : sales@northwind.example"));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
