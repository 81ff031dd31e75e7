#pragma once

// What the list is grouped by; the groups themselves are ContractGroups.
enum class GroupBy
{
    None,
    Status,
    Administrator,
    Category
};
