// E-mail templates and e-mail generation on real registers: the mailto: texts
// are read back by a URL parser, as a mail program would read them.
#include "EmailFixture.h"
#include "core/Error.h"
#include "core/email/EmailGeneration.h"
#include "core/email/EmailTemplates.h"
#include "core/email/Messages.h"
#include "core/email/uToolsModule.h"
#include "core/platform/Shell.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {

// What a mail program reads from a mailto: text.
struct Mail
{
    QString to; // the recipient list as written, with its trailing ";"
    QString subject;
    QString body;
};

Mail decode(const QString &text)
{
    // StrictMode makes QUrl report malformed percent escapes and stray characters as errors
    // instead of repairing them, so a text a lenient mail program might misread fails here.
    // QTest::qFail records the failure and returns, so decoding still goes on and the row reports
    // its own mismatches too.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("mailto"))
        QTest::qFail(qPrintable(QStringLiteral("not a mailto URL: ") + text + url.errorString()), __FILE__,
                     __LINE__);
    // Only the unreserved characters, "%" escapes and the URL's own delimiters may appear.
    for (const QChar c : text) {
        // A space has to arrive as %20 and a line break as %0D%0A. Any code point above 127, or
        // any of the listed ASCII characters appearing raw, means the encoder let it through
        // unescaped.
        if (c.unicode() > 127 || QByteArrayLiteral(" \"<>\\^`{|}\r\n").contains(char(c.unicode())))
            QTest::qFail(qPrintable(QStringLiteral("raw character in: ") + text), __FILE__, __LINE__);
    }
    // QUrlQuery splits the query on "&" and "=". A raw "&" inside a value would therefore start a
    // new item and cut the subject or body short, which is what the "subject= inside" row probes.
    const QUrlQuery query(url);
    // In a mailto URL the path is the recipient list. It is fully decoded like the subject and
    // body, so each compares against the text as typed.
    return {url.path(QUrl::FullyDecoded), query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)};
}

// A fixed US English locale makes dates render as "1/30/25 2:05:09 PM" or "1/31/24", whatever the
// machine's own locale is.
const QLocale usLocale(QLocale::English, QLocale::UnitedStates);

} // namespace

class TestEmail : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a value that would change the meaning of a mailto text if it were written raw.
    void hostileValuesArriveAsTyped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("ampersand") << "Smith & Sons";
        QTest::newRow("query and fragment") << "a?b#c";
        // The "%41" and "%0D%0A" here must arrive as literal text, not be decoded a second time
        // into "A" and a line break. "%zz" is not a valid escape at all.
        QTest::newRow("percent sequences") << "100% %41%0D%0A %zz";
        QTest::newRow("plus equals semicolon") << "a+b=c;d,e";
        QTest::newRow("subject= inside") << "x&subject=evil&body=evil";
        QTest::newRow("non-ASCII and emoji") << QString::fromUtf8("Müller – 東京 😀");
        QTest::newRow("brackets and quotes") << "<b>\"q\"</b> [x] {y} |z| \\ ^ `";
        QTest::newRow("blanks inside") << "two  blanks\tand tab";
    }
    // The value reaches both the subject and the body through <ContractName>. The "+" in the
    // recipient must survive, and the decoded list ends in the ";" the builder appends.
    void hostileValuesArriveAsTyped()
    {
        QFETCH(QString, value);
        TEmailMessageToProc message;
        message.Recipient = QStringLiteral("a.b+tag@example.com");
        message.Subject = QStringLiteral("About <ContractName>!");
        message.Body = QStringLiteral("Name: <ContractName>\r\nEnd");
        // Values is indexed by the EmailVariable enumerator, converted to size_t.
        message.Values[size_t(EmailVariable::ContractName)] = value;
        const Mail mail = decode(BuildMailtoText(message));
        QCOMPARE(mail.to, QStringLiteral("a.b+tag@example.com;"));
        QCOMPARE(mail.subject, QStringLiteral("About ") + value + QStringLiteral("!"));
        QCOMPARE(mail.body, QStringLiteral("Name: ") + value + QStringLiteral("\r\nEnd"));
    }

    // The exact text: a URL reader accepts "+", "=" or ";" raw, but a mail
    // program may read them as a blank, a new field or the end of the list.
    void encodedTextIsExact_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plus") << "a+b"
                              << "a%2Bb";
        QTest::newRow("equals") << "x=y"
                                << "x%3Dy";
        QTest::newRow("semicolon and comma") << "a;b,c"
                                             << "a%3Bb%2Cc";
        QTest::newRow("ampersand and blank") << "Smith & Sons"
                                             << "Smith%20%26%20Sons";
        QTest::newRow("query, fragment, percent") << "a?b#c 100%"
                                                  << "a%3Fb%23c%20100%25";
        QTest::newRow("slash and colon") << "a/b:c"
                                         << "a%2Fb%3Ac";
        QTest::newRow("unreserved stay") << "Az09-._~"
                                         << "Az09-._~";
        QTest::newRow("line break") << "one\ntwo"
                                    << "one%0D%0Atwo";
        QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("Müller") << "M%C3%BCller";
    }
    void encodedTextIsExact()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        // The arguments are recipient, subject and body, with the same value in both of the last
        // two. The recipient's "+" and "=" become %2B and %3D, while "@" and the appended ";" stay
        // raw.
        const QString text = EncodeMailto(QStringLiteral("a.b+x=y@example.com"), value, value);
        QCOMPARE(text, QStringLiteral("mailto:a.b%2Bx%3Dy@example.com;?subject=") + encoded +
                           QStringLiteral("&body=") + encoded);
        const Mail mail = decode(text);
        QCOMPARE(mail.to, QStringLiteral("a.b+x=y@example.com;"));
        // Only the line-break row differs from its input: "one\ntwo" arrives as "one\r\ntwo".
        const QString sent = QString(value).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QCOMPARE(mail.subject, sent);
        QCOMPARE(mail.body, sent);
        // What the desktop gets: the same text, its recipient list ended by nothing.
        QCOMPARE(MailtoForDesktop(text),
                 QString(text).replace(QStringLiteral(";?subject="), QStringLiteral("?subject=")));
    }

    // Each row gives a template body and an administrator address with mixed line breaks. Whatever
    // the mix, the decoded body must use CR LF throughout.
    void lineBreaksOfTemplateAndValuesArriveAsCrLf_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF everywhere") << "A\r\n<AdminAddress>\r\nB"
                                          << "1 St\r\nTown"
                                          << "A\r\n1 St\r\nTown\r\nB";
        QTest::newRow("lone LF") << "A\n<AdminAddress>"
                                 << "1 St\nTown"
                                 << "A\r\n1 St\r\nTown";
        QTest::newRow("lone CR") << "A\r<AdminAddress>"
                                 << "1 St\rTown"
                                 << "A\r\n1 St\r\nTown";
        // "\r\n\r\n\n" becomes three CR LF pairs, none merged away. The empty address is
        // substituted as empty text, because BuildMailtoText inserts the given value with no
        // fallback.
        QTest::newRow("blank lines kept") << "A\r\n\r\n\nB<AdminAddress>"
                                          << ""
                                          << "A\r\n\r\n\r\nB";
    }
    void lineBreaksOfTemplateAndValuesArriveAsCrLf()
    {
        QFETCH(QString, body);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        TEmailMessageToProc message;
        message.Recipient = QStringLiteral("x@y.z");
        message.Body = body;
        message.Values[size_t(EmailVariable::AdminAddress)] = address;
        const QString text = BuildMailtoText(message);
        // Line breaks must be percent-encoded, never written raw, into the text.
        QVERIFY(text.contains(QStringLiteral("%0D%0A")));
        QCOMPARE(decode(text).body, expected);
    }

    // Variables are replaced in table order, each on the result of the earlier
    // ones; matching is case-sensitive and unknown names stay.
    void substitutionOrderAndUnknownVariables()
    {
        TEmailMessageToProc message;
        message.Recipient = QStringLiteral("x@y.z");
        message.Subject = QStringLiteral("<ContractName>");
        message.Body = QStringLiteral("<PartyName> <contractname> <TerminationDate> <QTY> <Category>");
        // Trace of the subject: "<ContractName>" becomes "<Category>", and replacing Category then
        // turns that into "<ContractName>". ContractName is not visited again, so the text stays
        // as it is.
        message.Values[size_t(EmailVariable::ContractName)] = QStringLiteral("<Category>");
        message.Values[size_t(EmailVariable::Category)] = QStringLiteral("<ContractName>");
        // In the body, the "<QTY>" that PartyName inserts is left as it is while the template's
        // own "<QTY>" becomes "7". QTY is therefore replaced before PartyName.
        message.Values[size_t(EmailVariable::PartyName)] = QStringLiteral("<QTY>"); // a later variable's text
        message.Values[size_t(EmailVariable::QTY)] = QStringLiteral("7");
        const Mail mail = decode(BuildMailtoText(message));
        QCOMPARE(mail.subject, QStringLiteral("<ContractName>")); // via "<Category>", replaced after
        // "<contractname>" (wrong case) and "<TerminationDate>" are both left untouched, even
        // though TerminationDate has no value set.
        QCOMPARE(mail.body, QStringLiteral("<QTY> <contractname> <TerminationDate> 7 <ContractName>"));
    }

    // Each row names a fixture template and contract, and lists the expected texts in the order
    // they are generated.
    void generateAddressesTheTemplatesRecipients_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<int>("contractId");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("subjects");
        QTest::addColumn<QStringList>("bodies");
        // The other parties' template yields one text per party that has an address. Subject and
        // body carry each party's own name, while the contract and administrator values are
        // shared.
        QTest::newRow("other parties: the one without e-mail is skipped")
            << int(EmailFixture::ToOther) << 1 << QStringList{"one@p.example;", "three@p.example;"}
            << QStringList{"P One: Alpha & Omega", "P Three: Alpha & Omega"}
            << QStringList{"Hello Carl,\r\nAdmin ann@admin.example",
                           "Hello Dora,\r\nAdmin ann@admin.example"};
        QTest::newRow("local parties") << int(EmailFixture::ToLocal) << 1 << QStringList{"local@p.example;"}
                                       << QStringList{"Local Local L"} << QStringList{"Body"};
        QTest::newRow("no local parties: nothing")
            << int(EmailFixture::ToLocal) << 2 << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("administrator: party variables empty")
            << int(EmailFixture::ToAdmin) << 1 << QStringList{"ann@admin.example;"}
            << QStringList{"Alpha & Omega for Ann Admin"}
            << QStringList{"Dear Ann Admin,\r\n[|7|1/30/25 2:05:09 PM]"};
        // A Null QTY and Null dates come out as empty text, not "0". The missing administrator
        // address becomes a bracketed placeholder, and that placeholder is still used as the
        // recipient.
        QTest::newRow("administrator without e-mail, Null QTY and dates")
            << int(EmailFixture::ToAdmin) << 2 << QStringList{"[AdministratorEmail Not Defined];"}
            << QStringList{"Swap for Bob NoMail"} << QStringList{"Dear Bob NoMail,\r\n[||]"};
        QTest::newRow("no administrator: every fallback")
            << int(EmailFixture::ToAdmin) << 3 << QStringList{"[AdministratorEmail Not Defined];"}
            << QStringList{"Lonely for [AdministratorName Not Defined]"}
            << QStringList{"Dear [AdministratorName Not Defined],\r\n[|1|]"};
        // A template whose MailToParty is Null goes to the administrator, just like ToAdmin.
        QTest::newRow("Null To code is the administrator")
            << int(EmailFixture::NullTo) << 1 << QStringList{"ann@admin.example;"} << QStringList{"S"}
            << QStringList{"B"};
    }
    void generateAddressesTheTemplatesRecipients()
    {
        QFETCH(int, templateId);
        QFETCH(int, contractId);
        QFETCH(QStringList, to);
        QFETCH(QStringList, subjects);
        QFETCH(QStringList, bodies);
        // Every row builds a fresh register, so no row sees another row's data.
        RegisterFixture fx;
        QVERIFY(fx.dm->OpenDatabase(EmailFixture::create(fx)));
        // The shell only records the texts it is asked to open. Comparing that record with the
        // returned list shows that each text is opened once, in order.
        RecordingShell shell;
        TfrmToolsModule tools(shell, SystemInfo{}, QStringLiteral("1.0.0.0"));
        tools.setLocale(usLocale);
        const QStringList texts = tools.GenerateEmail(fx.dm->ADOConnection(), templateId, contractId);
        QCOMPARE(shell.opened, texts);
        QCOMPARE(texts.size(), to.size());
        for (int i = 0; i < texts.size(); ++i) {
            const Mail mail = decode(texts.at(i));
            QCOMPARE(mail.to, to.at(i));
            QCOMPARE(mail.subject, subjects.at(i));
            QCOMPARE(mail.body, bodies.at(i));
        }
    }

    void valuesAreTrimmedAndEmptyTextsFallBack()
    {
        RegisterFixture fx;
        const QString path = EmailFixture::create(fx);
        // The subject is only a blank and a tab, so once trimmed it is empty and falls back to
        // "[Subject Not Defined]".
        RegisterFixture::exec(
            path,
            {QStringLiteral(
                "INSERT INTO tblEmailTemplates (ID, Name, Subject, Body, MailToParty) VALUES (20, 'T', ' "
                "\t', "
                "'<ContractName>|<Category>|<SerialNumber>|<IDNumber>|<AdminPhone>|<AdminMobile>|<AdminFAX>|"
                "<AdminAddress>|<CommencementDate>', 0)")});
        // A name made only of a control character and a blank is treated as empty and takes the
        // name fallback.
        RegisterFixture::exec(path, {QStringLiteral("UPDATE tblContracts SET Name = '\x01 ' WHERE ID = 3")});
        QVERIFY(fx.dm->OpenDatabase(path));
        // Contract 1 has every value set; its address keeps the stored line break, sent as CR LF.
        Mail mail = decode(BuildEmailTexts(fx.dm->ADOConnection(), 20, 1, usLocale).constFirst());
        QCOMPARE(mail.subject, QStringLiteral("[Subject Not Defined]"));
        QCOMPARE(mail.body,
                 QStringLiteral("Alpha & Omega|Cat|SN-1|1|111|222|333|1 Admin St\r\nTown|1/31/24"));
        // Contract 3 takes every fallback, except IDNumber, which is its id "3", and the empty
        // commencement date after the last "|".
        mail = decode(BuildEmailTexts(fx.dm->ADOConnection(), 20, 3, usLocale).constFirst());
        QCOMPARE(mail.body,
                 QStringLiteral("[Name Not Defined]|[Category Not Defined]|[Serial Not Defined]|3|"
                                "[AdministratorPhone Not Defined]|[AdministratorMobilePhone Not Defined]|"
                                "[AdministratorFAX Not Defined]|[AdministratorAddress Not Defined]|"));
        // The template is changed in the file while the connection is open. A Null body then falls
        // back to "[Body Not Defined]".
        RegisterFixture::exec(path,
                              {QStringLiteral("UPDATE tblEmailTemplates SET Body = NULL WHERE ID = 20")});
        QCOMPARE(decode(BuildEmailTexts(fx.dm->ADOConnection(), 20, 1, usLocale).constFirst()).body,
                 QStringLiteral("[Body Not Defined]"));
    }

    // Blanks around the template's subject and body are the author's own.
    void templateBlanksAreKeptAsWritten()
    {
        // The subject and body are stored with leading and trailing blanks, tabs and blank lines
        // on purpose.
        RegisterFixture fx;
        const QString path = EmailFixture::create(fx);
        RegisterFixture::exec(path, {QStringLiteral("INSERT INTO tblEmailTemplates (ID, Name, Subject, Body, "
                                                    "MailToParty) VALUES (21, 'T', '  Re: <QTY>  ', "
                                                    "'\tDear all,\r\n\r\n', 0)")});
        QVERIFY(fx.dm->OpenDatabase(path));
        const Mail mail = decode(BuildEmailTexts(fx.dm->ADOConnection(), 21, 1, usLocale).constFirst());
        QCOMPARE(mail.subject, QStringLiteral("  Re: 7  "));
        QCOMPARE(mail.body, QStringLiteral("\tDear all,\r\n\r\n"));
    }

    void failuresOpenNothing_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<int>("contractId");
        QTest::addColumn<QString>("message");
        QTest::newRow("template gone") << 99 << 1 << EmailMessages::templateNotFound();
        QTest::newRow("contract gone")
            << int(EmailFixture::ToOther) << 99 << EmailMessages::contractNotFound();
        // A MailToParty value of 3 is none of the codes the generator accepts.
        QTest::newRow("To code 3") << int(EmailFixture::BadTo) << 1 << EmailMessages::invalidToParty();
    }
    void failuresOpenNothing()
    {
        QFETCH(int, templateId);
        QFETCH(int, contractId);
        QFETCH(QString, message);
        RegisterFixture fx;
        QVERIFY(fx.dm->OpenDatabase(EmailFixture::create(fx)));
        RecordingShell shell;
        TfrmToolsModule tools(shell, SystemInfo{}, QStringLiteral("1.0.0.0"));
        // The exact message is compared. The empty shell record afterwards shows the failure comes
        // before anything is opened.
        try {
            tools.GenerateEmail(fx.dm->ADOConnection(), templateId, contractId);
            QFAIL("no error");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(shell.opened.isEmpty());
    }

    // A body far longer than mail programs take is still built whole.
    void longBodiesAreBuiltWhole()
    {
        RegisterFixture fx;
        const QString path = EmailFixture::create(fx);
        QVERIFY(fx.dm->OpenDatabase(path));
        QString body;
        // Each line is 30 characters, so 3334 passes give 100020 characters. Cutting to 100000
        // ends the body in "<ContractN", a broken name that stays as text.
        while (body.size() < 100000)
            body += QStringLiteral("<ContractName> & <PartyName>\r\n");
        body = body.left(100000);
        // The argument -1 asks for a new template, and its id is returned. The body comes before
        // the subject.
        const int id = SaveTemplate(fx.dm->ADOConnection(), -1, QStringLiteral("Long"), MailToOtherParty,
                                    body, QStringLiteral("S"));
        const QStringList texts = BuildEmailTexts(fx.dm->ADOConnection(), id, 1, usLocale);
        // Contract 1 has two other parties with addresses, as in the first row of the generation
        // data.
        QCOMPARE(texts.size(), 2);
        QVERIFY(MailtoMayBeCut(texts));
        QString expected = body;
        expected.replace(QStringLiteral("<ContractName>"), QStringLiteral("Alpha & Omega"));
        expected.replace(QStringLiteral("<PartyName>"), QStringLiteral("P One"));
        QCOMPARE(decode(texts.constFirst()).body, expected.trimmed());
        // A short text is not reported as one that might be cut.
        QVERIFY(!MailtoMayBeCut({QStringLiteral("mailto:a@b;?subject=x&body=y")}));
    }

    void supportRequestIsEncodedLikeEveryMail()
    {
        RecordingShell shell;
        // The operating system name contains "&" and "#", which must be encoded so that the body
        // line arrives intact.
        TfrmToolsModule tools(shell,
                              SystemInfo{QStringLiteral("Linux & Co #1"), 6, 1, 0, QString(), QString()},
                              QStringLiteral("1.2.3.4"));
        tools.SendSupportRequest();
        QCOMPARE(shell.opened.size(), 1);
        const Mail mail = decode(shell.opened.constFirst());
        QCOMPARE(mail.subject, QStringLiteral("Pactora Support Request"));
        QVERIFY(mail.body.contains(QStringLiteral("\r\nOperating System : Linux & Co #1\r\n")));
        QVERIFY(mail.body.endsWith(QStringLiteral("*** Enter support question here ***")));
    }

    void templatesAreStoredListedAndDeletedByName()
    {
        RegisterFixture fx;
        QVERIFY(fx.dm->OpenDatabase(EmailFixture::create(fx)));
        Connection &c = fx.dm->ADOConnection();
        // The name is trimmed on saving, but the subject keeps its blanks.
        const int id = SaveTemplate(c, -1, QStringLiteral("  Twin \t"), MailToLocalParty,
                                    QStringLiteral("B\r\n2"), QStringLiteral(" S "));
        QVERIFY(id > 14);
        std::optional<StoredTemplate> t = ReadTemplate(c, id);
        QVERIFY(t);
        QCOMPARE(t->Name, QStringLiteral("Twin"));
        QCOMPARE(t->Subject, QStringLiteral(" S "));
        QCOMPARE(t->Body, QStringLiteral("B\r\n2"));
        QCOMPARE(t->MailToParty, int(MailToLocalParty));
        // Saving with an existing id rewrites that template and returns the same id.
        QCOMPARE(SaveTemplate(c, id, QStringLiteral("Twin"), MailToOtherParty, QString(), QString()), id);
        QCOMPARE(ReadTemplate(c, id)->MailToParty, int(MailToOtherParty));
        // A Null MailToParty is read back as 0.
        QCOMPARE(ReadTemplate(c, EmailFixture::NullTo)->MailToParty, 0);

        // A second template may share a name. The count of 7 is the fixture's 5 plus the two
        // "Twin" templates.
        const int twin = SaveTemplate(c, -1, QStringLiteral("Twin"), 0, QString(), QString());
        QCOMPARE(LoadTemplateList(c).size(), 7);
        // Deletion matches the name exactly, with no trimming, and returns the number of templates
        // deleted.
        QCOMPARE(DeleteTemplate(c, QStringLiteral(" Twin")), 0); // untrimmed, exact
        QCOMPARE(DeleteTemplate(c, QStringLiteral("Twin")), 2);
        QVERIFY(!ReadTemplate(c, id));
        QVERIFY(!ReadTemplate(c, twin));
        // Rewriting a template another user deleted writes nothing.
        QCOMPARE(SaveTemplate(c, id, QStringLiteral("Twin"), 0, QString(), QString()), -1);
        QCOMPARE(LoadTemplateList(c).size(), 5);

        // Saves that are refused change nothing: a blank name and MailToParty 3 both throw, and
        // the count stays at 5.
        for (const QString &blank : {QString(), QStringLiteral(" \t\r\n")}) {
            QVERIFY_THROWS_EXCEPTION(PctError, SaveTemplate(c, -1, blank, 0, QString(), QString()));
        }
        QVERIFY_THROWS_EXCEPTION(PctError, SaveTemplate(c, -1, QStringLiteral("X"), 3, QString(), QString()));
        QCOMPARE(LoadTemplateList(c).size(), 5);
    }

    // A reader changes nothing, whoever asks: templates and the settings record.
    void readOnlyRightsRefuseEveryWrite()
    {
        RegisterFixture fx;
        const QString path = EmailFixture::create(fx);
        QVERIFY(fx.dm->OpenDatabase(path));
        // With ReadOnly rights every write through this connection throws: new templates,
        // rewrites, deletions and settings.
        fx.dm->ADOConnection().setRights(ReadOnly);
        Connection &c = fx.dm->ADOConnection();
        QVERIFY_THROWS_EXCEPTION(PctError, SaveTemplate(c, -1, QStringLiteral("N"), 0, QString(), QString()));
        QVERIFY_THROWS_EXCEPTION(PctError, SaveTemplate(c, 10, QStringLiteral("N"), 0, QString(), QString()));
        QVERIFY_THROWS_EXCEPTION(PctError, DeleteTemplate(c, QStringLiteral("To Admin")));
        TPCTSettings changed = fx.dm->Settings();
        changed.DefContractLifeDays = 1;
        changed.EmailReminderSubject = QStringLiteral("changed");
        QVERIFY_THROWS_EXCEPTION(PctError, fx.dm->SaveSettings(changed));
        // The connection is closed and the file is read directly, which proves nothing was written
        // despite the refused attempts.
        fx.dm->CloseDatabase();
        QCOMPARE(
            RegisterFixture::scalar(path, QStringLiteral("SELECT COUNT(*) FROM tblEmailTemplates")).toInt(),
            5);
        QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("SELECT DefContractLifeDays FROM tblSettings"))
                     .toInt(),
                 365);
        QCOMPARE(
            RegisterFixture::scalar(path, QStringLiteral("SELECT Name FROM tblEmailTemplates WHERE ID = 10"))
                .toString(),
            QStringLiteral("To Admin"));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, with no GUI, and runs every private slot in
// order, each data row separately.
QTEST_GUILESS_MAIN(TestEmail)
#include "tst_email.moc"
