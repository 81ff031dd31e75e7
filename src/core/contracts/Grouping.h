#pragma once

#include "core/contracts/Status.h"

#include <QCollator>
#include <QString>

#include <vector>

class ContractList;

// What the list is grouped by.
enum class GroupBy
{
    None,
    Status,
    Administrator,
    Category
};

// One group of the rows shown: its key (status word, administrator name or
// category) and its members [begin, end) in ListGrouping::members.
struct ListGroup
{
    QString key;
    ContractStatus status = ContractStatus::None;
    int begin = 0;
    int end = 0;
};

struct ListGrouping
{
    std::vector<ListGroup> groups;
    std::vector<int> members;    // shown positions, group by group
    std::vector<int> memberSlot; // shown position -> index into members
};

// Groups the list's rows shown. Status groups follow the status codes
// (Current, Review, Expired, None); the others sort by the collator. Inside a
// group the rows keep the list's order. No groups for GroupBy::None.
ListGrouping GroupShownRows(const ContractList &list, GroupBy by, const QCollator &collator);

// The group row's text: "Category : Hardware (12)".
QString groupCaption(GroupBy by, const ListGroup &group);
