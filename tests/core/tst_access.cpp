// Rights from the access-control list of a register, and how they reach the forms.
#include "RegisterFixture.h"
#include "core/Error.h"
#include "core/access/AccessControl.h"
#include "core/access/Messages.h"
#include "core/access/Rights.h"

#include <QtTest>
#include <functional>

namespace {
// The message a step raises; empty when it raises nothing.
QString failure(const std::function<void()> &step)
{
    try {
        step();
    } catch (const PctError &e) {
        return e.message();
    }
    return QString();
}

const QString me = QStringLiteral("S-1-22-1-1000");
const QString other = QStringLiteral("S-1-22-1-1001");
} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void rightsFromTheList_data()
    {
        QTest::addColumn<QStringList>("rows"); // "SID=code", in insertion order
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("name");
        const QString me = QStringLiteral("S-1-22-1-1000");
        QTest::newRow("empty list: everyone is Super-User") << QStringList() << 3 << true << "Super-User";
        QTest::newRow("listed as Read-Only") << QStringList{me + "=1"} << 1 << true << "Read-Only";
        QTest::newRow("others listed, not me") << QStringList{"S-1-22-1-1001=3"} << 0 << false << "No Access";
        QTest::newRow("lower-case s matches") << QStringList{"s-1-22-1-1000=2"} << 2 << true << "Change";
        QTest::newRow("trailing blank does not match")
            << QStringList{me + " =3"} << 0 << false << "No Access";
        QTest::newRow("last duplicate decides")
            << QStringList{me + "=3", me + "=1"} << 1 << true << "Read-Only";
        QTest::newRow("only the low 8 bits count") << QStringList{me + "=259"} << 3 << true << "Super-User";
        QTest::newRow("256 acts as No Access") << QStringList{me + "=256"} << 0 << false << "No Access";
        QTest::newRow("unknown code opens as Not Set") << QStringList{me + "=7"} << 7 << true << "Not Set";
        QTest::newRow("255 is refused") << QStringList{me + "=255"} << 255 << false << "Not Set";
    }
    void rightsFromTheList()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, rights);
        QFETCH(bool, opens);
        QFETCH(QString, name);
        RegisterFixture fx;
        const QString path = fx.create();
        QStringList inserts;
        for (const QString &row : rows)
            inserts << QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', %2)")
                           .arg(row.section(QLatin1Char('='), 0, 0), row.section(QLatin1Char('='), 1));
        RegisterFixture::exec(path, inserts);

        QList<int> heard;
        QObject::connect(fx.dm.get(), &TfrmDataModule::rightsChanged, [&](quint8 code) {
            heard << code;
            // Receivers hear the new code while the stored one is still the old.
            QCOMPARE(fx.dm->CurrentRights(), quint8(RightsNotComputed));
        });
        QCOMPARE(fx.dm->OpenDatabase(path), opens);
        QCOMPARE(int(fx.dm->CurrentRights()), rights);
        QCOMPARE(heard, QList<int>{rights});
        QCOMPARE(AccessRightsName(fx.dm->CurrentRights()), name);
        QCOMPARE(fx.dm->CanChange(), rights == 2 || rights == 3);
        if (!opens)
            QCOMPARE(fx.prompter.texts(),
                     QStringList{
                         QStringLiteral("You do not have sufficient rights to access this database.\r\n\r\n"
                                        "A user with \"Super-User\" rights must grant you access.")});
    }

    void receiversAreToldInOrder()
    {
        RegisterFixture fx;
        QStringList order;
        for (const char *form : {"frmMain", "frmSettings", "frmEdit", "frmPartySelector", "frmPartyEdit"})
            QObject::connect(fx.dm.get(), &TfrmDataModule::rightsChanged,
                             [&order, form](quint8) { order << QString::fromLatin1(form); });
        QVERIFY(fx.dm->OpenDatabase(fx.create()));
        QCOMPARE(order,
                 (QStringList{"frmMain", "frmSettings", "frmEdit", "frmPartySelector", "frmPartyEdit"}));
    }

    // Below 1.9 the list is not read (it may not exist), yet the forms hear Super-User.
    void oldRegisterGivesSuperUserWithoutTheList()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("old.pctdb"), 1.8);
        RegisterFixture::exec(path, {QStringLiteral("DROP TABLE tblAccessControl")});
        fx.identity.failProcessSids(QStringLiteral("must not be asked"));
        QList<int> heard;
        QObject::connect(fx.dm.get(), &TfrmDataModule::rightsChanged, [&](quint8 code) { heard << code; });
        fx.prompter.answers << Prompter::Answer::No;
        QVERIFY(!fx.dm->OpenDatabase(path)); // upgrade declined
        QCOMPARE(fx.dm->CurrentRights(), quint8(SuperUser));
        QCOMPARE(heard, QList<int>{3});
    }

    void identityFailureFailsTheOpen()
    {
        RegisterFixture fx;
        const QString path = fx.create();
        RegisterFixture::exec(path,
                              {QStringLiteral("INSERT INTO tblAccessControl VALUES ('S-1-22-1-1000', 3)")});
        fx.identity.failProcessSids(QStringLiteral("GetProcessSIDs : OpenProcessToken Error : denied"));
        QVERIFY(!fx.dm->OpenDatabase(path));
        QVERIFY2(fx.prompter.lastText().endsWith(QStringLiteral(
                     "could not be opened.\r\nGetProcessSIDs : OpenProcessToken Error : denied")),
                 qPrintable(fx.prompter.lastText()));
    }

    void listOperationsAndEnable()
    {
        RegisterFixture fx;
        const QString path = fx.create();
        QVERIFY(fx.dm->OpenDatabase(path));
        QCOMPARE(fx.dm->CurrentRightsName(), QStringLiteral("Super-User"));

        AccessControl::enable(fx.dm->ADOConnection(), fx.dm->CurrentUserSID(), fx.prompter);
        AccessList list = AccessControl::load(fx.dm->ADOConnection());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().SID, QStringLiteral("S-1-22-1-1000"));
        QCOMPARE(list.first().AccessRights, 3);

        // Another user enabled it meanwhile: a warning and no second row.
        AccessControl::enable(fx.dm->ADOConnection(), fx.dm->CurrentUserSID(), fx.prompter);
        QCOMPARE(fx.prompter.lastText(),
                 QStringLiteral("Access Control cannot be enabled because it is already enabled."));
        list = AccessControl::load(fx.dm->ADOConnection());
        QCOMPARE(list.size(), 1);

        AddAccessEntry(fx.dm->ADOConnection(), QStringLiteral("S-1-22-1-1001"), 2);
        SetAccessEntryRights(fx.dm->ADOConnection(), QStringLiteral("S-1-22-1-1001"), 1);
        list = AccessControl::load(fx.dm->ADOConnection());
        QCOMPARE(list.last().AccessRights, 1);
        RemoveAccessEntry(fx.dm->ADOConnection(), QStringLiteral("S-1-22-1-1001"));
        list = AccessControl::load(fx.dm->ADOConnection());
        QCOMPARE(list.size(), 1);

        // Rights are not recomputed until the next open.
        AccessControl::disable(fx.dm->ADOConnection());
        list = AccessControl::load(fx.dm->ADOConnection());
        QVERIFY(list.isEmpty());
        AddAccessEntry(fx.dm->ADOConnection(), QStringLiteral("S-1-22-1-1001"), 3);
        QCOMPARE(fx.dm->CurrentRightsName(), QStringLiteral("Super-User"));
        QVERIFY(!fx.dm->OpenDatabase(path));
        QCOMPARE(fx.dm->CurrentRightsName(), QStringLiteral("No Access"));
    }

    // Below Super-User every change to the list is refused before it is made,
    // on whatever path it comes.
    void listWritesNeedSuperUser_data()
    {
        QTest::addColumn<int>("rights");
        QTest::newRow("Read-Only") << 1;
        QTest::newRow("Change") << 2;
    }
    void listWritesNeedSuperUser()
    {
        QFETCH(int, rights);
        RegisterFixture fx;
        const QString path = fx.create();
        RegisterFixture::exec(
            path, {QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', %2)").arg(me).arg(rights),
                   QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', 2)").arg(other)});
        QVERIFY(fx.dm->OpenDatabase(path));
        Connection &c = fx.dm->ADOConnection();
        AccessList list = AccessControl::load(fx.dm->ADOConnection());
        const QList<std::function<void()>> writes = {
            [&] { AccessControl::enable(fx.dm->ADOConnection(), fx.dm->CurrentUserSID(), fx.prompter); },
            [&] { AddAccessEntry(fx.dm->ADOConnection(), QStringLiteral("S-1-22-1-1002"), 2); },
            [&] { SetAccessEntryRights(fx.dm->ADOConnection(), other, 3); },
            [&] { RemoveAccessEntry(fx.dm->ADOConnection(), other); },
            [&] { AccessControl::disable(fx.dm->ADOConnection()); },
            [&] { AccessControl::addUser(c, list, QStringLiteral("S-1-22-1-1002"), 2); },
            [&] { AccessControl::setUserRights(c, me, other, 3); },
            [&] { AccessControl::removeUser(c, me, other); },
        };
        for (const auto &write : writes)
            QCOMPARE(failure(write), RightsRefusalText(rights));
        QVERIFY(fx.prompter.texts().isEmpty()); // refused before the "already enabled" check
        QCOMPARE(listed(path), QStringLiteral("%1=%2 %3=2").arg(me).arg(rights).arg(other));
    }

    // The stored list as "SID=code SID=code", in key order.
    static QString listed(const QString &path)
    {
        return RegisterFixture::column(
                   path, QStringLiteral("SELECT SID || '=' || AccessRights FROM tblAccessControl "
                                        "ORDER BY SID"))
            .join(QLatin1Char(' '));
    }

    void superUserManagesOthersButNeverTheirOwnEntry()
    {
        RegisterFixture fx;
        const QString path = fx.create();
        RegisterFixture::exec(path,
                              {QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', 3)").arg(me),
                               QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', 1)").arg(other)});
        QVERIFY(fx.dm->OpenDatabase(path));
        Connection &c = fx.dm->ADOConnection();
        const QString myOwnLowerCase = me.toLower();
        QCOMPARE(failure([&] { AccessControl::setUserRights(c, me, myOwnLowerCase, 1); }),
                 AccessMessages::ownEntry());
        QCOMPARE(failure([&] { AccessControl::removeUser(c, me, myOwnLowerCase); }),
                 AccessMessages::ownEntry());

        AccessList list = AccessControl::load(fx.dm->ADOConnection());
        QVERIFY(!AccessControl::addUser(c, list, QStringLiteral("s-1-22-1-1001"), 2)); // listed already
        QVERIFY(AccessControl::addUser(c, list, QStringLiteral("S-1-22-1-1002"), 2));
        QCOMPARE(list.size(), 3);
        QVERIFY(!AccessControl::addUser(c, list, QStringLiteral("S-1-22-1-1002"), 2)); // the list keeps count
        AccessControl::setUserRights(c, me, QStringLiteral("S-1-22-1-1002"), 3);
        AccessControl::removeUser(c, me, other);
        QCOMPARE(listed(path), QStringLiteral("%1=3 S-1-22-1-1002=3").arg(me));

        // Adding to an empty list would lock everyone out, the adder included.
        AccessControl::disable(fx.dm->ADOConnection());
        list = AccessControl::load(fx.dm->ADOConnection());
        QCOMPARE(failure([&] { AccessControl::addUser(c, list, other, 2); }), AccessMessages::addWhileOff());
        QVERIFY(AccessControl::enable(fx.dm->ADOConnection(), fx.dm->CurrentUserSID(), fx.prompter));
        QVERIFY(!AccessControl::enable(fx.dm->ADOConnection(), fx.dm->CurrentUserSID(), fx.prompter));
    }

    void namesOfCodes()
    {
        QCOMPARE(AccessRightsName(0), QStringLiteral("No Access"));
        QCOMPARE(AccessRightsName(255), QStringLiteral("Not Set"));
        QCOMPARE(AccessRightsName(-1), QStringLiteral("Not Set"));
        RegisterFixture fx;
        // Nothing opened yet: the name comes from a computation on the spot.
        QVERIFY_THROWS_EXCEPTION(PctError, fx.dm->CurrentRightsName());
    }
};

QTEST_GUILESS_MAIN(TestAccess)
#include "tst_access.moc"
