/*
 * Qt Test suite for converting SIDs between text and bytes, and for mapping accounts to SIDs and
 * back. UnixIdentity is checked against the host's passwd and group databases, where users map to
 * S-1-22-1-<uid> and groups to S-1-22-2-<gid>. FakeIdentity supplies scripted accounts, group
 * flags and failures, which pin down string handling and error texts without depending on the
 * host. Failures arrive as PctError, and errorOf runs a lambda and yields the text it threw for
 * comparison. Each *_data function feeds rows to the slot of the same name.
 */
#include "ErrorText.h"
#include "FakeIdentity.h"
#include "core/access/Sid.h"
#include "core/access/UnixIdentity.h"

#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The message StringToSID puts in its PctError for any text it cannot parse. DescribeSID passes
// the same text through for input that is not a SID.
const QString InvalidSidText = QStringLiteral("The security ID structure is invalid.");

// A uid the passwd database does not know, so the test does not depend on the host.
quint32 unknownUid()
{
    // Scans downward from 3999999999 through at most 9999 candidates and returns the first uid
    // that getpwuid does not know.
    for (quint32 uid = 3999999999u; uid > 3999990000u; --uid) {
        if (!getpwuid(uid))
            return uid;
    }
    // 0 means every candidate was taken. Callers must treat it as a failure, because uid 0 is root
    // and resolves.
    return 0;
}

} // namespace

class tst_Identity : public QObject
{
    Q_OBJECT

private slots:
    void sidText_data();
    void sidText();
    void binaryLayout();
    void stringToSidSpellings_data();
    void stringToSidSpellings();
    void stringToSidRejects_data();
    void stringToSidRejects();
    void invalidStructure_data();
    void invalidStructure();

    void processSids();
    void fakeProcessSids();

    void lookupRealAccounts();
    void describeSid();
    void accountToSidReal_data();
    void accountToSidReal();
    void bareGroupName();
    void accountStringRules_data();
    void accountStringRules();
    void lookupFailureTexts();
};

// The edge rows check that an authority of 2^32 or more is still printed in decimal.
// Sid::MaxAuthority prints as 281474976710655, sub-authorities print as unsigned, and fifteen
// sub-authorities is still valid (sixteen is rejected further down).
void tst_Identity::sidText_data()
{
    QTest::addColumn<quint64>("authority");
    QTest::addColumn<QList<quint32>>("subs");
    QTest::addColumn<QString>("text");

    QTest::newRow("builtin admins") << quint64(5) << QList<quint32>{32, 544}
                                    << QStringLiteral("S-1-5-32-544");
    QTest::newRow("no sub-authorities") << quint64(5) << QList<quint32>{} << QStringLiteral("S-1-5");
    QTest::newRow("zeros") << quint64(0) << QList<quint32>{0} << QStringLiteral("S-1-0-0");
    QTest::newRow("authority 2^32 in decimal")
        << (quint64(1) << 32) << QList<quint32>{1} << QStringLiteral("S-1-4294967296-1");
    QTest::newRow("largest authority")
        << Sid::MaxAuthority << QList<quint32>{} << QStringLiteral("S-1-281474976710655");
    QTest::newRow("unsigned sub-authority")
        << quint64(22) << QList<quint32>{1, 4294967295u} << QStringLiteral("S-1-22-1-4294967295");
    QTest::newRow("fifteen sub-authorities")
        << quint64(21) << QList<quint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2147483648u}
        << QStringLiteral("S-1-21-1-2-3-4-5-6-7-8-9-10-11-12-13-14-2147483648");
}

// A round trip: build the Sid, format it, parse the text back, then compare the authority, the
// sub-authority list and the whole Sid.
void tst_Identity::sidText()
{
    QFETCH(quint64, authority);
    QFETCH(QList<quint32>, subs);
    QFETCH(QString, text);

    const Sid sid(authority, subs);
    QVERIFY(sid.isValid());
    QCOMPARE(SIDToString(sid), text);

    const Sid parsed = StringToSID(text);
    QCOMPARE(parsed.identifierAuthority(), authority);
    QCOMPARE(parsed.subAuthorities(), subs);
    QVERIFY(parsed == sid);
}

// Pins the exact byte images of two parsed SIDs, so any change to the binary encoding shows up
// here.
void tst_Identity::binaryLayout()
{
    QCOMPARE(StringToSID(QStringLiteral("S-1-5-32-544")).bytes(),
             QByteArray::fromHex("01020000000000052000000020020000"));
    QCOMPARE(StringToSID(QStringLiteral("S-1-4294967551")).bytes(), QByteArray::fromHex("01000001000000ff"));

    // A caller's buffer may run past the structure; only the counted part is the SID.
    const Sid padded = Sid::fromBytes(QByteArray::fromHex("010100000000001601000000deadbeef"));
    QCOMPARE(SIDToString(padded), QStringLiteral("S-1-22-1"));
}

// Accepted spellings: a lower-case s, and a hex authority with a 0x or 0X prefix and exactly
// twelve hex digits. Output is always canonical: upper-case S and a decimal authority, e.g.
// 0X0001000000FF = 2^32 + 255 = 4294967551.
void tst_Identity::stringToSidSpellings_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");

    QTest::newRow("lower-case s") << QStringLiteral("s-1-5-32-544") << QStringLiteral("S-1-5-32-544");
    QTest::newRow("hex authority") << QStringLiteral("S-1-0x000000000005-18") << QStringLiteral("S-1-5-18");
    QTest::newRow("hex authority, upper X and digits")
        << QStringLiteral("S-1-0X0001000000FF-7") << QStringLiteral("S-1-4294967551-7");
}

void tst_Identity::stringToSidSpellings()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QCOMPARE(SIDToString(StringToSID(input)), text);
}

// Whitespace is not trimmed, and digits must be ASCII. Sub-authorities overflow at 2^32 and the
// authority at 2^48. A hex authority needs exactly twelve digits, and sixteen sub-authorities is
// one too many.
void tst_Identity::stringToSidRejects_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("empty") << QString();
    QTest::newRow("not a SID") << QStringLiteral("Administrator");
    QTest::newRow("prefix only") << QStringLiteral("S-1");
    QTest::newRow("revision 2") << QStringLiteral("S-2-5-32");
    QTest::newRow("other letter") << QStringLiteral("X-1-5-32");
    QTest::newRow("trailing dash") << QStringLiteral("S-1-5-32-");
    QTest::newRow("empty part") << QStringLiteral("S-1-5--32");
    QTest::newRow("blank before") << QStringLiteral(" S-1-5-32");
    QTest::newRow("blank after") << QStringLiteral("S-1-5-32 ");
    QTest::newRow("sign") << QStringLiteral("S-1-5-+32");
    QTest::newRow("letter in number") << QStringLiteral("S-1-5-3a");
    QTest::newRow("non-ASCII digit") << QStringLiteral("S-1-5-\u0663");
    QTest::newRow("sub-authority 2^32") << QStringLiteral("S-1-5-4294967296");
    QTest::newRow("huge sub-authority") << QStringLiteral("S-1-5-99999999999999999999999");
    QTest::newRow("authority 2^48") << QStringLiteral("S-1-281474976710656");
    QTest::newRow("short hex authority") << QStringLiteral("S-1-0x5-32");
    QTest::newRow("long hex authority") << QStringLiteral("S-1-0x0000000000005-32");
    QTest::newRow("bad hex digit") << QStringLiteral("S-1-0x00000000000G-32");
    QTest::newRow("sixteen sub-authorities")
        << QStringLiteral("S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16");
}

// QFAIL fires only when parsing returns normally. The catch accepts only PctError with the
// invalid-SID text and the OS error type, and any other exception escapes and fails the row.
void tst_Identity::stringToSidRejects()
{
    QFETCH(QString, input);
    try {
        StringToSID(input);
        QFAIL("accepted");
    } catch (const PctError &e) {
        QCOMPARE(e.message(), InvalidSidText);
        QCOMPARE(e.typeName(), ErrorType::os());
    }
}

// Structures that isValid must refuse: an empty Sid, bytes shorter than the header, a revision
// other than 1, a count claiming more sub-authorities than the bytes hold, and sixteen
// sub-authorities built directly rather than parsed.
void tst_Identity::invalidStructure_data()
{
    QTest::addColumn<Sid>("sid");

    QTest::newRow("empty") << Sid();
    QTest::newRow("header cut short") << Sid::fromBytes(QByteArray::fromHex("01000000"));
    QTest::newRow("revision 2") << Sid::fromBytes(QByteArray::fromHex("0200000000000005"));
    QTest::newRow("count beyond the bytes")
        << Sid::fromBytes(QByteArray::fromHex("010200000000000520000000"));
    QTest::newRow("sixteen sub-authorities") << Sid(5, QList<quint32>(16, 1));
}

// Formatting an invalid structure gives a different message from parsing bad text.
void tst_Identity::invalidStructure()
{
    QFETCH(Sid, sid);
    QVERIFY(!sid.isValid());
    QCOMPARE(errorOf([&] { SIDToString(sid); }), QStringLiteral("SID is not valid"));
}

// The real process list starts with the effective gid, continues with the supplementary groups in
// getgroups order, and ends with the user SID.
void tst_Identity::processSids()
{
    const UnixIdentity identity;
    const QStringList all = identity.GetProcessSIDs(false);
    const QString user = QStringLiteral("S-1-22-1-%1").arg(getuid());

    // Every Unix group is in force, so the flag changes nothing.
    QCOMPARE(identity.GetProcessSIDs(true), all);
    QCOMPARE(all.last(), user);
    QCOMPARE(identity.CurrentUserSID(), user);
    QCOMPARE(all.first(), QStringLiteral("S-1-22-2-%1").arg(getegid()));

    QStringList expectedGroups{all.first()};
    // The first call with size 0 only returns the count, and the second fills the buffer.
    const int count = getgroups(0, nullptr);
    QList<gid_t> groups(count);
    getgroups(count, groups.data());
    for (gid_t gid : groups) {
        const QString sid = QStringLiteral("S-1-22-2-%1").arg(gid);
        // The effective gid may also be in the supplementary list, so duplicates are dropped to
        // match the identity's output.
        if (!expectedGroups.contains(sid))
            expectedGroups.append(sid);
    }
    // Compares everything except the final user SID.
    QCOMPARE(all.mid(0, all.size() - 1), expectedGroups);
}

// FakeIdentity takes a user SID plus (group, flag) pairs. With false, every group comes back in
// the given order; with true, groups whose flag is false are dropped. The user SID comes last in
// both cases.
void tst_Identity::fakeProcessSids()
{
    FakeIdentity identity(QStringLiteral("S-1-5-21-7-1001"), {{QStringLiteral("S-1-1-0"), true},
                                                              {QStringLiteral("S-1-5-32-544"), false},
                                                              {QStringLiteral("S-1-5-11"), true}});
    QCOMPARE(identity.GetProcessSIDs(false),
             QStringList({QStringLiteral("S-1-1-0"), QStringLiteral("S-1-5-32-544"),
                          QStringLiteral("S-1-5-11"), QStringLiteral("S-1-5-21-7-1001")}));
    QCOMPARE(identity.GetProcessSIDs(true),
             QStringList(
                 {QStringLiteral("S-1-1-0"), QStringLiteral("S-1-5-11"), QStringLiteral("S-1-5-21-7-1001")}));
    QCOMPARE(identity.CurrentUserSID(), QStringLiteral("S-1-5-21-7-1001"));

    // Once failProcessSids is set, CurrentUserSID reports the configured text unchanged.
    identity.failProcessSids(QStringLiteral("GetProcessSIDs : OpenProcessToken Error : Access is denied."));
    QCOMPARE(errorOf([&] { identity.CurrentUserSID(); }),
             QStringLiteral("GetProcessSIDs : OpenProcessToken Error : Access is denied."));
}

void tst_Identity::lookupRealAccounts()
{
    const UnixIdentity identity;
    // uid 0 and gid 0 come back with the names from the host databases and the domains "Unix User"
    // and "Unix Group".
    const AccountName root = identity.LookupSIDAccount(UnixIdentity::userSid(0));
    QCOMPARE(root.name, QString::fromLocal8Bit(getpwuid(0)->pw_name));
    QCOMPARE(root.domain, QStringLiteral("Unix User"));

    const AccountName rootGroup = identity.LookupSIDAccount(UnixIdentity::groupSid(0));
    QCOMPARE(rootGroup.name, QString::fromLocal8Bit(getgrgid(0)->gr_name));
    QCOMPARE(rootGroup.domain, QStringLiteral("Unix Group"));

    const AccountName me = identity.LookupSIDAccount(StringToSID(identity.CurrentUserSID()));
    // The name is only compared when the host has a passwd entry for the current uid.
    if (const passwd *pw = getpwuid(getuid()))
        QCOMPARE(me.name, QString::fromLocal8Bit(pw->pw_name));

    const QString noMapping =
        QStringLiteral("LookupAccountSid Failed : Error(1332) :No mapping between account "
                       "names and security IDs was done.");
    // A uid with no passwd entry yields the no-mapping text, not an empty name. The check for 0
    // guards the case where unknownUid found nothing.
    const quint32 unknown = unknownUid();
    QVERIFY(unknown != 0);
    QCOMPARE(errorOf([&] { identity.LookupSIDAccount(UnixIdentity::userSid(unknown)); }), noMapping);
    // Outside the Unix mapping, or the right numbers in the wrong shape.
    for (const char *text : {"S-1-5-32-544", "S-1-22-3-0", "S-1-22-1", "S-1-22-1-0-0", "S-1-21-1-0"})
        QCOMPARE(errorOf([&] { identity.LookupSIDAccount(StringToSID(QLatin1String(text))); }), noMapping);
}

// DescribeSID trims blanks, tabs and CR/LF before parsing. On a no-mapping failure it returns the
// trimmed input (case kept) as the name with an empty domain. Text that is not a SID still throws
// the parse error.
void tst_Identity::describeSid()
{
    const UnixIdentity identity;
    const QString rootName = QString::fromLocal8Bit(getpwuid(0)->pw_name);

    AccountName account = identity.DescribeSID(QStringLiteral(" \tS-1-22-1-0\r\n"));
    QCOMPARE(account.name, rootName);
    QCOMPARE(account.domain, QStringLiteral("Unix User"));

    // A deleted account: the text as given (trimmed, case kept), no domain.
    const QString gone = QStringLiteral("s-1-22-1-%1").arg(unknownUid());
    account = identity.DescribeSID(QStringLiteral("  ") + gone + QStringLiteral("\t"));
    QCOMPARE(account.name, gone);
    QCOMPARE(account.domain, QString());

    account = identity.DescribeSID(QStringLiteral("S-1-5-32-544"));
    QCOMPARE(account.name, QStringLiteral("S-1-5-32-544"));
    QCOMPARE(account.domain, QString());

    QCOMPARE(errorOf([&] { identity.DescribeSID(QStringLiteral("Administrators")); }), InvalidSidText);
}

void tst_Identity::accountToSidReal_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("result");

    const QString rootUser = QString::fromLocal8Bit(getpwuid(0)->pw_name);
    const QString rootGroup = QString::fromLocal8Bit(getgrgid(0)->gr_name);
    // This message glues its text after ") : " with a space, while the SID lookups use ") :" with
    // none; both forms are pinned exactly.
    const QString cantResolve = QStringLiteral("LookupAccountName Failed : Error(1332) : Can't resolve SID");

    // A blank domain counts as none, and the domain compares case-insensitively. A backslash in
    // the account overrides the domain argument, but an empty part before the backslash fails. A
    // domain with padding is not trimmed, an embedded NUL stays part of the name, and an empty
    // name fails.
    QTest::newRow("bare user") << rootUser << QString() << QStringLiteral("S-1-22-1-0");
    QTest::newRow("blank domain") << rootUser << QStringLiteral("  ") << QStringLiteral("S-1-22-1-0");
    QTest::newRow("user domain") << rootUser << QStringLiteral("Unix User") << QStringLiteral("S-1-22-1-0");
    QTest::newRow("group domain, any case")
        << rootGroup << QStringLiteral("unix GROUP") << QStringLiteral("S-1-22-2-0");
    QTest::newRow("backslash in the name wins")
        << QStringLiteral("Unix Group\\") + rootGroup << QStringLiteral("Unix User")
        << QStringLiteral("S-1-22-2-0");
    QTest::newRow("foreign domain") << rootUser << QStringLiteral("NT AUTHORITY") << cantResolve;
    QTest::newRow("empty domain part") << QStringLiteral("\\") + rootUser << QString() << cantResolve;
    QTest::newRow("unknown name") << QStringLiteral("pactora-no-such-account") << QString() << cantResolve;
    QTest::newRow("padded domain is not trimmed") << rootUser << QStringLiteral(" Unix User") << cantResolve;
    QTest::newRow("NUL does not cut the name")
        << rootUser + QChar(0) + QStringLiteral("x") << QString() << cantResolve;
    QTest::newRow("empty name") << QString() << QStringLiteral("Unix User") << cantResolve;
}

void tst_Identity::accountToSidReal()
{
    QFETCH(QString, account);
    QFETCH(QString, domain);
    QFETCH(QString, result);

    const UnixIdentity identity;
    QString got;
    // got stays empty when the call throws, so the result column holds either the SID or the error
    // text.
    const QString error = errorOf([&] { got = identity.AccountToSIDString(account, domain); });
    QCOMPARE(got.isEmpty() ? error : got, result);
}

void tst_Identity::bareGroupName()
{
    // A name that only a group carries resolves to the group.
    setgrent();
    QByteArray name;
    gid_t gid = 0;
    while (const group *g = getgrent()) {
        if (!getpwnam(g->gr_name)) {
            name = g->gr_name;
            gid = g->gr_gid;
            break;
        }
    }
    endgrent();
    // Without such a group the bare-name case cannot be told apart from a user lookup.
    if (name.isEmpty())
        QSKIP("every group here shares its name with a user");

    const UnixIdentity identity;
    // A bare name falls through to groups, but the "Unix User" domain limits the search to users,
    // so the same name then fails.
    QCOMPARE(identity.AccountToSIDString(QString::fromLocal8Bit(name), QString()),
             QStringLiteral("S-1-22-2-%1").arg(gid));
    QCOMPARE(errorOf([&] {
                 identity.AccountToSIDString(QString::fromLocal8Bit(name), QStringLiteral("Unix User"));
             }),
             QStringLiteral("LookupAccountName Failed : Error(1332) : Can't resolve SID"));
}

void tst_Identity::accountStringRules_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("resolved");

    // resolvedNames records the exact string sent to the name lookup. It is the account alone, or
    // the domain, a backslash and the account with the domain untrimmed. A domain of only blanks
    // and controls is dropped, and an account that already has a backslash is sent as is.
    QTest::newRow("no domain") << QStringLiteral("bob") << QString() << QStringLiteral("bob");
    QTest::newRow("domain put in front, untrimmed")
        << QStringLiteral("bob") << QStringLiteral(" CORP ") << QStringLiteral(" CORP \\bob");
    QTest::newRow("blanks and controls only")
        << QStringLiteral("bob") << QStringLiteral(" \t\r\n") << QStringLiteral("bob");
    QTest::newRow("backslash kept whatever the domain")
        << QStringLiteral("CORP\\bob") << QStringLiteral("OTHER") << QStringLiteral("CORP\\bob");
}

void tst_Identity::accountStringRules()
{
    QFETCH(QString, account);
    QFETCH(QString, domain);
    QFETCH(QString, resolved);

    FakeIdentity identity;
    identity.addAccount(QStringLiteral("S-1-5-21-1-2-3-1104"), QStringLiteral("bob"), QStringLiteral("CORP"));
    // The lookup may throw for some of these strings, and only the recorded string is checked, so
    // the error is swallowed.
    try {
        identity.AccountToSIDString(account, domain);
    } catch (const PctError &) {
    }
    QCOMPARE(identity.resolvedNames(), QStringList{resolved});
}

void tst_Identity::lookupFailureTexts()
{
    FakeIdentity identity;
    identity.addAccount(QStringLiteral("S-1-5-21-1-2-3-1104"), QStringLiteral("bob"), QStringLiteral("CORP"));
    identity.addAccount(QStringLiteral("S-1-5-21-1-2-3-1107"), QStringLiteral(" eve\t"),
                        QStringLiteral(" CORP "));
    identity.addAccount(QStringLiteral("S-1-5-21-1-2-3-1105"), QString(1023, QLatin1Char('a')),
                        QStringLiteral("CORP"));
    identity.addAccount(QStringLiteral("S-1-5-21-1-2-3-1106"), QString(1024, QLatin1Char('a')),
                        QStringLiteral("CORP"));

    // The domain matches regardless of case: "corp" finds the account stored under CORP.
    QCOMPARE(identity.AccountToSIDString(QStringLiteral("bob"), QStringLiteral("corp")),
             QStringLiteral("S-1-5-21-1-2-3-1104"));

    // Results come back trimmed.
    const AccountName eve = identity.DescribeSID(QStringLiteral("S-1-5-21-1-2-3-1107"));
    QCOMPARE(eve.name, QStringLiteral("eve"));
    QCOMPARE(eve.domain, QStringLiteral("CORP"));

    // Names fill a 1024-character buffer with its terminating null.
    QCOMPARE(identity.LookupSIDAccount(StringToSID(QStringLiteral("S-1-5-21-1-2-3-1105"))).name.size(), 1023);
    QCOMPARE(
        errorOf([&] { identity.LookupSIDAccount(StringToSID(QStringLiteral("S-1-5-21-1-2-3-1106"))); }),
        QStringLiteral("LookupAccountSid Failed : Error(122) :The data area passed to a system call is too "
                       "small."));

    // Any other failure quotes the number and the system's text, glued to ") :".
    identity.failLookups(5, QStringLiteral("Access is denied."));
    // failLookups makes each lookup fail with the given code and text. Account and SID lookups
    // quote them, while DescribeSID absorbs the failure and returns the SID text with no domain.
    QCOMPARE(errorOf([&] { identity.AccountToSIDString(QStringLiteral("bob"), QString()); }),
             QStringLiteral("LookupAccountName Failed : Error(5) :Access is denied."));
    QCOMPARE(errorOf([&] { identity.LookupSIDAccount(StringToSID(QStringLiteral("S-1-5-21-1-2-3-1104"))); }),
             QStringLiteral("LookupAccountSid Failed : Error(5) :Access is denied."));
    const AccountName absorbed = identity.DescribeSID(QStringLiteral("S-1-5-21-1-2-3-1104"));
    QCOMPARE(absorbed.name, QStringLiteral("S-1-5-21-1-2-3-1104"));
    QCOMPARE(absorbed.domain, QString());
}

// Runs without a GUI application. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(tst_Identity)
#include "tst_identity.moc"
