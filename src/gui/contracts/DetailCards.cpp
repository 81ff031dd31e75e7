/*
 * Shows the focused contract's administrator, local parties and other parties as cards in a
 * horizontal strip that scrolls sideways. showContract clears the strip and asks the ContractList
 * for the row's administrator and parties, then builds one card per record through addCard. Each
 * card is a bold caption over a plain-text body label whose lines read "Label : value". A right
 * click on a body calls showCopyMenu, which reads the same "Email : " lines back out of the body
 * text. cardTitles and cardTexts read the captions and bodies back by object name.
 */
#include "gui/contracts/DetailCards.h"

#include "core/contracts/ContractList.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

DetailCards::DetailCards(QWidget *parent) : QScrollArea(parent), m_strip(new QWidget)
{
    setObjectName(QStringLiteral("pnlDetailCards"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // 150 pixels at first; the splitter above sets the height after that.
    setMinimumHeight(60);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_layout = new QHBoxLayout(m_strip);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(6);
    // The trailing stretch keeps the cards packed to the left. addCard inserts before it and
    // showContract removes everything except it, so it must stay the layout's last item.
    m_layout->addStretch(1);
    setWidget(m_strip);
}

QSize DetailCards::sizeHint() const
{
    // Only the height is fixed here; the width follows QScrollArea's own hint.
    return {QScrollArea::sizeHint().width(), 150};
}

void DetailCards::addCard(const QString &title, const QStringList &lines)
{
    auto *card = new QFrame(m_strip);
    card->setObjectName(QStringLiteral("card"));
    card->setFrameShape(QFrame::StyledPanel);
    card->setMinimumWidth(180);
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    auto *caption = new QLabel(title, card);
    caption->setObjectName(QStringLiteral("cardTitle"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    v->addWidget(caption);
    // Body lines are joined with newlines, and showCopyMenu splits the body text on the same
    // character to find the email lines.
    auto *body = new QLabel(lines.join(QLatin1Char('\n')), card);
    body->setObjectName(QStringLiteral("cardText"));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so a register value holding '<' or '&' is shown as typed and not read as markup.
    body->setTextFormat(Qt::PlainText);
    // Lines are never cut: the card is as wide as its longest line (an
    // address is read whole), the strip scrolls sideways instead.
    body->setWordWrap(false);
    body->setMinimumWidth(body->sizeHint().width());
    body->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda captures the label pointer and the title by value. The connection ends when
    // showContract deletes the card, because the label is the sender.
    connect(body, &QWidget::customContextMenuRequested, this,
            [this, body, title](const QPoint &pos) { showCopyMenu(body, title, body->mapToGlobal(pos)); });
    v->addWidget(body);
    v->addStretch(1);
    // count() - 1 is the stretch's index, so each new card lands to the right of the earlier ones.
    m_layout->insertWidget(m_layout->count() - 1, card);
}

void DetailCards::showContract(const ContractList &list, int row)
{
    // Takes the items from the front until only the final stretch is left. Deleting a card frame
    // also deletes its caption and body labels.
    while (m_layout->count() > 1) {
        QLayoutItem *item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // An out-of-range row, such as -1, stops here and leaves the strip empty.
    if (row < 0 || row >= list.rowCount())
        return;
    // Empty values are skipped. For example, a party with a name and only an email gives the two
    // lines "Name" and "Email : x".
    auto line = [](const QString &label, const QString &value, QStringList &out) {
        if (!value.isEmpty())
            out << label + QStringLiteral(" : ") + value;
    };
    // When the contract has an administrator, its card comes first. Then come one card per local
    // party and one per other party, in the order the list returns them.
    if (const AdministratorRecord *a = list.administrator(row)) {
        // The name is always the first line, even when it is empty.
        QStringList lines{a->name};
        line(tr("Phone"), a->phone, lines);
        line(tr("Mobile"), a->mobilePhone, lines);
        line(tr("Email"), a->email, lines);
        line(tr("Address"), a->address, lines);
        addCard(tr("Administrator"), lines);
    }
    auto parties = [&](const std::vector<const PartyRecord *> &found, const QString &title) {
        for (const PartyRecord *p : found) {
            QStringList lines{p->name};
            line(tr("Contact"), p->contactName, lines);
            line(tr("Phone"), p->phone, lines);
            line(tr("Email"), p->email, lines);
            line(tr("Address"), p->address, lines);
            addCard(title, lines);
        }
    };
    const int id = list.row(row).id;
    parties(list.localParties(id), tr("Local Party"));
    parties(list.otherParties(id), tr("Other Party"));
}

void DetailCards::showCopyMenu(QLabel *body, const QString &title, const QPoint &globalPos)
{
    // Deletes a menu that is still open from an earlier request. A closed menu deletes itself
    // through WA_DeleteOnClose, the QPointer then reads null, and this delete does nothing.
    delete m_copyMenu;
    m_copyMenu = new QMenu(this);
    m_copyMenu->setObjectName(QStringLiteral("mnuCardCopy"));
    m_copyMenu->setAttribute(Qt::WA_DeleteOnClose);
    // The selected part, or the whole card when nothing is selected.
    const QString text =
        body->hasSelectedText() ? body->selectedText() : title + QLatin1Char('\n') + body->text();
    QAction *copy = m_copyMenu->addAction(tr("Copy"));
    copy->setObjectName(QStringLiteral("actCardCopy"));
    // text is captured by value when the menu opens, so a later change of selection does not alter
    // what Copy puts on the clipboard.
    connect(copy, &QAction::triggered, this, [text] { QGuiApplication::clipboard()->setText(text); });
    // Built from the same tr("Email") and " : " that showContract writes, so the two must change
    // together.
    const QString prefix = tr("Email") + QStringLiteral(" : ");
    for (const QString &line : body->text().split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        const QString address = line.mid(prefix.size());
        // Adds one action for each email line in the body.
        QAction *copyAddress = m_copyMenu->addAction(tr("Copy E-mail Address"));
        copyAddress->setObjectName(QStringLiteral("actCardCopyEmail"));
        connect(copyAddress, &QAction::triggered, this,
                [address] { QGuiApplication::clipboard()->setText(address); });
    }
    m_copyMenu->popup(globalPos);
}

QStringList DetailCards::cardTitles() const
{
    QStringList out;
    // Matches by object name in the strip's child order, which is the order the cards were added.
    for (const QLabel *l : m_strip->findChildren<QLabel *>(QStringLiteral("cardTitle")))
        out << l->text();
    return out;
}

QStringList DetailCards::cardTexts() const
{
    QStringList out;
    // Same order as cardTitles, so the two lists pair up card by card.
    for (const QLabel *l : m_strip->findChildren<QLabel *>(QStringLiteral("cardText")))
        out << l->text();
    return out;
}
