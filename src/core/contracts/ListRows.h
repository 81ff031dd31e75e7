#pragma once

#include "core/contracts/Status.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// The columns of the list query, in the order "SELECT *" returns them: the
// contract's twelve, then the administrator's eight. Both tables have an ID,
// kept apart as ContractID and AdministratorTableID.
enum class ListField : quint8
{
    ContractID,
    Name,
    Active,
    Serial,
    QTY,
    Notes,
    CommencementDate,
    TerminationDate,
    ReviewReminder,
    ReminderDaysBefore,
    Category,
    AdministratorID,
    AdministratorTableID,
    AdministratorName,
    AdministratorAddress,
    AdministratorPhone,
    AdministratorMobilePhone,
    AdministratorFAX,
    AdministratorEmail,
    AdministratorNotes,
};
constexpr int listFieldCount = 20;

// A set of list fields, one bit per field.
using ListFields = quint32;
constexpr ListFields listFieldBit(ListField field)
{
    return ListFields(1) << int(field);
}
constexpr ListFields allListFields = (ListFields(1) << listFieldCount) - 1;

// One administrator row, as the join or the administrators query gives it.
struct AdministratorRecord
{
    enum Field : quint8
    {
        ID,
        Name,
        Address,
        Phone,
        MobilePhone,
        FAX,
        Email,
        Notes
    };
    qint32 id = 0;
    QString name;
    QString address;
    QString phone;
    QString mobilePhone;
    QString fax;
    QString email;
    QString notes;
    quint8 nulls = 0; // bit (1 << Field) per Null column

    bool isNull(Field field) const { return nulls & (1u << field); }
    bool operator==(const AdministratorRecord &o) const
    {
        return id == o.id && nulls == o.nulls && name == o.name && address == o.address && phone == o.phone &&
               mobilePhone == o.mobilePhone && fax == o.fax && email == o.email && notes == o.notes;
    }
};

// One party as the party-link queries join it.
struct PartyRecord
{
    enum Field : quint8
    {
        ID,
        Name,
        ContactName,
        Address,
        Phone,
        MobilePhone,
        FAX,
        Email,
        Notes,
        Display
    };
    qint32 id = 0;
    QString name;
    QString contactName;
    QString address;
    QString phone;
    QString mobilePhone;
    QString fax;
    QString email;
    QString notes;
    qint32 display = 0;
    quint16 nulls = 0;

    bool isNull(Field field) const { return nulls & (1u << field); }
};

// One row of tblPartyLinks with the party it points at (-1: the join found none).
struct PartyLinkRecord
{
    qint32 contractId = 0;
    qint32 partyId = 0;
    qint32 linkPartyType = 0;
    qint32 party = -1;
};

// One contract row of the list, typed. Texts that repeat across rows (the
// category, the administrator's columns) live once in the snapshot's tables
// and rows point at them.
struct ContractRow
{
    QString name;
    QString serial;
    QString notes;
    qint64 commencement = 0; // milliseconds, see DayNumber.h
    qint64 termination = 0;
    qint32 id = 0;
    qint32 qty = 0;
    qint32 reminderDays = 0;
    qint32 administratorId = 0;
    qint32 category = -1;      // index into categoryTexts()
    qint32 administrator = -1; // index into joinedAdministrators(); -1: the join found none
    quint16 nulls = 0;         // bit per ListField of the contract's own columns
    bool active = false;
    bool reviewReminder = false;
    ContractStatus status = ContractStatus::None;

    bool isNull(ListField field) const { return nulls & (1u << int(field)); }
};

// The rows of a list in fixed blocks: a large list grows without moving the
// rows it already holds (and without touching fresh memory twice).
class ContractRows
{
public:
    static constexpr int BlockBits = 12;
    static constexpr size_t BlockSize = size_t(1) << BlockBits;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Bytes of the blocks themselves; the rows' texts come on top.
    size_t blockBytes() const { return m_blocks.size() * BlockSize * sizeof(ContractRow); }
    ContractRow &operator[](size_t i) { return m_blocks[i >> BlockBits][i & (BlockSize - 1)]; }
    const ContractRow &operator[](size_t i) const { return m_blocks[i >> BlockBits][i & (BlockSize - 1)]; }
    void push_back(ContractRow &&row)
    {
        if ((m_size & (BlockSize - 1)) == 0 && (m_size >> BlockBits) == m_blocks.size())
            m_blocks.push_back(std::make_unique<ContractRow[]>(BlockSize));
        (*this)[m_size++] = std::move(row);
    }
    // Removes row i; the rows after it move up by one.
    void erase(size_t i)
    {
        for (; i + 1 < m_size; ++i)
            (*this)[i] = std::move((*this)[i + 1]);
        (*this)[--m_size] = ContractRow();
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

private:
    std::vector<std::unique_ptr<ContractRow[]>> m_blocks;
    size_t m_size = 0;
};
