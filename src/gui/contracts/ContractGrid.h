#pragma once

#include "core/contracts/ContractList.h"
#include "core/contracts/Grouping.h"

#include <QWidget>

#include <functional>

class ContractGridModel;
class ContractGridView;
class DetailCards;
class QLabel;
class QSplitter;
class QTimer;

// The line under the columns: "Count : n" under "Contract Name" and
// "Total : n" under "QTY", following the columns as they move and resize.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    GridFooter(ContractGridView *view, QWidget *parent = nullptr);

    void setTexts(const QString &count, const QString &total);
    QString countText() const { return m_count; }
    QString totalText() const { return m_total; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContractGridView *m_view;
    QString m_count;
    QString m_total;
};

// The Contracts page's grid: the table, its footer and the detail cards of
// the focused contract, over the model that holds the list snapshot.
class ContractGrid : public QWidget
{
    Q_OBJECT
public:
    explicit ContractGrid(QWidget *parent = nullptr);

    ContractGridModel *model() const { return m_model; }
    ContractGridView *view() const { return m_view; }
    GridFooter *footer() const { return m_footer; }
    DetailCards *cards() const { return m_cards; }
    // Between the table and the cards.
    QSplitter *splitter() const { return m_splitter; }
    const ContractList &list() const;

    void setGroupBy(GroupBy by);
    // Widths fitted to the content, never under a column's minimum.
    void fitColumns();
    void setColumnVisible(MainColumn column, bool visible);

    int selectedCount() const;
    // The focused row's contract ID; -1 without a selection or on a group row.
    int selectedContractId() const;
    // The focused row's contract name (empty on a group row).
    QString selectedContractName() const;
    // Focuses, selects and shows the contract; false when it is not shown.
    bool focusContract(int contractId);

    // Runs `change` (contracts read again after others changed them) so
    // that the selection, the scroll position and the folded groups stay,
    // even when the model starts over.
    void keepViewState(const std::function<void()> &change);
    // Marks the contracts' rows for a few seconds.
    void markChanged(const QList<int> &contractIds);
    static constexpr int markMs = 3000;

    void setCardsVisible(bool visible);
    bool cardsVisible() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void selectionChanged();
    void contractActivated(int contractId);
    void contextMenuRequested(const QPoint &globalPos);

private:
    void updateFooter();
    void updateCards();
    void updateStatusColors();
    void enforceMinimumWidth(int section, int size);

    ContractGridModel *m_model;
    ContractGridView *m_view;
    GridFooter *m_footer;
    DetailCards *m_cards;
    QTimer *m_markTimer = nullptr;
    QSplitter *m_splitter = nullptr;
};
