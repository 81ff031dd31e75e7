#pragma once

#include "core/contracts/ListRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <vector>

class Clock;
class Connection;
class Query;

// The contracts as read from the register: the join of contracts and
// administrators with the computed statuses, in the register's order, and
// (on request) the parties and administrators the detail cards show.
class ContractSnapshot
{
public:
    enum class Load
    {
        ListOnly,
        WithDetails
    };

    // Runs the list query (then, WithDetails, the other-parties, local-parties
    // and administrators queries) and computes the statuses. On failure the
    // previous snapshot stays and the engine's error is raised.
    // A reader that needs only some columns (the command line) names them:
    // the same join then fetches only those, and the others read as Null.
    void load(Connection &connection, const Clock &clock, Load what = Load::WithDetails,
              ListFields fields = allListFields);
    // The same in two steps: the reading, which may fail or wait for a lock
    // while this snapshot is still shown, and the taking in, which cannot fail.
    class Reading;
    static Reading read(Connection &connection, const Clock &clock, Load what = Load::WithDetails,
                        ListFields fields = allListFields);
    void take(Reading &&reading);
    // The detail queries alone (other parties, local parties, administrators),
    // for a list loaded without them whose detail cards are now wanted.
    void loadDetails(Connection &connection);
    bool hasDetails() const { return m_hasDetails; }
    void clear();

    // The list's status rule (listContractStatus) on every row; the present
    // instant is read from the clock afresh for each row.
    void ComputeStatuses(const Clock &clock);
    static ContractStatus listStatus(const ContractRow &row, qint64 nowMsecs);

    int rowCount() const { return int(m_rows.size()); }
    const ContractRow &row(int index) const { return m_rows[size_t(index)]; }
    // The row of a contract; -1 when the snapshot has none.
    int rowOf(int contractId) const;
    const QVector<QString> &categoryTexts() const { return m_categories; }
    const std::vector<AdministratorRecord> &joinedAdministrators() const { return m_joined; }

    // Any column of the join; Null gives an invalid QVariant.
    QVariant value(int row, ListField field) const;
    bool isNull(int row, ListField field) const;
    const QString &category(int row) const;
    // The joined administrator's columns, or nullptr when the contract has none.
    const AdministratorRecord *joinedAdministrator(int row) const
    {
        const int a = m_rows[size_t(row)].administrator;
        return a < 0 ? nullptr : &m_joined[size_t(a)];
    }

    // Detail cards: the administrator (AdministratorID = ID) and the parties
    // linked to the contract (tblContracts.ID = ContractID), in query order.
    const AdministratorRecord *administrator(int row) const;
    std::vector<const PartyRecord *> localParties(int contractId) const;
    std::vector<const PartyRecord *> otherParties(int contractId) const;
    const std::vector<AdministratorRecord> &administrators() const { return m_administrators; }
    const std::vector<PartyLinkRecord> &localPartyLinks() const { return m_localLinks; }
    const std::vector<PartyLinkRecord> &otherPartyLinks() const { return m_otherLinks; }
    const std::vector<PartyRecord> &parties() const { return m_parties; }

    // Bytes the rows hold: their blocks, their texts and the shared tables
    // (the detail queries' records not counted).
    size_t rowBytes() const;

protected:
    // One contract as the list query reads it now, with its status, its texts
    // entered in the shared tables; none when the register no longer has it.
    std::optional<ContractRow> readContract(Connection &connection, const Clock &clock, int contractId);
    // Puts a row read by readContract in place of row `index`, or after the
    // last (index -1), or removes row `index` (no row).
    void replaceRow(int index, std::optional<ContractRow> row);

private:
    struct Details
    {
        std::vector<AdministratorRecord> administrators;
        QHash<qint32, int> administratorIndex;
        std::vector<PartyRecord> parties;
        std::vector<PartyLinkRecord> localLinks;
        std::vector<PartyLinkRecord> otherLinks;
    };
    static void readDetails(Query &query, Details &d);
    void takeDetails(Details &&d);
    std::vector<const PartyRecord *> partiesOf(const std::vector<PartyLinkRecord> &links,
                                               int contractId) const;

    ContractRows m_rows;
    QVector<QString> m_categories;
    std::vector<AdministratorRecord> m_joined;
    ListFields m_fields = allListFields;
    std::vector<AdministratorRecord> m_administrators;
    QHash<qint32, int> m_administratorIndex;
    std::vector<PartyRecord> m_parties;
    std::vector<PartyLinkRecord> m_localLinks; // sorted by contract, query order kept
    std::vector<PartyLinkRecord> m_otherLinks;
    bool m_hasDetails = false;
};

class ContractSnapshot::Reading
{
private:
    friend class ContractSnapshot;
    ContractRows rows;
    QVector<QString> categories;
    std::vector<AdministratorRecord> joined;
    ListFields fields = allListFields;
    Details details;
    bool hasDetails = false;
};
