#pragma once

#include <QString>
#include <optional>

// The two kinds of record the party editor edits.
enum class RecordKind
{
    Administrator = 0,
    Party = 1,
};

// Which parties a list offers: local (PartyDisplay 1 or 3), other (2 or 3), all.
// A list mode is also the PartyDisplay a party created from that list starts with.
namespace PartyListMode {
constexpr int Local = 1;
constexpr int Other = 2;
constexpr int All = 3;
inline bool isValid(int mode)
{
    return mode >= Local && mode <= All;
}
} // namespace PartyListMode

// One entry of a party list.
struct PartyListEntry
{
    QString name;
    int id = -1;
    QString contact;
    QString email;
};

// The editable fields of a party or an administrator (an administrator has
// no contact and no display choice). `display` is empty when the stored
// PartyDisplay is Null, so that saving writes it back as it was.
struct PartyFields
{
    QString name;
    QString contact;
    QString address;
    QString phone;
    QString mobile;
    QString fax;
    QString email;
    QString notes;
    std::optional<int> display = PartyListMode::All;
};
