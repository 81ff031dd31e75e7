/*
 * Runs the History page: a read-only list of the contract's changes, filled by HistoryList from
 * the contracts history table for the id that load stores. Nothing is collected and there is
 * nothing to make writable. The list is read on load and again each time the page is shown.
 */
#include "gui/contracts/editor/EditHistoryPage.h"

#include "core/contracts/ContractRecord.h"
#include "core/history/History.h"
#include "core/register/uDataModule.h"
#include "gui/app/ErrorReporter.h"
#include "gui/contracts/EditorIcons.h"
#include "gui/history/HistoryList.h"

#include <QGroupBox>
#include <QHBoxLayout>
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
    m_entries = new HistoryList(content);
    row->addWidget(m_entries, 1);
    outer->addWidget(body(content), 1);
}

void EditHistoryPage::reset()
{
    // -1 stands for no contract loaded.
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
    m_entries->showRecord(m_ctx.dm.ADOConnection(), HistoryTable::contracts, m_contractId);
}
