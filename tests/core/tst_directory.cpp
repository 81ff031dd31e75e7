// The directories against a real slapd (scripts/ldap_test_server.sh): the
// people of pactora.test and bulk.test, their SIDs of every kind, the account
// look-ups both ways, and what the user reads when the directory fails.
#include "ErrorText.h"
#include "LoopbackPort.h"
#include "ScriptedPrompter.h"
#include "TestDirectoryServer.h"
#include "core/access/LdapDirectory.h"
#include "core/access/MachineDirectory.h"
#include "core/prefs/LdapPreferences.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Most tests ask for this domain; usersInOrder shows the domain argument is matched regardless of
// case.
const QString Domain = QStringLiteral("pactora.test");

// Only uri and base come from the shared test server; tests that need a bind DN or a timeout set
// them on the returned copy.
LdapSettings testSettings()
{
    const auto &s = TestDirectoryServer::server();
    LdapSettings settings;
    settings.uri = s.uri;
    settings.base = s.base;
    return settings;
}

// The failures table expects a query against this port to fail with "Can't contact LDAP server",
// unlike m_silent's port, which yields "Timed out".
quint16 closedPort()
{
    return LoopbackPort(false).port();
}

} // namespace

class tst_Directory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsFromSystemAndPreferences();
    void dnForms_data();
    void dnForms();
    void filterEscaping_data();
    void filterEscaping();
    void domains();
    void usersInOrder();
    void fiveThousandPeople();
    void sidsBothWays_data();
    void sidsBothWays();
    void filterMetacharactersInNames();
    void unresolvableAccounts();
    void failures_data();
    void failures();
    void simpleBindAsksOnce();
    void lookupsWhenUnreachable();

private:
    // As a member it lives as long as the test object, so the port written into the failures rows
    // by failures_data is still held when failures runs.
    LoopbackPort m_silent{true};
};

void tst_Directory::initTestCase()
{
    // The library reads its settings once, at its first use in the process.
    qputenv("LDAPURI", "ldap://127.0.0.1:9");
    qputenv("LDAPBASE", "ou=people,dc=from-env,dc=test");
}

void tst_Directory::settingsFromSystemAndPreferences()
{
    const LdapSettings fromEnv = LdapSettings::fromSystem();
    QCOMPARE(fromEnv.uri, QStringLiteral("ldap://127.0.0.1:9"));
    QCOMPARE(fromEnv.base, QStringLiteral("ou=people,dc=from-env,dc=test"));
    QVERIFY(fromEnv.bindDn.isEmpty());
    // The domain is read from the DC parts of the base: dc=from-env,dc=test gives from-env.test.
    QCOMPARE(LdapDirectory(fromEnv).domain(), QStringLiteral("from-env.test"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Pactora.conf"));
    const LdapPreferences mine{QStringLiteral("ldap://directory.example:389"),
                               QStringLiteral("dc=example,dc=org"),
                               QStringLiteral("uid=me,dc=example,dc=org")};
    mine.save(file);
    // Saving and loading must round-trip all three fields exactly.
    QCOMPARE(LdapPreferences::load(file), mine);
    // Saved preferences override the environment's URI and bind DN, and the domain follows their
    // base: dc=example,dc=org gives example.org.
    const auto machine = MachineDirectory::fromSystem(LdapPreferences::load(file));
    QVERIFY(machine->ldap());
    QCOMPARE(machine->ldap()->settings().uri, mine.uri);
    QCOMPARE(machine->ldap()->settings().bindDn, mine.bindDn);
    QCOMPARE(machine->CurrentDomainName(), QStringLiteral("example.org"));

    // Cleared preferences leave the library's settings in force.
    LdapPreferences{}.save(file);
    // Cleared preferences fall back to the environment, so the domain is again from-env.test.
    QCOMPARE(MachineDirectory::fromSystem(LdapPreferences::load(file))->CurrentDomainName(),
             QStringLiteral("from-env.test"));
}

void tst_Directory::dnForms_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("dn");
    QTest::newRow("two parts") << "pactora.test"
                               << "DC=pactora,DC=test";
    QTest::newRow("one part") << "local"
                              << "DC=local";
    // Dots split labels before escaping, so "a,ou=x.b+c" gives the labels "a,ou=x" and "b+c",
    // whose comma, equals and plus are backslash-escaped inside their DC values.
    QTest::newRow("DN characters stay values") << "a,ou=x.b+c"
                                               << "DC=a\\,ou\\=x,DC=b\\+c";
}

void tst_Directory::dnForms()
{
    QFETCH(QString, domain);
    QFETCH(QString, dn);
    QCOMPARE(DomainToDN(domain), dn);
    QCOMPARE(DNToDomain(dn), domain);
    // DNToDomain reads only the DC parts, so a leading uid and ou leave the domain unchanged.
    QCOMPARE(DNToDomain(QStringLiteral("uid=x,ou=people,") + dn), domain);
}

void tst_Directory::filterEscaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Alice Archer"
                           << "Alice Archer";
    // Filter metacharacters become a backslash and two hex digits: * is 2a, the parentheses 28 and
    // 29, the backslash 5c and NUL 00.
    QTest::newRow("star") << "Star*Name"
                          << "Star\\2aName";
    QTest::newRow("parentheses") << "Paren (Test)"
                                 << "Paren \\28Test\\29";
    QTest::newRow("backslash") << "Back\\Slash"
                               << "Back\\5cSlash";
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << "a\\00b";
    // Quotes and non-ASCII letters pass through unchanged.
    QTest::newRow("quotes and non-ASCII stay") << "O'Brien \"Zoë\""
                                               << "O'Brien \"Zoë\"";
}

void tst_Directory::filterEscaping()
{
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeFilterValue(value), escaped);
}

void tst_Directory::domains()
{
    MachineDirectory withLdap(std::make_unique<LdapDirectory>(testSettings()));
    // The LDAP domain is listed first, followed by the local "Unix User" entry.
    QCOMPARE(withLdap.ListDomainTrees(), QStringList({Domain, QStringLiteral("Unix User")}));
    QCOMPARE(withLdap.CurrentDomainName(), Domain);

    // A base without DC parts names no domain: the local accounts alone.
    LdapSettings noDomain = testSettings();
    noDomain.base = QStringLiteral("o=Pactora");
    MachineDirectory localOnly(std::make_unique<LdapDirectory>(noDomain));
    // A base without DC parts leaves ldap() null, so only local accounts are offered.
    QVERIFY(!localOnly.ldap());
    QCOMPARE(localOnly.ListDomainTrees(), QStringList{QStringLiteral("Unix User")});
    QCOMPARE(localOnly.CurrentDomainName(), QStringLiteral("Unix User"));
    // The local domain name matches regardless of case and yields the same list as LocalDirectory.
    QCOMPARE(localOnly.QueryDirectoryNames(QStringLiteral("unix user")),
             LocalDirectory().QueryDirectoryNames(QStringLiteral("Unix User")));
    // errorOf returns the error text the call produces; asking for a domain no directory serves
    // gives this message.
    QCOMPARE(errorOf([&] { localOnly.QueryDirectoryNames(Domain); }),
             QStringLiteral("No directory serves the domain \"pactora.test\"."));
}

void tst_Directory::usersInOrder()
{
    // People only (no group, no service account), named by name, else cn; in name order.
    const QStringList expected{
        QStringLiteral("Alice Archer"),  QStringLiteral("Back\\Slash"),   QStringLiteral("Bob Baker"),
        QStringLiteral("Carol Clark"),   QStringLiteral("Dave Dunn"),     QStringLiteral("Erin Evans"),
        QStringLiteral("Frank Fischer"), QStringLiteral("Nobody Sid"),    QStringLiteral("O'Brien \"Ob\""),
        QStringLiteral("Paren (Test)"),  QStringLiteral("Star Big Name"), QStringLiteral("Star*Name"),
        QStringLiteral("Zoë Ångström")};
    MachineDirectory directory(std::make_unique<LdapDirectory>(testSettings()));
    QCOMPARE(directory.QueryDirectoryNames(Domain), expected);
    // The domain match ignores case.
    QCOMPARE(directory.QueryDirectoryNames(QStringLiteral("PACTORA.TEST")), expected);
    QCOMPARE(directory.QueryDirectoryNames(QStringLiteral("Unix User")),
             LocalDirectory().QueryDirectoryNames(QStringLiteral("Unix User")));
}

void tst_Directory::fiveThousandPeople()
{
    // More than one page of Active Directory's size, and more than slapd's default limit.
    LdapDirectory directory(testSettings());
    // bulk.test holds 5000 people; the zero-padded numbers make text order match numeric order, so
    // the list must run from User 0001 to User 5000.
    const QStringList names = directory.QueryDirectoryNames(QStringLiteral("bulk.test"));
    QCOMPARE(names.size(), 5000);
    QCOMPARE(names.first(), QStringLiteral("User 0001"));
    QCOMPARE(names.last(), QStringLiteral("User 5000"));
    QVERIFY(std::is_sorted(names.begin(), names.end()));
}

void tst_Directory::sidsBothWays_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("sid");
    QTest::addColumn<QString>("listedName");
    // The trailing dash lets each row append its relative identifier.
    const QString domainSid = QStringLiteral("S-1-5-21-1111111111-2222222222-3333333333-");
    QTest::newRow("posixAccount") << "Alice Archer"
                                  << "S-1-22-1-20001"
                                  << "Alice Archer";
    QTest::newRow("posixAccount without inetOrgPerson") << "Carol Clark"
                                                        << "S-1-22-1-20003"
                                                        << "Carol Clark";
    // Dave Dunn's SID comes from sambaSID rather than from his uidNumber.
    QTest::newRow("sambaSID over uidNumber") << "Dave Dunn" << domainSid + "1104"
                                             << "Dave Dunn";
    // The lookup ignores case, while DescribeSID returns the name as listed.
    QTest::newRow("sambaSID") << "erin evans" << domainSid + "1105"
                              << "Erin Evans";
    QTest::newRow("objectSid") << "Frank Fischer" << domainSid + "1106"
                               << "Frank Fischer";
    // A login name resolves to the same SID as the display name, but the reverse lookup returns
    // the display name.
    QTest::newRow("uid as login name") << "alice"
                                       << "S-1-22-1-20001"
                                       << "Alice Archer";
    QTest::newRow("sAMAccountName") << "frank" << domainSid + "1106"
                                    << "Frank Fischer";
    QTest::newRow("non-ASCII") << "Zoë Ångström"
                               << "S-1-22-1-20007"
                               << "Zoë Ångström";
    QTest::newRow("quotes") << "O'Brien \"Ob\""
                            << "S-1-22-1-20008"
                            << "O'Brien \"Ob\"";
    QTest::newRow("star is no pattern") << "Star*Name"
                                        << "S-1-22-1-20009"
                                        << "Star*Name";
    QTest::newRow("parentheses") << "Paren (Test)"
                                 << "S-1-22-1-20010"
                                 << "Paren (Test)";
}

void tst_Directory::sidsBothWays()
{
    QFETCH(QString, account);
    QFETCH(QString, sid);
    QFETCH(QString, listedName);
    MachineDirectory directory(std::make_unique<LdapDirectory>(testSettings()));
    DirectoryIdentity identity(directory);
    // The same SID must come from the name with a separate domain and from a DOMAIN\name string
    // with an empty domain, even when DOMAIN is in capitals.
    QCOMPARE(identity.AccountToSIDString(account, Domain), sid);
    QCOMPARE(identity.AccountToSIDString(QStringLiteral("PACTORA.TEST\\") + account, QString()), sid);
    const AccountName described = identity.DescribeSID(sid);
    QCOMPARE(described.name, listedName);
    // The reverse lookup reports the domain in Domain's form.
    QCOMPARE(described.domain, Domain);
}

void tst_Directory::filterMetacharactersInNames()
{
    MachineDirectory directory(std::make_unique<LdapDirectory>(testSettings()));
    DirectoryIdentity identity(directory);
    Sid sid;
    // The raw look-up takes the whole name after the first backslash.
    QVERIFY(directory.lookupName(QStringLiteral("pactora.test\\Back\\Slash"), sid).ok());
    QCOMPARE(SIDToString(sid), QStringLiteral("S-1-22-1-20011"));
    // A picked name holding a backslash is an account string of its own, as always.
    QCOMPARE(errorOf([&] { identity.AccountToSIDString(QStringLiteral("Back\\Slash"), Domain); }),
             QStringLiteral("LookupAccountName Failed : Error(1332) : Can't resolve SID"));
    // Patterns match nothing more than their own text.
    for (const QString &pattern : {QStringLiteral("*"), QStringLiteral("Star*"), QStringLiteral("*)(uid=*"),
                                   QStringLiteral("Alice Archer)(|(uid=*"), QStringLiteral("\\2a")})
        QCOMPARE(directory.lookupName(Domain + QLatin1Char('\\') + pattern, sid).error,
                 LookupStatus::NoMappingError);
}

void tst_Directory::unresolvableAccounts()
{
    MachineDirectory directory(std::make_unique<LdapDirectory>(testSettings()));
    DirectoryIdentity identity(directory);
    const QString cantResolve = QStringLiteral("LookupAccountName Failed : Error(1332) : Can't resolve SID");
    // Listed, but the entry has no SID of any kind.
    QCOMPARE(errorOf([&] { identity.AccountToSIDString(QStringLiteral("Nobody Sid"), Domain); }),
             cantResolve);
    QCOMPARE(errorOf([&] { identity.AccountToSIDString(QStringLiteral("No Such Person"), Domain); }),
             cantResolve);
    // A domain the server does not hold, and entries that are not people.
    QCOMPARE(errorOf([&] {
                 identity.AccountToSIDString(QStringLiteral("alice"), QStringLiteral("nowhere.test"));
             }),
             cantResolve);
    // binder and staff exist in the directory, but as entries that are not people, so they do not
    // resolve.
    QCOMPARE(errorOf([&] { identity.AccountToSIDString(QStringLiteral("binder"), Domain); }), cantResolve);
    QCOMPARE(errorOf([&] { identity.AccountToSIDString(QStringLiteral("staff"), Domain); }), cantResolve);

    // SIDs nobody has, or that the entry's own SID overrides, come back as text.
    for (const QString &sid : {QStringLiteral("S-1-5-21-1111111111-2222222222-3333333333-9999"),
                               QStringLiteral("S-1-22-1-20004"), QStringLiteral("S-1-22-1-3999999999")}) {
        const AccountName described = identity.DescribeSID(sid);
        QCOMPARE(described.name, sid);
        QCOMPARE(described.domain, QString());
    }
    // The local accounts answer as before.
    QCOMPARE(identity.DescribeSID(QStringLiteral("S-1-22-1-0")).domain, QStringLiteral("Unix User"));
    // Local accounts still resolve while LDAP lookups fail.
    QCOMPARE(identity.AccountToSIDString(QStringLiteral("root"), QString()), QStringLiteral("S-1-22-1-0"));
}

void tst_Directory::failures_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("bindDn");
    // An empty password queues no answer; "-" queues std::nullopt, so the prompter declines.
    QTest::addColumn<QString>("password"); // "-" declines
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("error");
    const auto &s = TestDirectoryServer::server();
    QTest::newRow("unreachable") << QStringLiteral("ldap://127.0.0.1:%1").arg(closedPort()) << QString()
                                 << QString() << Domain << "Can't contact LDAP server";
    // Nothing is served under nowhere.test's DN, so the server answers "No such object".
    QTest::newRow("wrong base") << s.uri << QString() << QString() << "nowhere.test"
                                << "No such object";
    QTest::newRow("refused bind") << s.uri << s.bindDn << "wrong" << Domain << "Invalid credentials";
    QTest::newRow("password declined") << s.uri << s.bindDn << "-" << Domain
                                       << QStringLiteral("No password was given for \"%1\".").arg(s.bindDn);
    QTest::newRow("no answer in time") << QStringLiteral("ldap://127.0.0.1:%1").arg(m_silent.port())
                                       << QString() << QString() << Domain << "Timed out";
}

void tst_Directory::failures()
{
    QFETCH(QString, uri);
    QFETCH(QString, bindDn);
    QFETCH(QString, password);
    QFETCH(QString, domain);
    QFETCH(QString, error);
    LdapSettings settings = testSettings();
    settings.uri = uri;
    settings.bindDn = bindDn;
    // 1500 ms bounds the wait on the silent port in the "no answer in time" row.
    settings.timeoutMs = 1500;
    ScriptedPrompter prompter;
    if (!password.isEmpty())
        prompter.passwords.append(password == QLatin1String("-") ? std::nullopt
                                                                 : std::optional<QString>(password));
    LdapDirectory directory(settings, &prompter);

    // The failure message quotes the search as uri/DN?attributes?sub?filter, built here from the
    // same parts.
    const QString search = uri + QLatin1Char('/') + DomainToDN(domain) + QStringLiteral("?name,cn,uid?sub?") +
                           LdapDirectory::personFilter();
    QCOMPARE(errorOf([&] { directory.QueryDirectoryNames(domain); }),
             QStringLiteral("The following ADO ADSI query failed \"") + search +
                 QStringLiteral("\r\n\" Returned Error : \"") + error + QLatin1Char('"'));
    // When a password was queued, it must have been used, which shows the bind asked for it.
    QVERIFY(prompter.passwords.isEmpty());
}

void tst_Directory::simpleBindAsksOnce()
{
    const auto &s = TestDirectoryServer::server();
    LdapSettings settings = testSettings();
    settings.bindDn = s.bindDn;
    ScriptedPrompter prompter;
    // The first answer is refused; the second is the server's real bind password.
    prompter.passwords = {QStringLiteral("wrong"), s.bindPassword};
    LdapDirectory directory(settings, &prompter);

    QVERIFY(errorOf([&] {
                directory.QueryDirectoryNames(Domain);
            }).endsWith(QStringLiteral("\"Invalid credentials\"")));
    // A refused password is forgotten and asked for again; a good one is kept for the session.
    QCOMPARE(directory.QueryDirectoryNames(Domain).size(), 13);
    QCOMPARE(directory.QueryDirectoryNames(QStringLiteral("bulk.test")).size(), 5000);
    Sid sid;
    QVERIFY(directory.lookupName(QStringLiteral("pactora.test\\bob"), sid).ok());
    // The later query and lookupName reuse the accepted password, so there are only two prompts.
    QCOMPARE(prompter.passwordPrompts.size(), 2);
    // The prompt names the bind DN it wants a password for.
    QVERIFY(prompter.passwordPrompts.first().contains(s.bindDn));
}

void tst_Directory::lookupsWhenUnreachable()
{
    LdapSettings settings = testSettings();
    settings.uri = QStringLiteral("ldap://127.0.0.1:%1").arg(closedPort());
    MachineDirectory directory(std::make_unique<LdapDirectory>(settings));
    DirectoryIdentity identity(directory);
    // The page still shows the row, by its SID; picking fails with the library's words.
    const QString sid = QStringLiteral("S-1-5-21-1111111111-2222222222-3333333333-1104");
    // Without a server, DescribeSID falls back to the SID text rather than failing, so the row can
    // still be shown.
    QCOMPARE(identity.DescribeSID(sid).name, sid);
    // Picking a name reports the library's "Can't contact LDAP server" text inside the
    // lookup-failure message.
    QCOMPARE(errorOf([&] { identity.AccountToSIDString(QStringLiteral("Dave Dunn"), Domain); }),
             QStringLiteral("LookupAccountName Failed : Error(-1) :Can't contact LDAP server"));
    // Local accounts do not wait for the directory.
    QCOMPARE(identity.AccountToSIDString(QStringLiteral("root"), QStringLiteral("Unix User")),
             QStringLiteral("S-1-22-1-0"));
}

QTEST_GUILESS_MAIN(tst_Directory)
#include "tst_directory.moc"
