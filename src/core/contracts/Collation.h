#pragma once

#include <QCollator>
#include <QString>

#include <vector>

// How names sort wherever a list of them is shown or printed: in the user's
// language (the system locale, never the process default, which the programs
// may set for number formats), case ignored, digits by their value.
QCollator NameCollator();

// Rank of every text in the collator's order; equal texts share a rank. A
// list sorts by these instead of comparing texts again at every step.
std::vector<int> collationRanks(const std::vector<const QString *> &texts, const QCollator &collator);

// Two texts in the order collationRanks gives them: negative, 0 (equal
// ranks) or positive.
int collationCompare(const QString &a, const QString &b, const QCollator &collator);
