#pragma once

#include <QPointer>
#include <QScrollArea>

class ContractList;
class QHBoxLayout;
class QLabel;
class QMenu;

// The focused contract's administrator, local parties and other parties,
// one card each, in a pane under the grid.
class DetailCards : public QScrollArea
{
    Q_OBJECT
public:
    explicit DetailCards(QWidget *parent = nullptr);

    // Shows the cards of the contract at `row` of the list; -1 clears them.
    void showContract(const ContractList &list, int row);
    // The cards' titles, in order ("Administrator", "Local Party", ...).
    QStringList cardTitles() const;
    QStringList cardTexts() const;
    QSize sizeHint() const override;

private:
    void addCard(const QString &title, const QStringList &lines);
    // "Copy" (the selection or the whole card) and, for a card with an
    // address, "Copy E-mail Address".
    void showCopyMenu(QLabel *body, const QString &title, const QPoint &globalPos);

    QWidget *m_strip;
    QHBoxLayout *m_layout;
    QPointer<QMenu> m_copyMenu;
};
