// Parties and administrators in the core: the list with its modes, search and
// order, record load, validation and save, the link count and the delete,
// and the rights every write checks.
#include "RegisterFixture.h"
#include "core/Error.h"
#include "core/access/Rights.h"
#include "core/parties/Messages.h"
#include "core/parties/PartyStore.h"

#include <QCollator>
#include <QtTest>

namespace {

// Each test makes its own fixture: a fresh register created and opened. If the register cannot be
// opened, the run aborts.
struct PartyFixture : RegisterFixture
{
    QString file;

    PartyFixture()
    {
        file = create();
        if (!dm->OpenDatabase(file))
            qFatal("cannot open the test register");
    }
    Connection &db() { return dm->ADOConnection(); }
    void add(const QStringList &statements) { exec(file, statements); }
    int count(const QString &sql) const { return scalar(file, sql).toInt(); }

    // UK English and case-insensitive, the collation whose order the list checks expect.
    static QCollator collator()
    {
        QCollator c{QLocale(QLocale::English, QLocale::UnitedKingdom)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }
    // Names in the order ReadPartyList returns them; an empty term applies no search.
    QStringList names(int mode, const QString &term = QString())
    {
        QStringList out;
        for (const PartyListEntry &e : ReadPartyList(db(), mode, term, collator()))
            out << e.name;
        return out;
    }
};

// Display defaults to 3, which both the local and the other list show.
PartyFields party(const QString &name, int display = 3)
{
    PartyFields f;
    f.name = name;
    f.display = display;
    return f;
}

// Parties of every display kind, named after it; "Nowhere" has a Null display.
const QStringList mixedParties = {
    "INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (1, 'local one', 1)",
    "INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (2, 'Other one', 2)",
    "INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (3, 'Both', 3)",
    "INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (4, 'Zero', 0)",
    "INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (5, 'Nowhere', NULL)",
    "INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (6, 'Minus', -1)",
};

} // namespace

class TestParties : public QObject
{
    Q_OBJECT

private slots:
    void plausibleEmailAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plausible");
        // An empty or blank address is accepted, since the field may be left empty.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks") << QStringLiteral("   ") << true;
        QTest::newRow("address") << QStringLiteral(" ann@example.org ") << true;
        // A host without a dot is accepted, but a domain that ends in a dot is not.
        QTest::newRow("local host") << QStringLiteral("m@x") << true;
        // A list of addresses may use ';' or ','. Every address in it must pass, as the last row
        // shows.
        QTest::newRow("two by ;") << QStringLiteral("a@x.org; b@y.org") << true;
        QTest::newRow("two by ,") << QStringLiteral("a@x.org, b@y.org") << true;
        QTest::newRow("no @") << QStringLiteral("ann.example.org") << false;
        QTest::newRow("words") << QStringLiteral("ann at example dot org") << false;
        QTest::newRow("space inside") << QStringLiteral("ann smith@example.org") << false;
        QTest::newRow("nothing before @") << QStringLiteral("@example.org") << false;
        QTest::newRow("nothing after @") << QStringLiteral("ann@") << false;
        QTest::newRow("two @") << QStringLiteral("ann@b@example.org") << false;
        QTest::newRow("dot at domain end") << QStringLiteral("ann@example.") << false;
        QTest::newRow("one of two wrong") << QStringLiteral("a@x.org; phone 555") << false;
    }

    void plausibleEmailAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, plausible);
        QCOMPARE(PlausibleEmailAddresses(text), plausible);
    }

    void listModesOfferTheirParties_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        // Local shows displays 1 and 3, other shows 2 and 3. All adds display 0 but not NULL or
        // -1.
        QTest::newRow("local") << 1 << QStringList{"Both", "local one"};
        QTest::newRow("other") << 2 << QStringList{"Both", "Other one"};
        QTest::newRow("all") << 3 << QStringList{"Both", "local one", "Other one", "Zero"};
    }
    void listModesOfferTheirParties()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        PartyFixture f;
        f.add(mixedParties);
        QCOMPARE(f.names(mode), expected);
        // The title is taken by mode from 1 to 3.
        QCOMPARE(PartyMessages::listTitle(mode),
                 (QStringList{"Local Parties", "Other Parties", "All Parties"}.at(mode - 1)));
    }

    void listIsOrderedByTheCollation()
    {
        PartyFixture f;
        // Inserted without IDs, so alpha gets ID 4 and ALPHA ID 5.
        f.add(
            {"INSERT INTO tblPartys (PartyName, PartyContactName, PartyEmail) VALUES "
             "('beta', 'Bea', 'b@x'), ('Zulu', NULL, NULL), ('Äpfel', 'Ann', NULL), ('alpha', 'Al', 'a@x'), "
             "('ALPHA', NULL, NULL)"});
        // Case and accents do not split the alphabet; equal names keep the register's order.
        QCOMPARE(f.names(3), (QStringList{"ALPHA", "alpha", "Äpfel", "beta", "Zulu"}));
        const std::vector<PartyListEntry> rows =
            ReadPartyList(f.db(), 3, QString(), PartyFixture::collator());
        // The second entry is 'alpha', ID 4, with its contact and e-mail. ALPHA's NULL contact
        // reads as empty.
        QCOMPARE(rows[1].contact, QStringLiteral("Al"));
        QCOMPARE(rows[1].email, QStringLiteral("a@x"));
        QCOMPARE(rows[0].contact, QString());
        QCOMPARE(rows[1].id, 4);
    }

    void searchUsesLikeAsTyped_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("expected");
        // The search ignores case and matches anywhere in the name: "an" finds Hannah.
        QTest::newRow("any case") << 3 << "an" << QStringList{"ANDERSEN", "Bran", "Hannah"};
        // The mode still filters: Hannah has display 2 and drops out of the local list.
        QTest::newRow("mode filters too") << 1 << "an" << QStringList{"ANDERSEN", "Bran"};
        // The term is not trimmed, so a leading blank matches nothing here.
        QTest::newRow("untrimmed") << 3 << " an" << QStringList{};
        QTest::newRow("percent is a wildcard")
            << 3 << "%"
            << QStringList{"100% Ltd", "ANDERSEN", "Bran", "Hannah", "Müller", "O'Neil & \"Sons\"", "x_y"};
        QTest::newRow("underscore is any one") << 3 << "x_" << QStringList{"x_y"};
        // Quotes in the term do not break the query.
        QTest::newRow("quote") << 3 << "o'n" << QStringList{"O'Neil & \"Sons\""};
        QTest::newRow("double quote") << 3 << "\"sons\"" << QStringList{"O'Neil & \"Sons\""};
        // Case is ignored for non-ASCII letters too: ü and Ü both find Müller.
        QTest::newRow("non-ASCII in any case") << 3 << "üLL" << QStringList{"Müller"};
        QTest::newRow("non-ASCII upper") << 3 << "MÜL" << QStringList{"Müller"};
        QTest::newRow("miss") << 3 << "qq" << QStringList{};
        // Very long terms find nothing and raise no error.
        QTest::newRow("very long") << 3 << QString(10000, QLatin1Char('a')) << QStringList{};
        QTest::newRow("very long, not ASCII") << 3 << QString(10000, QChar(0x00E9)) << QStringList{};
    }
    void searchUsesLikeAsTyped()
    {
        QFETCH(int, mode);
        QFETCH(QString, term);
        QFETCH(QStringList, expected);
        PartyFixture f;
        f.add({"INSERT INTO tblPartys (PartyName, PartyDisplay) VALUES ('Hannah', 2), ('ANDERSEN', 3), "
               "('Bran', 1), ('100% Ltd', 3), ('x_y', 3), ('O''Neil & \"Sons\"', 3), ('Müller', 3)"});
        QCOMPARE(f.names(mode, term), expected);
    }

    void recordsSaveAsTypedAndLoadTrimmed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("party") << int(RecordKind::Party);
        QTest::newRow("administrator") << int(RecordKind::Administrator);
    }
    void recordsSaveAsTypedAndLoadTrimmed()
    {
        QFETCH(int, kind);
        const RecordKind k = RecordKind(kind);
        const bool isParty = k == RecordKind::Party;
        PartyFixture f;
        PartyFields typed;
        // Blanks around the typed values are stored as typed and trimmed only on load.
        typed.name = "  Acme  ";
        typed.contact = " Jo ";
        // Only the ends are trimmed; the CRLF inside the address is kept.
        typed.address = "1 Road\r\nTown ";
        typed.phone = "1";
        typed.mobile = "2";
        typed.fax = "3";
        typed.email = "a@b";
        typed.notes = " n ";
        typed.display = 2;
        // ID -1 means a new record; the save returns the new ID.
        const int first = SavePartyRecord(f.db(), k, -1, typed);
        QVERIFY(first > 0);
        const QString table = isParty ? "tblPartys" : "tblAdministrators";
        const QString nameColumn = isParty ? "PartyName" : "AdministratorName";
        QCOMPARE(
            f.scalar(f.file, QString("SELECT %1 FROM %2 WHERE ID = %3").arg(nameColumn, table).arg(first))
                .toString(),
            QStringLiteral("  Acme  "));
        // Only parties store display and contact, so only they are checked here.
        if (isParty) {
            QCOMPARE(f.count(QString("SELECT PartyDisplay FROM tblPartys WHERE ID = %1").arg(first)), 2);
            QCOMPARE(
                f.scalar(f.file, QString("SELECT PartyContactName FROM tblPartys WHERE ID = %1").arg(first))
                    .toString(),
                QStringLiteral(" Jo "));
        }

        std::optional<PartyFields> loaded = LoadPartyRecord(f.db(), k, first);
        QVERIFY(loaded);
        QCOMPARE(loaded->name, QStringLiteral("Acme"));
        QCOMPARE(loaded->address, QStringLiteral("1 Road\r\nTown"));
        QCOMPARE(loaded->notes, QStringLiteral("n"));
        // An administrator record loads with an empty contact.
        QCOMPARE(loaded->contact, isParty ? QStringLiteral("Jo") : QString());
        QCOMPARE(loaded->mobile, QStringLiteral("2"));
        QCOMPARE(loaded->fax, QStringLiteral("3"));
        QCOMPARE(loaded->email, QStringLiteral("a@b"));

        // A second row gets the next ID; the update changes that row only.
        const int second = SavePartyRecord(f.db(), k, -1, party("Beta"));
        QCOMPARE(second, first + 1);
        loaded->name = "Acme Renamed";
        // An update returns the ID it was given.
        QCOMPARE(SavePartyRecord(f.db(), k, first, *loaded), first);
        QCOMPARE(LoadPartyRecord(f.db(), k, first)->name, QStringLiteral("Acme Renamed"));
        QCOMPARE(LoadPartyRecord(f.db(), k, second)->name, QStringLiteral("Beta"));
        // An unknown ID loads nothing.
        QVERIFY(!LoadPartyRecord(f.db(), k, 999));
        // No transaction is left open after the saves.
        QVERIFY(!f.db().inTransaction());
    }

    void validationRefusesBeforeWriting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString partyBlank = "The Party Name field can not be blank.";
        const QString adminBlank = "The Name field can not be blank.";
        const QString partyExists =
            "The Party Name already exists.  Give the Party a unique name or edit the "
            "original Party.";
        const QString adminExists = "The Administrator Name already exists.  Give the Administrator a unique "
                                    "name or edit the original Administrator.";
        // Kind 1 is a party and 0 an administrator. The refusal messages are compared exactly,
        // spaces included.
        QTest::newRow("party blank") << 1 << -1 << "   " << partyBlank;
        QTest::newRow("party blank on update") << 1 << 1 << "" << partyBlank;
        // A new name equal to a stored one in any case is refused.
        QTest::newRow("party other case") << 1 << -1 << "KEPT" << partyExists;
        QTest::newRow("admin blank") << 0 << -1 << "\t" << adminBlank;
        QTest::newRow("admin other case") << 0 << -1 << "kept" << adminExists;
    }
    void validationRefusesBeforeWriting()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, message);
        PartyFixture f;
        f.add({"INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (1, 'Kept', 3)",
               "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Kept')"});
        // The file's bytes before the save; being equal afterwards proves nothing was written.
        const QByteArray before = RegisterFixture::contents(f.file);
        try {
            SavePartyRecord(f.db(), RecordKind(kind), id, party(name));
            QFAIL("the save should have been refused");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(RegisterFixture::contents(f.file), before);
    }

    // On an update of an existing row the duplicate check does not refuse: both administrators end
    // as "KEPT" in any case.
    void renamingToAnExistingNameIsAccepted()
    {
        PartyFixture f;
        f.add({"INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Kept'), (2, 'Other')"});
        PartyFields fields = *LoadPartyRecord(f.db(), RecordKind::Administrator, 2);
        fields.name = "KEPT";
        QCOMPARE(SavePartyRecord(f.db(), RecordKind::Administrator, 2, fields), 2);
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblAdministrators WHERE UPPER(AdministratorName) = 'KEPT'"),
                 2);
    }

    // Display values outside the choices, or NULL, load as they are: NULL as no value. Saving
    // another field writes them back unchanged.
    void displayOutsideTheChoicesIsWrittenBackUnchanged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("seven") << "7";
        QTest::newRow("zero") << "0";
        QTest::newRow("null") << "NULL";
    }
    void displayOutsideTheChoicesIsWrittenBackUnchanged()
    {
        QFETCH(QString, stored);
        PartyFixture f;
        f.add({QString("INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (1, 'Odd', %1)")
                   .arg(stored)});
        PartyFields fields = *LoadPartyRecord(f.db(), RecordKind::Party, 1);
        QCOMPARE(fields.display.has_value(), stored != "NULL");
        fields.phone = "123";
        SavePartyRecord(f.db(), RecordKind::Party, 1, fields);
        // COALESCE turns a NULL into the text 'NULL' so it compares with the data row.
        QCOMPARE(f.scalar(f.file,
                          "SELECT COALESCE(CAST(PartyDisplay AS TEXT), 'NULL') FROM tblPartys WHERE ID = 1")
                     .toString(),
                 stored);
        QCOMPARE(f.scalar(f.file, "SELECT PartyPhone FROM tblPartys WHERE ID = 1").toString(),
                 QStringLiteral("123"));
    }

    void savingARowAnotherUserDeletedFails_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("party") << 1 << "tblPartys";
        QTest::newRow("administrator") << 0 << "tblAdministrators";
    }
    void savingARowAnotherUserDeletedFails()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        PartyFixture f;
        f.add({"INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Gone')",
               "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Gone')"});
        // The row is loaded, then deleted by a separate write before the save.
        PartyFields fields = *LoadPartyRecord(f.db(), RecordKind(kind), 1);
        f.add({QString("DELETE FROM %1").arg(table)});
        fields.name = "Typed meanwhile";
        try {
            SavePartyRecord(f.db(), RecordKind(kind), 1, fields);
            QFAIL("the save should have failed");
        } catch (const PctError &e) {
            // The save reports the row as gone and does not insert it again.
            QCOMPARE(e.message(), PartyMessages::noLongerExists(RecordKind(kind)));
            QVERIFY(e.message().contains(kind == 1 ? "party" : "administrator"));
        }
        QCOMPARE(f.count(QString("SELECT COUNT(*) FROM %1").arg(table)), 0);
        QVERIFY(!f.db().inTransaction());
    }

    void deleteCountsLinksAndRemovesThemWithTheParty()
    {
        PartyFixture f;
        f.add({"INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Linked'), (2, 'Kept')",
               "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1), (1, 1, 2), "
               "(2, 1, 2), (2, 2, 1)"});
        // A contract that has it as local and as other party counts twice.
        QCOMPARE(PartyLinkCount(f.db(), 1), 3);
        QCOMPARE(PartyLinkCount(f.db(), 2), 1);
        QCOMPARE(PartyLinkCount(f.db(), 99), 0);
        // The question takes the contract count, 2, not the link count, and joins its lines with
        // CRLF.
        QVERIFY(
            PartyMessages::deleteQuestion(2, "Linked")
                .startsWith(
                    "2 contract(s) reference this party.\r\nIf you delete this party all references "
                    "to this party will also be deleted.\r\n\r\nDo you want to delete party \"Linked\"?"));
        // The last argument is the link count the user agreed to. The party and all its links go;
        // party 2 and its one link stay.
        DeletePartyRows(f.db(), 1, 3);
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblPartys"), 1);
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblPartyLinks"), 1);
        QCOMPARE(f.count("SELECT PartyID FROM tblPartyLinks"), 2);
        // A party gone already deletes nothing and raises nothing.
        DeletePartyRows(f.db(), 1, 0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblPartys"), 1);
    }

    // Links are counted again inside the delete: a contract that linked the
    // party after the user was asked stops it, fewer links do not.
    void deleteRecountsTheLinks_data()
    {
        // The delete is refused when the links now, 2, outnumber the links agreed to: 0 and 1 are
        // refused, 2 and 3 go ahead.
        QTest::addColumn<int>("agreed");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unlinked when asked, linked now") << 0 << false;
        QTest::newRow("one link when asked, two now") << 1 << false;
        QTest::newRow("two links when asked, two now") << 2 << true;
        QTest::newRow("three links when asked, two now") << 3 << true;
    }
    void deleteRecountsTheLinks()
    {
        QFETCH(int, agreed);
        QFETCH(bool, deleted);
        PartyFixture f;
        f.add({"INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Busy')",
               "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1), (2, 1, 2)"});
        if (deleted) {
            DeletePartyRows(f.db(), 1, agreed);
        } else {
            try {
                DeletePartyRows(f.db(), 1, agreed);
                QFAIL("the delete should have been refused");
            } catch (const PctError &e) {
                // The refusal names the current link count.
                QCOMPARE(e.message(), PartyMessages::linkedMeanwhile(2));
            }
        }
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblPartys"), deleted ? 0 : 1);
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblPartyLinks"), deleted ? 0 : 2);
        QVERIFY(!f.db().inTransaction());
    }

    void failedDeleteKeepsTheLinks()
    {
        PartyFixture f;
        f.add({"INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Guarded')",
               "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1)",
               // The party's own delete fails after its links' ran.
               "ALTER TABLE tblPartys RENAME TO tblHeldBack"});
        // The links are deleted first and then the party's delete fails. The throw must roll the
        // link delete back.
        QVERIFY_THROWS_EXCEPTION(PctError, DeletePartyRows(f.db(), 1, 1));
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblPartyLinks"), 1);
        // The table is renamed back to show the party row is still there.
        f.add({"ALTER TABLE tblHeldBack RENAME TO tblPartys"});
        QCOMPARE(f.count("SELECT COUNT(*) FROM tblPartys"), 1);
        QVERIFY(!f.db().inTransaction());
    }

    void writesAreRefusedWithoutChangeRights_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("read-only") << 1;
        QTest::newRow("no access") << 0;
        // Codes 1, 0 and 255 all refuse every write.
        QTest::newRow("not computed") << 255;
    }
    void writesAreRefusedWithoutChangeRights()
    {
        QFETCH(int, code);
        PartyFixture f;
        f.add({"INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Kept')",
               "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1)"});
        f.db().setRights(quint8(code));
        const QByteArray before = RegisterFixture::contents(f.file);
        // Only the Read-Only text is checked word for word; every code's refusal must equal its
        // own text.
        const QString refusal = RightsRefusalText(code);
        if (code == 1)
            QCOMPARE(refusal,
                     QStringLiteral(
                         "Your access rights to this register are Read-Only: changes cannot be saved."));
        // True only for a PctError with exactly the refusal text; a write that succeeds counts as
        // not refused.
        auto refused = [&](const std::function<void()> &write) {
            try {
                write();
                return false;
            } catch (const PctError &e) {
                return e.message() == refusal;
            }
        };
        QVERIFY(refused([&] { SavePartyRecord(f.db(), RecordKind::Party, -1, party("New")); }));
        QVERIFY(refused([&] { SavePartyRecord(f.db(), RecordKind::Party, 1, party("Renamed")); }));
        QVERIFY(refused([&] { SavePartyRecord(f.db(), RecordKind::Administrator, -1, party("New")); }));
        QVERIFY(refused([&] { DeletePartyRows(f.db(), 1, 1); }));
        // No refused write changed the file.
        QCOMPARE(RegisterFixture::contents(f.file), before);
        // Reading stays possible.
        QCOMPARE(f.names(3), QStringList{"Kept"});
        QCOMPARE(PartyLinkCount(f.db(), 1), 1);
    }

    void multiLineTextKeepsCrLf()
    {
        // Lone LF becomes CRLF and an existing CRLF is not doubled; an empty text stays empty.
        QCOMPARE(StoredLineBreaks("a\nb\r\nc\n"), QStringLiteral("a\r\nb\r\nc\r\n"));
        QCOMPARE(StoredLineBreaks(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestParties)
#include "tst_parties.moc"
