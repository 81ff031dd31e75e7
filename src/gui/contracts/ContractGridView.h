#pragma once

#include "core/dates/DatePeriod.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <optional>

class ContractGridModel;
class QMenu;

// The grid's header: 25 pixels high, with a filter drop-down button on the
// date columns offering relative periods.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    // Sections that carry a filter button.
    void setFilterSections(const QList<int> &sections) { m_filterSections = sections; }
    std::optional<DatePeriod> period(int section) const;
    void setPeriod(int section, std::optional<DatePeriod> period);
    void clearPeriods();
    // The menu a section's button drops down, built afresh (for tests too).
    QMenu *filterMenu(int section);
    QRect filterButtonRect(int section) const;

    QSize sizeHint() const override;

signals:
    void periodChosen(int section, std::optional<DatePeriod> period);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<int> m_filterSections;
    QHash<int, DatePeriod> m_periods;
    QMenu *m_menu = nullptr;
};

// Draws the horizontal grid line under every cell.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The contract table: whole rows, several at once, no editing; group rows
// span the width under their caption.
class ContractGridView : public QTreeView
{
    Q_OBJECT
public:
    explicit ContractGridView(QWidget *parent = nullptr);

    GridHeader *gridHeader() const { return m_header; }
    ContractGridModel *gridModel() const;
    // Whether a point of the viewport lies on a group row's fold arrow.
    bool isGroupArrow(const QModelIndex &index, const QPoint &pos) const;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &options,
                 const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    GridHeader *m_header;
};
