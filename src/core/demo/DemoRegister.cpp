/*
 * Fills an open register with a sample data set: administrators, parties, e-mail templates, then
 * contracts with their party links and linked files, all written inside one transaction. Every
 * random choice comes from one DemoRandom built from options.seed, and dates are counted from
 * options.today when it is valid. Each table gets an Inserter, a prepared statement that is reused
 * for every row. Administrators and parties are written first, with explicit IDs 1..count, because
 * each contract refers to them by those IDs. After all rows are written, the server key sequences
 * are moved past the written keys, and only then is the transaction committed.
 */
#include "core/demo/DemoRegister.h"

#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <vector>

quint64 DemoRandom::next()
{
    // The state advances by a fixed increment on each call; the xor-shift and multiply rounds then
    // mix it into the returned value, so the sequence depends only on the starting state.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes the top 64 bits of the 128-bit product next() * n, which gives a value from 0 to n-1 for n
// > 0; for example, next() = 2^63 with n = 10 gives 5. Every caller in this file passes a positive
// count.
int DemoRandom::below(int n)
{
    // Multiply-shift: no modulo bias worth speaking of, and integer-exact.
    return int((unsigned __int128)next() * quint64(n) >> 64);
}

namespace {

// Each name has two spellings: the accented text that is shown, and an ASCII form used to build
// mailboxes.
struct Name
{
    const char *shown; // UTF-8
    const char *ascii; // for e-mail addresses
};

// The name tables are picked from by index through count(), so entries can be added or removed
// without changing any other code.
constexpr Name firstNames[] = {
    {"Anna", "anna"},       {"Björn", "bjorn"},   {"Chloé", "chloe"},       {"David", "david"},
    {"Elif", "elif"},       {"Fatima", "fatima"}, {"Grzegorz", "grzegorz"}, {"Hannah", "hannah"},
    {"Ivan", "ivan"},       {"José", "jose"},     {"Kenji", "kenji"},       {"Lena", "lena"},
    {"Mateo", "mateo"},     {"Nadia", "nadia"},   {"Oliver", "oliver"},     {"Priya", "priya"},
    {"Quentin", "quentin"}, {"Rosa", "rosa"},     {"Søren", "soren"},       {"Tomás", "tomas"},
    {"Ursula", "ursula"},   {"Viktor", "viktor"}, {"Wei", "wei"},           {"Xavier", "xavier"},
    {"Yasmin", "yasmin"},   {"Zoë", "zoe"},       {"Margaret", "margaret"}, {"Samuel", "samuel"},
};

constexpr Name lastNames[] = {
    {"Andersen", "andersen"}, {"Brown", "brown"},           {"Costa", "costa"},       {"Dubois", "dubois"},
    {"Eriksson", "eriksson"}, {"Fischer", "fischer"},       {"García", "garcia"},     {"Hughes", "hughes"},
    {"Ivanova", "ivanova"},   {"Jensen", "jensen"},         {"Kowalski", "kowalski"}, {"López", "lopez"},
    {"Müller", "mueller"},    {"Nakamura", "nakamura"},     {"O'Brien", "obrien"},    {"Petrov", "petrov"},
    {"Quinn", "quinn"},       {"Rossi", "rossi"},           {"Schmidt", "schmidt"},   {"Tanaka", "tanaka"},
    {"Umarov", "umarov"},     {"Van Dijk", "vandijk"},      {"Wójcik", "wojcik"},     {"Xu", "xu"},
    {"Yilmaz", "yilmaz"},     {"Zimmermann", "zimmermann"},
};

constexpr const char *companyStems[] = {
    "Northwind",  "Blue Harbour",   "Kestrel",     "Silverline",   "Evergreen",   "Redwood",
    "Lakeside",   "Summit",         "Brightwater", "Oakfield",     "Meridian",    "Ironbridge",
    "Copperleaf", "Granite Peak",   "Westbrook",   "Falcon Ridge", "Harbourview", "Stonegate",
    "Clearwater", "Highland",       "Riverside",   "Maple & Sons", "Nordlys",     "Sonnenberg",
    "Île Verte",  "Ålesund Marine", "Kraków Tech", "Sakura",
};

constexpr const char *companySuffixes[] = {"Ltd", "GmbH", "S.A.", "LLC", "Pty Ltd",
                                           "AB",  "B.V.", "Inc.", "plc", "Sp. z o.o."};

constexpr const char *cities[] = {"London",   "Berlin", "Lyon",    "Oslo",    "Madrid",  "Warsaw", "Osaka",
                                  "Toronto",  "Dublin", "Zürich",  "Porto",   "Gdańsk",  "Leeds",  "Aarhus",
                                  "Brisbane", "Austin", "Utrecht", "Bologna", "Tallinn", "Cork"};

constexpr const char *streets[] = {"Harbour Street", "Mill Lane",     "Station Road",  "Königsallee",
                                   "Rue de la Paix", "Church Street", "Market Square", "Park Avenue",
                                   "Calle Mayor",    "Quay Road"};

// Each category has exactly four subjects; the contract loop draws from them with below(4), so
// that 4 must match this array size.
struct CategoryWork
{
    const char *category;
    const char *subjects[4];
};

constexpr CategoryWork categoryWork[] = {
    {"Facilities", {"Office cleaning", "Waste collection", "Window cleaning", "Pest control"}},
    {"IT", {"Cloud hosting", "Managed network", "Backup service", "Helpdesk outsourcing"}},
    {"Software Licences", {"ERP licence", "Antivirus licences", "CAD seats", "Office suite subscription"}},
    {"Telecom", {"Mobile phone plan", "Leased line", "Call centre telephony", "Conference bridge"}},
    {"Leases", {"Warehouse lease", "Office lease", "Photocopier lease", "Parking spaces"}},
    {"Insurance", {"Fleet insurance", "Public liability cover", "Property insurance", "Cyber insurance"}},
    {"Legal", {"Legal retainer", "Trademark watch", "Notary services", "Compliance review"}},
    {"HR", {"Payroll services", "Recruitment services", "Occupational health", "Training programme"}},
    {"Marketing", {"Website hosting", "Trade fair stand", "Printing services", "Media buying"}},
    {"Fleet", {"Vehicle lease", "Fuel cards", "Tyre service", "Van rental"}},
    {"Utilities", {"Electricity supply", "Gas supply", "Water supply", "District heating"}},
    {"Maintenance", {"Elevator maintenance", "Fire alarm inspection", "HVAC service", "Generator service"}},
    {"Security", {"Security guarding", "Alarm monitoring", "Access control service", "CCTV maintenance"}},
    {"Catering", {"Staff canteen", "Coffee machine rental", "Water coolers", "Event catering"}},
};

constexpr const char *contractKinds[] = {"agreement",           "contract", "master agreement",
                                         "framework agreement", "renewal",  "subscription"};

constexpr const char *notes[] = {
    "Auto-renews for twelve months unless cancelled in writing.",
    "Price review every April, capped at CPI + 2%.",
    "Notice period: 90 days before the termination date.",
    "Signed copy kept in the legal cabinet; scan linked.",
    "Supplier asked to renegotiate volumes \"before Q3\".",
    "Includes on-site support, Mon–Fri 08:00–18:00.",
    "Penalty clause 7.2 applies to missed service levels.",
};

constexpr const char *documents[] = {"Signed contract.pdf", "Amendment 1.docx",    "Price list.xlsx",
                                     "Scope of work.odt",   "Invoice 2023-04.pdf", "Correspondence.eml"};

// Gives the element count of a built-in array as a compile-time int, the type below() takes.
template <typename T, size_t N> constexpr int count(const T (&)[N])
{
    return int(N);
}

// The tables hold UTF-8 text such as "Zürich", so they are decoded as UTF-8 rather than Latin-1.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds four digit groups, for example "+44 57 318 2204"; it uses four draws in a fixed order.
QString phone(DemoRandom &rnd)
{
    return QStringLiteral("+%1 %2 %3 %4")
        .arg(rnd.between(30, 49))
        .arg(rnd.between(20, 99))
        .arg(rnd.between(100, 999))
        .arg(rnd.between(1000, 9999));
}

// Gives two lines joined by CRLF: number and street, then postcode and city.
QString address(DemoRandom &rnd)
{
    return QStringLiteral("%1 %2\r\n%3 %4")
        .arg(rnd.between(1, 180))
        .arg(u8(streets[rnd.below(count(streets))]))
        .arg(rnd.between(10000, 99999))
        .arg(u8(cities[rnd.below(count(cities))]));
}

// One prepared statement per table, reused for every row; every execution
// sets all its parameters anew.
class Inserter
{
public:
    // The SQL is set once here; each row only rebinds the parameters.
    Inserter(Connection &connection, const QString &sql) : m_query(connection) { m_query.setSql(sql); }
    // Returns the inserter itself, so a whole row can be bound in one chain that ends with exec().
    Inserter &set(const QString &name, const QVariant &value)
    {
        m_query.setParam(name, value);
        return *this;
    }
    void exec() { m_query.execSql(); }

private:
    Query m_query;
};

// A default QVariant, written as SQL NULL. The ternaries below wrap the other branch in a QVariant
// so that both branches have the same type.
const QVariant null;

} // namespace

DemoSummary FillDemoRegister(Connection &connection, const DemoOptions &options)
{
    // A negative count is rejected before the transaction opens or any row is written.
    if (options.contracts < 0)
        throw PctError(QStringLiteral("The number of contracts cannot be negative."));
    // A fixed options.today makes the dates repeatable; without it every run counts from the
    // current date.
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    DemoRandom rnd(options.seed);
    DemoSummary summary;
    const int n = options.contracts;

    // Every insert below, and the key-sequence step at the end, happen inside this one
    // transaction.
    Transaction transaction(connection);
    // Administrators, with names unique ignoring case as the editor keeps them.
    const int adminCount = std::clamp(n / 500, 8, 200);
    Inserter admins(
        connection,
        QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorAddress, "
                       "AdministratorPhone, AdministratorMobilePhone, AdministratorFAX, "
                       "AdministratorEmail, AdministratorNotes) VALUES (:ID, :AdministratorName, "
                       ":AdministratorAddress, :AdministratorPhone, :AdministratorMobilePhone, "
                       ":AdministratorFAX, :AdministratorEmail, :AdministratorNotes);"));
    // Holds the lower-cased names already used, so uniqueness is checked ignoring case.
    QSet<QString> taken;
    for (int i = 1; i <= adminCount; ++i) {
        const Name &first = firstNames[rnd.below(count(firstNames))];
        const Name &last = lastNames[rnd.below(count(lastNames))];
        QString name = u8(first.shown) + QLatin1Char(' ') + u8(last.shown);
        QString mailbox = QLatin1String(first.ascii) + QLatin1Char('.') + QLatin1String(last.ascii);
        // On a clash a number is added, starting at 2, to both the name and the mailbox, until the
        // name is free. A second "Anna Brown" becomes "Anna Brown (2)", with mailbox anna.brown2.
        for (int k = 2; taken.contains(name.toLower()); ++k) {
            name = u8(first.shown) + QLatin1Char(' ') + u8(last.shown) + QStringLiteral(" (%1)").arg(k);
            mailbox = QLatin1String(first.ascii) + QLatin1Char('.') + QLatin1String(last.ascii) +
                      QString::number(k);
        }
        taken.insert(name.toLower());
        admins.set(QStringLiteral("ID"), i)
            .set(QStringLiteral("AdministratorName"), name)
            .set(QStringLiteral("AdministratorAddress"), address(rnd))
            .set(QStringLiteral("AdministratorPhone"), phone(rnd))
            .set(QStringLiteral("AdministratorMobilePhone"), rnd.percent(70) ? QVariant(phone(rnd)) : null)
            .set(QStringLiteral("AdministratorFAX"), rnd.percent(30) ? QVariant(phone(rnd)) : null)
            .set(QStringLiteral("AdministratorEmail"), mailbox + QStringLiteral("@pactora-demo.example"))
            .set(QStringLiteral("AdministratorNotes"),
                 rnd.percent(20) ? QVariant(u8(notes[rnd.below(count(notes))])) : null)
            .exec();
    }
    summary.administrators = adminCount;

    // Parties: names made unique by construction; display 1, 2 or 3.
    if (options.parties == 0)
        throw PctError(QStringLiteral("A sample register needs at least one party."));
    // An explicit positive count wins; a negative one falls back to the default, which is 200 for
    // n = 10000 and never below 24 or above 2000.
    const int partyCount = options.parties > 0 ? options.parties : std::clamp(n / 50, 24, 2000);
    Inserter parties(
        connection, QStringLiteral("INSERT INTO tblPartys (ID, PartyName, PartyContactName, PartyAddress, "
                                   "PartyPhone, PartyMobilePhone, PartyFAX, PartyEmail, PartyNotes, "
                                   "PartyDisplay) VALUES (:ID, :PartyName, :PartyContactName, :PartyAddress, "
                                   ":PartyPhone, :PartyMobilePhone, :PartyFAX, :PartyEmail, :PartyNotes, "
                                   ":PartyDisplay);"));
    std::vector<int> localChoices, otherChoices;
    // This and partyNames are indexed by party ID, so slot 0 is never used.
    std::vector<bool> offeredAsOther(size_t(partyCount) + 1, false);
    std::vector<QString> partyNames(size_t(partyCount) + 1);
    for (int i = 1; i <= partyCount; ++i) {
        const int k = i - 1;
        const int stems = count(companyStems), suffixes = count(companySuffixes);
        // Every stem with every suffix before any city is added.
        QString name =
            u8(companyStems[k % stems]) + QLatin1Char(' ') + u8(companySuffixes[(k + k / stems) % suffixes]);
        // From k = 280 a city is added, with index k / 280 % 20. The first city round therefore
        // uses index 1 (Berlin), and index 0 only appears when k reaches 5600.
        if (k >= stems * suffixes)
            name += QLatin1Char(' ') + u8(cities[k / (stems * suffixes) % count(cities)]);
        // From k = 5880, where every pairing with no city or with one of the 20 cities is used up,
        // the index k itself is added, so the names stay distinct at any count.
        if (k >= stems * suffixes * (count(cities) + 1))
            name += QStringLiteral(" %1").arg(k);
        partyNames[size_t(i)] = name;
        const int roll = rnd.below(10);
        // Rolls 0–3 give display 3 (40%), 4–6 give 1 (30%), 7–9 give 2 (30%). Display 3 puts the
        // party in both lists below, 1 only in the local list, and 2 only in the other list.
        const int display = roll < 4 ? 3 : roll < 7 ? 1 : 2;
        if (display != 2)
            localChoices.push_back(i);
        if (display != 1) {
            otherChoices.push_back(i);
            offeredAsOther[size_t(i)] = true;
        }
        const Name &contact = firstNames[rnd.below(count(firstNames))];
        const Name &contactLast = lastNames[rnd.below(count(lastNames))];
        parties.set(QStringLiteral("ID"), i)
            .set(QStringLiteral("PartyName"), name)
            .set(QStringLiteral("PartyContactName"),
                 u8(contact.shown) + QLatin1Char(' ') + u8(contactLast.shown))
            .set(QStringLiteral("PartyAddress"), address(rnd))
            .set(QStringLiteral("PartyPhone"), phone(rnd))
            .set(QStringLiteral("PartyMobilePhone"), rnd.percent(50) ? QVariant(phone(rnd)) : null)
            .set(QStringLiteral("PartyFAX"), rnd.percent(25) ? QVariant(phone(rnd)) : null)
            .set(QStringLiteral("PartyEmail"),
                 QLatin1String(contact.ascii) + QStringLiteral("@party%1.example").arg(i))
            .set(QStringLiteral("PartyNotes"),
                 rnd.percent(15) ? QVariant(u8(notes[rnd.below(count(notes))])) : null)
            .set(QStringLiteral("PartyDisplay"), display)
            .exec();
    }
    summary.parties = partyCount;

    // Templates for each addressee, using the variables generation knows.
    Inserter templates(connection,
                       QStringLiteral("INSERT INTO tblEmailTemplates (Name, Subject, Body, "
                                      "MailToParty) VALUES (:Name, :Subject, :Body, :MailToParty);"));
    // mailTo is written to MailToParty as 0, 1 or 2, one template for each value.
    const struct
    {
        const char *name, *subject, *body;
        int mailTo;
    } templateTexts[] = {
        {"Administrator Summary", "<ContractName> (<Category>) ends <ExpiryDate>",
         "Hello <AdminName>,\r\n\r\nthe contract <ContractName>, serial number <SerialNumber>, quantity "
         "<QTY>, "
         "runs from <CommencementDate> to <ExpiryDate>.\r\n\r\nRegards",
         0},
        {"Renewal Notice", "Renewal of <ContractName>",
         "Dear <PartyContact>,\r\n\r\nour contract <ContractName> with <PartyName> expires on "
         "<ExpiryDate>. "
         "We would like to discuss a renewal.\r\n\r\n<AdminName>\r\n<AdminPhone>",
         1},
        {"Termination Notice", "Notice of termination: <ContractName>",
         "Dear <PartyContact>,\r\n\r\nwe hereby give notice that <ContractName> (<IDNumber>) ends on "
         "<ExpiryDate> and will not be renewed.\r\n\r\nKind regards\r\n<AdminName>\r\n<AdminEmail>",
         2},
    };
    for (const auto &t : templateTexts) {
        templates.set(QStringLiteral("Name"), u8(t.name))
            .set(QStringLiteral("Subject"), u8(t.subject))
            .set(QStringLiteral("Body"), u8(t.body))
            .set(QStringLiteral("MailToParty"), t.mailTo)
            .exec();
    }
    summary.templates = count(templateTexts);

    Inserter contracts(
        connection,
        QStringLiteral(
            "INSERT INTO tblContracts (ID, Name, Serial, QTY, Notes, CommencementDate, "
            "TerminationDate, ReviewReminder, ReminderDaysBefore, Category, AdministratorID) VALUES "
            "(:ID, :Name, :Serial, :QTY, :Notes, :CommencementDate, :TerminationDate, "
            ":ReviewReminder, :ReminderDaysBefore, :Category, :AdministratorID);"));
    // The link type as a literal: one parameter less for a quarter million rows.
    Inserter localLinks(connection, QStringLiteral("INSERT INTO tblPartyLinks (ContractID, PartyID, "
                                                   "LinkPartyType) VALUES (:ContractID, :PartyID, 1);"));
    Inserter otherLinks(connection, QStringLiteral("INSERT INTO tblPartyLinks (ContractID, PartyID, "
                                                   "LinkPartyType) VALUES (:ContractID, :PartyID, 2);"));
    Inserter files(
        connection,
        QStringLiteral("INSERT INTO tblLinkedFiles (ContractID, FilePath) VALUES (:ContractID, :FilePath);"));
    // 30 appears twice, so it is drawn twice as often as the other values; 0 days is one of the
    // choices.
    static constexpr int reminderDays[] = {14, 30, 30, 45, 60, 90, 0};
    // 365 appears twice and is therefore the most common contract life.
    static constexpr int lifeDays[] = {90, 180, 365, 365, 730, 1095, 1826};
    for (int id = 1; id <= n; ++id) {
        const CategoryWork &work = categoryWork[rnd.below(count(categoryWork))];
        // A party ID from 1 to partyCount; it names the contract and may become its first other
        // party.
        const int partner = 1 + rnd.below(partyCount);
        // One draw per statement: the operands of + have no fixed order of evaluation.
        const char *subject = work.subjects[rnd.below(4)];
        const char *kind = contractKinds[rnd.below(count(contractKinds))];
        const QString name =
            u8(subject) + QLatin1Char(' ') + u8(kind) + QStringLiteral(" – ") + partyNames[size_t(partner)];

        // Terminations: a third past, a seventh within the next 90 days,
        // the rest further out, a few never set.
        const int roll = rnd.below(100);
        QDate termination;
        if (roll < 4)
            termination = QDate();
        else if (roll < 5)
            termination = today;
        else if (roll < 35)
            termination = today.addDays(-rnd.between(1, 1500));
        else if (roll < 50)
            termination = today.addDays(rnd.between(1, 90));
        else
            termination = today.addDays(rnd.between(91, 1800));
        const int life = lifeDays[rnd.below(count(lifeDays))];
        // With a termination date the start is that date minus the drawn life, for example 730
        // days before it. Without one the start is up to 1500 days before today; the life drawn
        // above is then unused, but it is still drawn, so the random sequence stays the same.
        const QDate commencement =
            termination.isValid() ? termination.addDays(-life) : today.addDays(-rnd.between(0, 1500));
        const bool reminder = rnd.percent(75);

        // The serial joins the start year and the zero-padded ID, for example SN-<year>-000042 for
        // contract 42. Only the chosen branch of each ternary makes its draws.
        contracts.set(QStringLiteral("ID"), id)
            .set(QStringLiteral("Name"), name)
            .set(QStringLiteral("Serial"), rnd.percent(90) ? QVariant(QStringLiteral("SN-%1-%2")
                                                                          .arg(commencement.year())
                                                                          .arg(id, 6, 10, QLatin1Char('0')))
                                                           : null)
            .set(QStringLiteral("QTY"), rnd.percent(60) ? rnd.between(1, 10) : rnd.between(1, 500))
            .set(QStringLiteral("Notes"),
                 rnd.percent(25) ? QVariant(u8(notes[rnd.below(count(notes))])) : null)
            .set(QStringLiteral("CommencementDate"), DateText::toStorage(commencement))
            .set(QStringLiteral("TerminationDate"),
                 termination.isValid() ? QVariant(DateText::toStorage(termination)) : null)
            .set(QStringLiteral("ReviewReminder"), reminder)
            .set(QStringLiteral("ReminderDaysBefore"), reminderDays[rnd.below(count(reminderDays))])
            .set(QStringLiteral("Category"), rnd.percent(95) ? QVariant(u8(work.category)) : null)
            .set(QStringLiteral("AdministratorID"),
                 rnd.percent(92) ? QVariant(1 + rnd.below(adminCount)) : null)
            .exec();

        // Local parties (our side) and other parties, each party once per type.
        auto linkParties = [&](const std::vector<int> &choices, int howMany, int type, int first) {
            std::vector<int> chosen;
            if (first > 0)
                chosen.push_back(first);
            for (int tries = 0; int(chosen.size()) < howMany && tries < 8 && !choices.empty(); ++tries) {
                const int p = choices[size_t(rnd.below(int(choices.size())))];
                if (std::find(chosen.begin(), chosen.end(), p) == chosen.end())
                    chosen.push_back(p);
            }
            for (const int p : chosen)
                (type == 1 ? localLinks : otherLinks)
                    .set(QStringLiteral("ContractID"), id)
                    .set(QStringLiteral("PartyID"), p)
                    .exec();
            return int(chosen.size());
        };
        // Rolls 0–1 give no local party, 2–7 give one, and 8–9 give two.
        const int localRoll = rnd.below(10);
        summary.localLinks += linkParties(localChoices, localRoll < 2 ? 0 : localRoll < 8 ? 1 : 2, 1, 0);
        // The party named in the contract is its first other party when it may be one.
        const bool partnerIsOther = offeredAsOther[size_t(partner)];
        const int otherRoll = rnd.below(10);
        // Rolls give 0 other parties in 10% of cases, 1 in 50%, 2 in 30% and 3 in 10%. The partner
        // is passed as `first` only when at least one is wanted, so a contract with no other party
        // gets no other links.
        const int others = otherRoll < 1 ? 0 : otherRoll < 6 ? 1 : otherRoll < 9 ? 2 : 3;
        summary.otherLinks +=
            linkParties(otherChoices, others, 2, others > 0 && partnerIsOther ? partner : 0);

        const int fileRoll = rnd.below(20);
        // Out of 20 rolls, 7 give no file, 7 give one, 4 give two and 2 give three.
        const int fileCount = fileRoll < 7 ? 0 : fileRoll < 14 ? 1 : fileRoll < 18 ? 2 : 3;
        for (int f = 0; f < fileCount; ++f) {
            // Paths group the files by category and padded ID, for example
            // /srv/contracts/IT/000042/Price list.xlsx.
            files.set(QStringLiteral("ContractID"), id)
                .set(QStringLiteral("FilePath"), QStringLiteral("/srv/contracts/%1/%2/%3")
                                                     .arg(u8(work.category))
                                                     .arg(id, 6, 10, QLatin1Char('0'))
                                                     .arg(u8(documents[rnd.below(count(documents))])))
                .exec();
        }
        summary.files += fileCount;
    }
    summary.contracts = n;
    // The rows were written with their keys: on a server the key sequences go
    // on above them, or the next record added would take a key already used.
    for (const char *table : {"tblAdministrators", "tblPartys", "tblContracts"})
        connection.afterKeysWritten(QLatin1String(table));
    // Commit comes last, so the key-sequence updates are part of the same transaction as the rows
    // they follow.
    transaction.commit();
    return summary;
}
