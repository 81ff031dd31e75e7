// Whose contracts the window's Needs Attention list holds, and which.
#include "core/dates/DayNumber.h"
#include "core/reminders/Attention.h"

#include <QtTest>

namespace {

qint64 at(const QDate &day)
{
    return DayNumber::msecsFromDateTime(QDateTime(day, QTime(9, 0)));
}

ReminderContract contract(int id, const QString &admin, const QString &email, const QDate &termination,
                          bool active = true)
{
    ReminderContract c;
    c.id = id;
    c.name = QStringLiteral("C%1").arg(id);
    c.termination = at(termination) - 9 * 3600 * 1000;
    c.reminder = true;
    c.reminderDays = 30;
    c.active = active;
    c.administrator = admin;
    c.administratorEmail = email;
    return c;
}

} // namespace

class TestReminderAttention : public QObject
{
    Q_OBJECT

private slots:
    void administeredBy_data()
    {
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<bool>("mine");
        QTest::newRow("login as name") << " Ann "
                                       << ""
                                       << "ann"
                                       << "" << true;
        QTest::newRow("full name") << "Ann  Smith"
                                   << ""
                                   << "asmith"
                                   << "ann smith" << true;
        QTest::newRow("address") << "Legal"
                                 << " ASmith@example.com"
                                 << "asmith"
                                 << "" << true;
        QTest::newRow("address of another") << "Legal"
                                            << "asmithers@example.com"
                                            << "asmith"
                                            << "" << false;
        QTest::newRow("no administrator, no full name") << ""
                                                        << ""
                                                        << "ann"
                                                        << "" << false;
        QTest::newRow("blank name, blank full name") << "  "
                                                     << "@example.com"
                                                     << ""
                                                     << "" << false;
        QTest::newRow("not an address") << "Legal"
                                        << "ann"
                                        << "ann"
                                        << "" << false;
    }
    void administeredBy()
    {
        QFETCH(QString, admin);
        QFETCH(QString, email);
        QFETCH(QString, login);
        QFETCH(QString, fullName);
        QFETCH(bool, mine);
        QCOMPARE(AdministeredBy(contract(1, admin, email, QDate(2024, 6, 20)), {login, fullName}), mine);
    }

    // The user's own when they administer an active contract, else everyone's;
    // Review only, soonest first, marks kept beside the contracts they silence.
    void findsTheDueOnes()
    {
        const QDate today(2024, 6, 1);
        QVector<ReminderContract> contracts{
            contract(1, "Ann", "", QDate(2024, 6, 20)), contract(2, "Bob", "", QDate(2024, 6, 10)),
            contract(3, "Ann", "", QDate(2024, 6, 5)),  contract(4, "Ann", "", QDate(2024, 9, 1)),
            contract(5, "Ann", "", QDate(2024, 5, 1)),  contract(6, "Cy", "", QDate(2024, 6, 8), false),
            contract(7, "Ann", "", QDate(2024, 6, 25))};
        contracts[6].reminder = false;
        QHash<int, ReminderMark> marks;
        marks.insert(3, {3, contracts[2].termination, std::nullopt, "bob"});
        marks.insert(1, {1, std::nullopt, at(QDate(2024, 6, 1)), "ann"}); // a snooze that is over

        auto ids = [](const AttentionList &list) {
            QList<int> out;
            for (const AttentionItem &i : list.items)
                out << i.contract.id;
            return out;
        };
        const AttentionList ann = FindAttention(contracts, marks, at(today), {"ann", ""});
        QVERIFY(ann.mine);
        QCOMPARE(ids(ann), (QList<int>{3, 1}));
        QVERIFY(ann.items[0].mark && ann.items[0].mark->markedBy == "bob");
        QVERIFY(!ann.items[1].mark);
        QCOMPARE(ann.items[1].daysLeft, 19);
        QCOMPARE(ann.openCount(), 1);

        // Cy's only contract is not active: Cy is nobody's administrator.
        const AttentionList cy = FindAttention(contracts, marks, at(today), {"cy", ""});
        QVERIFY(!cy.mine);
        QCOMPARE(ids(cy), (QList<int>{3, 2, 1}));

        // A handled mark lapses when the termination date moves.
        contracts[2].termination = *contracts[2].termination + DayNumber::msecsPerDay;
        QVERIFY(!FindAttention(contracts, marks, at(today), {"ann", ""}).items[0].mark);
    }
};

QTEST_GUILESS_MAIN(TestReminderAttention)
#include "tst_reminderattention.moc"
