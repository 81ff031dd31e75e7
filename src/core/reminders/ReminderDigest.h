#pragma once

#include "core/reminders/ReminderDue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// One recipient's mail of a run: every contract due for them, grouped by what
// happens next and sorted by date, as plain text and as HTML.
struct DigestItem
{
    ReminderContract contract;
    int point = 0;
    int daysLeft = 0;
    QStringList parties;
};

struct Digest
{
    QString recipient;
    QVector<DigestItem> items; // in the order shown
    QString subject;           // count and nearest date; plain text, encoded when sent
    QString text;
    QString html;
};

// Digests of `due` by recipient, in recipient order; `at` is the instant of the run.
QVector<Digest> BuildDigests(const QVector<ReminderContract> &contracts, const QVector<DueReminder> &due,
                             const QHash<int, QStringList> &parties, qint64 at);
