/*
 * Carries out the data moves of the upgrade steps through Query objects the caller supplies. It
 * copies the settings' reminder texts into tblEmailTemplates, turns the administrator and
 * other-party columns of tblContracts into rows of tblAdministrators, tblPartys and tblPartyLinks,
 * and rewrites the variable names inside the templates. Each function closes a query before giving
 * it new SQL, and holds a QueryCloser on every query it uses for the length of the call. New keys
 * are read back with readIdentity straight after each insert, and progress goes to the Prompter as
 * a percentage.
 */
#include "core/db/Migrations.h"

#include "core/Error.h"
#include "core/TrimText.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/platform/Prompter.h"

#include <QHash>
#include <QSet>

namespace {

// The one trimming rule every migrated name and detail goes through, so the stored and trimmed
// spellings compared below are judged the same way everywhere.
QString trimmed(const QString &text)
{
    return trimBlanksAndControls(text);
}

// Reads a column of the current row by its ASCII name and trims it.
QString trimmedField(const Query &query, const char *name)
{
    return trimmed(query.field(QString::fromLatin1(name)).asString());
}

// Returns the key that the last insert on the connection created, so it must follow that insert
// directly, because another insert in between would change the value read. It closes the query
// before and after, which leaves the caller free to set new SQL at once.
int readIdentity(Query &query)
{
    query.close();
    query.setSql(QStringLiteral("SELECT @@IDENTITY AS ID;"));
    query.open();
    query.first();
    const int id = query.field(QStringLiteral("ID")).asInteger();
    query.close();
    return id;
}

} // namespace

// Adds one row named "Reminder Email" without looking for an existing one, so a second run adds a
// second row.
void InsertReminderTemplate(Query &query, const TPCTSettings &settings)
{
    query.close();
    QueryCloser closer{query};
    query.setSql(
        QStringLiteral("INSERT INTO tblEmailTemplates(Name, Subject, Body) VALUES(:Name, :Subject, :Body);"));
    query.setParam(QStringLiteral("Name"), QStringLiteral("Reminder Email"));
    query.setParam(QStringLiteral("Subject"), settings.EmailReminderSubject);
    query.setParam(QStringLiteral("Body"), settings.EmailReminderTemplate);
    query.execSql();
}

// First collects every distinct name in memory, because the same query then serves the lookup, the
// insert, the identity read and the updates for each name in turn.
void MigrateAdministrators(Query &query, Prompter &prompter)
{
    QueryCloser closer{query};
    // Both spellings are kept: lookups and updates must match what the contracts hold, while the
    // new row gets the trimmed name.
    struct Name
    {
        QString trimmed; // the name the administrator gets
        QString stored;  // the name as the contracts hold it
    };
    QList<Name> names;
    query.close();
    // In name order, so administrators are numbered alike on every backend
    // (a server hands DISTINCT rows back in no particular order).
    query.setSql(
        QStringLiteral("SELECT DISTINCT AdministratorName FROM tblContracts ORDER BY AdministratorName;"));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString stored = query.field(QStringLiteral("AdministratorName")).asString();
        const QString name = trimmed(stored);
        // A name that is blank after trimming is dropped, so those contracts get no
        // AdministratorID from this step.
        if (!name.isEmpty())
            names.append({name, stored});
    }
    query.close();

    const qsizetype n = names.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Name &name = names.at(i);
        // Names are bound, never pasted into the text, so any character migrates.
        // A stored name with blanks around it is found under its stored spelling.
        auto selectByName = [&](const QString &value) {
            query.close();
            // Only the first contract's details are used: the first by key,
            // whatever order the backend reads rows in.
            query.setSql(
                QStringLiteral("SELECT * FROM tblContracts WHERE AdministratorName = :AdministratorName "
                               "ORDER BY ID LIMIT 1;"));
            query.setParam(QStringLiteral("AdministratorName"), value);
            query.open();
        };
        // The trimmed spelling is tried first; the stored one only when nothing matched and it
        // differs. For example, stored " Ann " finds no contract under "Ann" and is then found
        // under " Ann ".
        selectByName(name.trimmed);
        if (query.recordCount() == 0 && name.stored != name.trimmed)
            selectByName(name.stored);
        query.first();
        const QString phone = trimmedField(query, "AdministratorPhone");
        const QString email = trimmedField(query, "AdministratorEmail");
        const QString fax = trimmedField(query, "AdministratorFAX");
        const QString address = trimmedField(query, "AdministratorAddress");
        query.close();

        // The percentage of names done, with the last at 100: n = 5 and i = 2 give 2 / 4 * 100 =
        // 50. The i > 0 test keeps a single name (n - 1 = 0) from dividing by zero.
        prompter.showProgress(QStringLiteral("Upgrade to Version 1.3"),
                              QStringLiteral("Processing : ") + name.trimmed,
                              i > 0 ? double(i) / double(n - 1) * 100.0 : 0.0);

        query.setSql(QStringLiteral(
            "INSERT INTO tblAdministrators (AdministratorName,AdministratorPhone,AdministratorAddress,"
            "AdministratorFAX,AdministratorEmail ) VALUES(:AdministratorName,:AdministratorPhone,"
            ":AdministratorAddress,:AdministratorFAX,:AdministratorEmail);"));
        query.setParam(QStringLiteral("AdministratorName"), name.trimmed);
        query.setParam(QStringLiteral("AdministratorPhone"), phone);
        query.setParam(QStringLiteral("AdministratorAddress"), address);
        query.setParam(QStringLiteral("AdministratorFAX"), fax);
        query.setParam(QStringLiteral("AdministratorEmail"), email);
        query.execSql();
        const int id = readIdentity(query);

        // Contracts are pointed at the new row under both spellings, so the ones with blanks
        // stored around the name are matched too. The break ends after one pass when the two
        // spellings are equal.
        for (const QString &value : {name.trimmed, name.stored}) {
            query.setSql(QStringLiteral(
                "UPDATE tblContracts SET AdministratorID = :AdministratorID WHERE AdministratorName = "
                ":AdministratorName;"));
            query.setParam(QStringLiteral("AdministratorID"), id);
            query.setParam(QStringLiteral("AdministratorName"), value);
            query.execSql();
            if (name.stored == name.trimmed)
                break;
        }
    }
}

// Uses two queries because the contracts are read while rows are inserted: contracts streams the
// rows, and inserts carries every INSERT and the identity reads. The count read first serves only
// the progress percentage.
void MigrateOtherParties(Query &contracts, Query &inserts, Prompter &prompter)
{
    QueryCloser closeContracts{contracts};
    QueryCloser closeInserts{inserts};
    contracts.close();
    contracts.setSql(QStringLiteral("SELECT count(*) AS N FROM tblContracts;"));
    contracts.open();
    const int count = contracts.field(QStringLiteral("N")).asInteger();
    contracts.close();

    // Names in use, case-blind; and per base name the next suffix worth trying,
    // since the smallest free suffix never goes down as names are added.
    QSet<QString> used;
    QHash<QString, int> nextSuffix;
    // Counts every streamed row, skipped ones included, so the last contract reports 100 percent.
    int row = 0;
    int idColumn = -1;
    QList<int> columns; // company, contact, e-mail, phone, fax, address
    auto text = [](const Query::RowView &r, int column) { return trimmed(r.value(column).toString()); };

    // The contracts stream past once instead of being held in memory; the
    // inserts go to other tables, which the open read does not mind. By key:
    // the suffixes of equal names go by contract order on every backend.
    contracts.setSql(QStringLiteral("SELECT * FROM tblContracts ORDER BY ID;"));
    contracts.forEachRow([&](const Query::RowView &r) {
        ++row;
        // Column positions are looked up once, on the first row, and reused for all later rows. A
        // missing column throws before any party is inserted.
        if (idColumn < 0) {
            idColumn = contracts.fieldIndex(QStringLiteral("ID"));
            for (const char *name : {"OtherCompanyName", "OtherContactName", "OtherEmail", "OtherPhone",
                                     "OtherFAX", "OtherAddress"}) {
                const int c = contracts.fieldIndex(QString::fromLatin1(name));
                if (c < 0)
                    throw PctError(QStringLiteral("Field '%1' not found").arg(QString::fromLatin1(name)),
                                   ErrorType::database());
                columns << c;
            }
        }
        const int contractId = r.value(idColumn).toInt();
        const QString company = text(r, columns[0]);
        const QString contact = text(r, columns[1]);
        const QString email = text(r, columns[2]);
        const QString phone = text(r, columns[3]);
        const QString fax = text(r, columns[4]);
        const QString address = text(r, columns[5]);

        // The party's name is the first of company, contact and e-mail that is not blank. A
        // contract with only a phone, fax or address gets "No Name", and one with all six blank
        // gets no party and no link.
        QString name = !company.isEmpty() ? company : !contact.isEmpty() ? contact : email;
        if (name.isEmpty()) {
            if (phone.isEmpty() && fax.isEmpty() && address.isEmpty())
                return;
            name = QStringLiteral("No Name");
        }
        // Names are compared case-folded, so "Acme" and "ACME" clash. Three contracts named Acme
        // give Acme, Acme(1) and Acme(2): the second sets nextSuffix["acme"] to 2, so the third
        // starts searching at 2. The while loop still steps past a suffixed name that is already
        // taken, such as a company stored as "Acme(2)".
        const QString key = name.toCaseFolded();
        if (used.contains(key)) {
            int k = qMax(1, nextSuffix.value(key));
            while (used.contains((name + QStringLiteral("(%1)").arg(k)).toCaseFolded()))
                ++k;
            nextSuffix.insert(key, k + 1);
            name += QStringLiteral("(%1)").arg(k);
        }
        // The final name, suffix included, is marked as used, so a later bare name equal to it
        // also gets a suffix.
        used.insert(name.toCaseFolded());

        prompter.showProgress(QStringLiteral("Upgrade to Version 1.4"),
                              QStringLiteral("Processing : ") + name, double(row) / double(count) * 100.0);

        inserts.setSql(QStringLiteral(
            "INSERT INTO tblPartys (PartyName,PartyContactName,PartyPhone,PartyAddress,PartyFAX,PartyEmail,"
            "PartyDisplay ) "
            "VALUES(:PartyName,:PartyContactName,:PartyPhone,:PartyAddress,:PartyFAX,:PartyEmail,"
            ":PartyDisplay);"));
        inserts.setParam(QStringLiteral("PartyName"), name);
        inserts.setParam(QStringLiteral("PartyContactName"), contact);
        inserts.setParam(QStringLiteral("PartyPhone"), phone);
        inserts.setParam(QStringLiteral("PartyAddress"), address);
        inserts.setParam(QStringLiteral("PartyFAX"), fax);
        inserts.setParam(QStringLiteral("PartyEmail"), email);
        inserts.setParam(QStringLiteral("PartyDisplay"), 2);
        inserts.execSql();
        // Read between the two inserts, so the key is the party's and not the link's.
        const int partyId = readIdentity(inserts);

        inserts.setSql(QStringLiteral("INSERT INTO tblPartyLinks (ContractID,PartyID,LinkPartyType ) "
                                      "VALUES(:ContractID,:PartyID,:LinkPartyType);"));
        inserts.setParam(QStringLiteral("ContractID"), contractId);
        inserts.setParam(QStringLiteral("PartyID"), partyId);
        inserts.setParam(QStringLiteral("LinkPartyType"), 2);
        inserts.execSql();
    });
}

// Rewrites Subject and Body of every template with one of two fixed tables. The First table
// renames the Other* variables and <TeminationDate>; the Second maps both <TeminationDate> and
// <TerminationDate> to <ExpiryDate>.
void RenameTemplateVariables(Query &templates, Query &updates, Prompter &prompter, TemplateRenaming which)
{
    using Pair = std::pair<const char *, const char *>;
    static const Pair first[] = {{"<OtherCompany>", "<PartyName>"},
                                 {"<OtherContact>", "<PartyContact>"},
                                 {"<OtherPhone>", "<PartyPhone>"},
                                 {"<OtherFAX>", "<PartyFAX>"},
                                 {"<TeminationDate>", "<ExpiryDate>"}};
    static const Pair second[] = {{"<TeminationDate>", "<ExpiryDate>"},
                                  {"<TerminationDate>", "<ExpiryDate>"}};
    const bool isFirst = which == TemplateRenaming::First;
    const QString operation =
        isFirst ? QStringLiteral("Upgrade to Version 1.6") : QStringLiteral("Upgrade to Version 1.8");

    QueryCloser closeTemplates{templates};
    QueryCloser closeUpdates{updates};
    templates.close();
    templates.setSql(QStringLiteral("SELECT * FROM tblEmailTemplates;"));
    templates.open();
    templates.last();
    templates.first();
    // Progress counts from i + 1, so the last template shows 100: four templates show 25, 50, 75
    // and 100.
    const int n = templates.recordCount();
    for (int i = 0; !templates.eof(); templates.next(), ++i) {
        const QString name = templates.field(QStringLiteral("Name")).asString();
        QString subject = templates.field(QStringLiteral("Subject")).asString();
        QString body = templates.field(QStringLiteral("Body")).asString();
        prompter.showProgress(operation, QStringLiteral("Processing : ") + name,
                              double(i + 1) / double(n) * 100.0);
        // Each pair works on the text the earlier pairs left, and matching ignores case, so
        // "<othercompany>" also becomes "<PartyName>" in the new casing.
        auto apply = [&](const Pair &p) {
            subject.replace(QString::fromLatin1(p.first), QString::fromLatin1(p.second), Qt::CaseInsensitive);
            body.replace(QString::fromLatin1(p.first), QString::fromLatin1(p.second), Qt::CaseInsensitive);
        };
        if (isFirst)
            for (const Pair &p : first)
                apply(p);
        else
            for (const Pair &p : second)
                apply(p);
        // The update finds rows by Name, so two templates sharing a name both end up with the text
        // of whichever is processed last.
        updates.close();
        updates.setSql(QStringLiteral(
            "UPDATE tblEmailTemplates SET Subject = :Subject, Body = :Body WHERE Name = :Name;"));
        updates.setParam(QStringLiteral("Subject"), subject);
        updates.setParam(QStringLiteral("Body"), body);
        updates.setParam(QStringLiteral("Name"), name);
        updates.execSql();
    }
}
