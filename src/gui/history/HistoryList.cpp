/*
 * Displays one record's change history, loaded through LoadHistory, in a read-only tree, and turns
 * stored field names into readable captions. showRecord clears the list and refills it on every
 * call.
 */
#include "gui/history/HistoryList.h"

#include "core/db/Connection.h"
#include "core/history/History.h"

#include <QHeaderView>
#include <QLocale>

HistoryList::HistoryList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lvHistory"));
    setHeaderLabels({tr("Field"), tr("Old"), tr("New"), tr("Who"), tr("When")});
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    header()->setStretchLastSection(true);
}

void HistoryList::showRecord(Connection &connection, const QString &table, int recordId)
{
    // Clearing first means a closed connection or an unstored record leaves the list empty rather
    // than showing the previous record's history.
    clear();
    if (recordId < 0 || !connection.isOpen())
        return;
    // Cells show values on one line ("a\r\nb" → "a b"), while the tool tips keep the full text.
    const auto oneLine = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    };
    const QLocale locale;
    for (const HistoryEntry &e : LoadHistory(connection, table, recordId)) {
        // Shows the user name, or the SID when no name was recorded; the SID is always available
        // in the tool tip.
        auto *item = new QTreeWidgetItem(this, {e.field, oneLine(e.oldValue), oneLine(e.newValue),
                                                e.userName.isEmpty() ? e.userSid : e.userName,
                                                locale.toString(e.changedAt, QLocale::ShortFormat)});
        item->setToolTip(1, e.oldValue);
        item->setToolTip(2, e.newValue);
        item->setToolTip(3, e.userSid);
    }
    // Only the first four columns are sized to fit; the last column stretches.
    for (int column = 0; column < 4; ++column)
        resizeColumnToContents(column);
}

QString HistoryList::fieldCaption(const QString &field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // A capital after a small letter starts a word: "LocalParties", "AdministratorID".
        if (i > 0 && c.isUpper() && field.at(i - 1).isLower())
            out += QLatin1Char(' ');
        out += c;
    }
    return out;
}
