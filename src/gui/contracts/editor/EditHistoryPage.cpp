#include "gui/contracts/editor/EditHistoryPage.h"

#include "core/contracts/ContractRecord.h"
#include "core/history/History.h"
#include "core/register/uDataModule.h"
#include "gui/app/ErrorReporter.h"
#include "gui/contracts/EditorIcons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

EditHistoryPage::EditHistoryPage(EditContext &context, QWidget *parent) : EditPage(context, parent)
{
    setObjectName(QStringLiteral("HistoryTAB"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(heading(tr("History"), EditorIcons::generalDetails(), QStringLiteral("hdrHistoryTAB")));
    auto *content = new QGroupBox(tr("Changes, newest first"));
    content->setObjectName(QStringLiteral("grpHistory"));
    auto *row = new QHBoxLayout(content);
    m_entries = new QTreeWidget(content);
    m_entries->setObjectName(QStringLiteral("lvHistory"));
    m_entries->setHeaderLabels({tr("Field"), tr("Old"), tr("New"), tr("Who"), tr("When")});
    m_entries->setRootIsDecorated(false);
    m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_entries->setWordWrap(false);
    m_entries->header()->setStretchLastSection(true);
    row->addWidget(m_entries, 1);
    outer->addWidget(body(content), 1);
}

void EditHistoryPage::reset()
{
    m_contractId = -1;
    m_entries->clear();
}

void EditHistoryPage::load(const ContractRecord &record)
{
    m_contractId = record.id;
    refresh();
}

void EditHistoryPage::collect(ContractRecord &) const {}

void EditHistoryPage::setWritable(bool) {}

void EditHistoryPage::showEvent(QShowEvent *event)
{
    EditPage::showEvent(event);
    // Saves made since the contract was loaded, here or by others.
    m_ctx.errors.guarded([this] { refresh(); })();
}

void EditHistoryPage::refresh()
{
    m_entries->clear();
    if (m_contractId < 0 || !m_ctx.dm.ADOConnection().isOpen())
        return;
    const auto oneLine = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    };
    const QLocale locale;
    for (const HistoryEntry &e :
         LoadHistory(m_ctx.dm.ADOConnection(), HistoryTable::contracts, m_contractId)) {
        auto *item = new QTreeWidgetItem(m_entries, {e.field, oneLine(e.oldValue), oneLine(e.newValue),
                                                     e.userName.isEmpty() ? e.userSid : e.userName,
                                                     locale.toString(e.changedAt, QLocale::ShortFormat)});
        item->setToolTip(1, e.oldValue);
        item->setToolTip(2, e.newValue);
        item->setToolTip(3, e.userSid);
    }
    for (int column = 0; column < 4; ++column)
        m_entries->resizeColumnToContents(column);
}
