/*
 * Builds a ribbon-style header from a tab bar, a stack of pages, and RibbonGroups of tool buttons
 * on each page. addTab creates a page whose row ends in a stretch, and groups are inserted before
 * it. Within a group, large buttons stand side by side and small ones stack three to a column.
 * After a resize, a style or font change, or a switch to another tab, fitPage measures the current
 * page and makes groups compact (icons only) from the last one back until the page fits. A double
 * click on a tab, or the context menu, folds the ribbon down to its tab row.
 */
#include "gui/app/Ribbon.h"

#include "gui/app/Icons.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Heights in pixels. The folded ribbon is tabRowHeight plus 2. A large button's 68 holds a
// 32-pixel icon with its caption underneath; a small button's 22 holds a 16-pixel icon beside its
// caption.
constexpr int tabRowHeight = 26;
constexpr int largeButtonHeight = 68;
constexpr int smallButtonHeight = 22;
// Drop-downs say so in their caption; the style's corner arrow would cover the text.
const QString dropDownMark = QStringLiteral(" \u25BE");

// The ribbon's own colours while no skin styles it.
const char *blueScheme = R"(
Ribbon { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #DBE6F4, stop:1 #C5D6EC); }
QTabBar#ribbonTabs { background: transparent; }
QTabBar#ribbonTabs::tab { color: #15406A; padding: 4px 14px; margin-top: 3px; border: 1px solid transparent;
  border-top-left-radius: 3px; border-top-right-radius: 3px; }
QTabBar#ribbonTabs::tab:selected { background: #F4F8FD; border-color: #8DB2E3; border-bottom-color: #F4F8FD; }
QTabBar#ribbonTabs::tab:hover:!selected { background: #E8F0FA; border-color: #B9CFEA; }
QStackedWidget#ribbonPages { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F8FD, stop:1 #D7E4F4);
  border: 1px solid #8DB2E3; border-radius: 3px; }
RibbonGroup { border-right: 1px solid #AFC8E6; background: transparent; }
QLabel#ribbonGroupCaption { color: #3E6AAA; }
QToolButton#btnApplication { border: 1px solid #2A5FA8; border-radius: 11px;
  background: qradialgradient(cx:0.4, cy:0.3, radius:0.9, fx:0.4, fy:0.3, stop:0 #8FC0F0, stop:1 #245A9A); }
RibbonGroup QToolButton { color: #15406A; border: 1px solid transparent; border-radius: 3px; }
RibbonGroup QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFF6D6, stop:1 #FFD97A);
  border-color: #E8C060; }
RibbonGroup QToolButton:pressed, RibbonGroup QToolButton:checked {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FCD38A, stop:1 #F7A84A); border-color: #C28A30; }
RibbonGroup QToolButton:disabled { color: #8A9BB0; }
RibbonGroup QToolButton::menu-indicator { image: none; width: 0px; }
)";

// Forgets the sizes a layout, its nested layouts and the groups in it
// remember: they keep the size hints of the buttons' former style until
// they are laid out again, which would measure the page at its old width.
void forgetSizes(QLayout *layout)
{
    // itemAt returns null past the last item, which ends the loop.
    for (int i = 0; QLayoutItem *item = layout->itemAt(i); ++i) {
        if (QLayout *nested = item->layout()) {
            forgetSizes(nested);
        } else if (QWidget *widget = item->widget(); widget && widget->layout()) {
            forgetSizes(widget->layout());
            widget->updateGeometry(); // the item keeps the widget's size hint too
        }
    }
    // Invalidated only after the nested layouts, so this layout reads their freshly forgotten
    // sizes.
    layout->invalidate();
}

} // namespace

RibbonGroup::RibbonGroup(const QString &caption, QWidget *parent) : QFrame(parent), m_caption(caption)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 2, 3, 1);
    outer->setSpacing(0);
    m_items = new QHBoxLayout;
    m_items->setSpacing(1);
    m_items->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the buttons all the spare height, which keeps the caption label at the
    // bottom.
    outer->addLayout(m_items, 1);
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("ribbonGroupCaption"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    outer->addWidget(label);
}

QToolButton *RibbonGroup::makeButton(const QString &objectName, bool large)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (large) {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setFixedHeight(largeButtonHeight);
        // Never narrower than its caption: a narrow window goes compact instead.
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // m_large and m_small record the buttons so setCompact can switch their styles later.
        m_large.append(button);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setFixedHeight(smallButtonHeight);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_small.append(button);
    }
    return button;
}

namespace {
// The caption and, when there is one, the shortcut.
void completeToolTip(QAction *action)
{
    QString tip = action->toolTip();
    if (tip.isEmpty())
        tip = action->text().remove(QLatin1Char('&'));
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    // The key is appended only when the tip does not already name it. "Open a register (Ctrl+O)"
    // stays as it is wherever the native text of the key is "Ctrl+O".
    if (!keys.isEmpty() && !tip.contains(keys))
        tip += QStringLiteral(" (") + keys + QLatin1Char(')');
    action->setToolTip(tip);
}

// The style keeps a button lit after its menu closed under the mouse: no
// leave event comes, so clear the hover by hand.
void unlightAfterMenu(QToolButton *button, QMenu *menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, button, [button] {
        // Deferred to the next pass of the event loop, once the menu has gone, so the cursor
        // position is the final one.
        QTimer::singleShot(0, button, [button] {
            // A cursor still on the button keeps the hover, which is correct in that case.
            if (!button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                button->setAttribute(Qt::WA_UnderMouse, false);
                button->update();
            }
        });
    });
}
} // namespace

void RibbonGroup::setCompact(bool compact)
{
    for (QToolButton *button : std::as_const(m_large)) {
        // A drop-down made icon-only stays so even when the group is not compact.
        const bool iconOnly = button->property("iconOnly").toBool();
        button->setToolButtonStyle(compact || iconOnly ? Qt::ToolButtonIconOnly
                                                       : Qt::ToolButtonTextUnderIcon);
    }
    for (QToolButton *button : std::as_const(m_small))
        button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

QToolButton *RibbonGroup::addLargeButton(QAction *action, const QString &objectName)
{
    QToolButton *button = makeButton(objectName, true);
    completeToolTip(action);
    button->setDefaultAction(action);
    m_items->addWidget(button, 0, Qt::AlignTop);
    // The same reset happens in addLargeDropDown and addWidget, so any wide item ends the current
    // column of small buttons.
    m_smallColumn = nullptr; // small buttons after a large one start a new column
    return button;
}

void RibbonGroup::addSmall(QToolButton *button)
{
    // A new column starts when none is open or the open one holds three. For example, five small
    // buttons after a large one form columns of three and two.
    if (!m_smallColumn || m_smallCount == 3) {
        m_smallColumn = new QGridLayout;
        m_smallColumn->setSpacing(1);
        m_smallColumn->setContentsMargins(0, 0, 0, 0);
        // Row 3 takes the spare height, so a column with fewer than three buttons keeps them at
        // the top.
        m_smallColumn->setRowStretch(3, 1);
        m_items->addLayout(m_smallColumn);
        m_smallCount = 0;
    }
    m_smallColumn->addWidget(button, m_smallCount++, 0, Qt::AlignLeft | Qt::AlignTop);
}

QToolButton *RibbonGroup::addSmallButton(QAction *action, const QString &objectName)
{
    QToolButton *button = makeButton(objectName, false);
    completeToolTip(action);
    button->setDefaultAction(action);
    addSmall(button);
    return button;
}

QToolButton *RibbonGroup::addLargeDropDown(const QString &caption, const QIcon &icon, QMenu *menu,
                                           const QString &objectName, bool iconOnly)
{
    QToolButton *button = makeButton(objectName, true);
    // The caption carries the drop-down mark, while the tooltip keeps the bare caption.
    button->setText(caption + dropDownMark);
    button->setToolTip(caption);
    button->setIcon(icon);
    button->setMenu(menu);
    // InstantPopup opens the menu on any click, with no separate arrow part.
    button->setPopupMode(QToolButton::InstantPopup);
    unlightAfterMenu(button, menu);
    if (iconOnly) {
        // The property is read by setCompact, which would otherwise give the button its caption
        // back.
        button->setProperty("iconOnly", true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_items->addWidget(button, 0, Qt::AlignTop);
    m_smallColumn = nullptr;
    return button;
}

QToolButton *RibbonGroup::addSmallDropDown(const QString &caption, const QIcon &icon, QMenu *menu,
                                           const QString &objectName)
{
    QToolButton *button = makeButton(objectName, false);
    button->setText(caption + dropDownMark);
    button->setToolTip(caption);
    button->setIcon(icon);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    unlightAfterMenu(button, menu);
    addSmall(button);
    return button;
}

void RibbonGroup::addWidget(QWidget *widget)
{
    // Reparenting makes the group the widget's owner, so it is deleted with the group.
    widget->setParent(this);
    m_items->addWidget(widget, 0, Qt::AlignTop);
    m_smallColumn = nullptr;
}

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbon"));
    setAttribute(Qt::WA_StyledBackground);

    m_appButton = new QToolButton(this);
    m_appButton->setObjectName(QStringLiteral("btnApplication"));
    m_appButton->setIcon(Icons::logo());
    m_appButton->setIconSize(QSize(18, 18));
    m_appButton->setFixedSize(24, 24);
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    m_appButton->setToolTip(tr("Pactora"));
    m_appButton->setFocusPolicy(Qt::NoFocus);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("ribbonTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ribbonPages"));

    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(4, 1, 4, 0);
    tabRow->setSpacing(6);
    tabRow->addWidget(m_appButton);
    // Aligned to the bottom so the tabs meet the page below them.
    tabRow->addWidget(m_tabs, 0, Qt::AlignBottom);
    tabRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(0);
    layout->addLayout(tabRow);
    layout->addWidget(m_pages, 1);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        // Only the current page is fitted on a resize, so a page is fitted again when it becomes
        // current.
        fitPage(index);
        emit currentTabChanged(index);
    });
    // A double click on a tab folds the ribbon to its tab row and back.
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this](int) { setMinimized(!m_minimized); });

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The fixed height and sizeHint both give the same height, folded or not.
    setFixedHeight(ribbonHeight);
    setColorScheme(QStringLiteral("Blue"));
}

QSize Ribbon::sizeHint() const
{
    // While folded the page stack is hidden, so only the tab row and its 2-pixel margin count.
    return QSize(QWidget::sizeHint().width(), m_minimized ? tabRowHeight + 2 : ribbonHeight);
}

int Ribbon::addTab(const QString &caption, const QString &pageObjectName)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(pageObjectName);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The stretch stays last, so the groups inserted before it line up from the left.
    layout->addStretch(1);
    m_pageLayouts.append(layout);
    m_pages->addWidget(page);
    // Pages and tabs are appended together, so the returned tab index is also the page's index in
    // the stack and in m_pageLayouts.
    return m_tabs->addTab(caption);
}

RibbonGroup *Ribbon::addGroup(int tab, const QString &caption, const QString &objectName)
{
    auto *group = new RibbonGroup(caption, page(tab));
    group->setObjectName(objectName);
    QHBoxLayout *layout = m_pageLayouts.at(tab);
    // count() - 1 is the closing stretch, so the new group becomes the last group before it.
    layout->insertWidget(layout->count() - 1, group); // before the closing stretch
    return group;
}

RibbonGroup *Ribbon::group(int tab, const QString &caption, const QString &objectName)
{
    // Only the page's direct children are searched. Asking again for an object name already in use
    // returns that group, and the new caption is ignored, so several command files can share one
    // group.
    if (auto *existing = page(tab)->findChild<RibbonGroup *>(objectName, Qt::FindDirectChildrenOnly))
        return existing;
    return addGroup(tab, caption, objectName);
}

int Ribbon::count() const
{
    return m_tabs->count();
}

QString Ribbon::tabText(int tab) const
{
    return m_tabs->tabText(tab);
}

QWidget *Ribbon::page(int tab) const
{
    return m_pages->widget(tab);
}

void Ribbon::setTabVisible(int tab, bool visible)
{
    m_tabs->setTabVisible(tab, visible);
    // The bar keeps the size it had with fewer tabs unless told; it would
    // then scroll the other tabs out of sight.
    m_tabs->updateGeometry();
    // Resizing to the new hint makes the bar show all its visible tabs at once.
    m_tabs->resize(m_tabs->sizeHint());
    // A hidden tab cannot stay the current one.
    if (!visible && m_tabs->currentIndex() == tab) {
        // The first visible tab from the left becomes current. If no tab is visible, the current
        // tab stays.
        for (int i = 0; i < m_tabs->count(); ++i) {
            if (m_tabs->isTabVisible(i)) {
                m_tabs->setCurrentIndex(i);
                break;
            }
        }
    }
}

bool Ribbon::isTabVisible(int tab) const
{
    return m_tabs->isTabVisible(tab);
}

void Ribbon::setCurrentTab(int tab)
{
    // A request for a hidden tab is ignored, and the current tab stays.
    if (m_tabs->isTabVisible(tab))
        m_tabs->setCurrentIndex(tab);
}

int Ribbon::currentTab() const
{
    return m_tabs->currentIndex();
}

void Ribbon::setColorScheme(const QString &scheme)
{
    m_scheme = scheme;
    // Any scheme other than "Blue" clears the sheet, leaving the ribbon to the application's skin
    // or style.
    setStyleSheet(scheme == QLatin1String("Blue") ? QString::fromLatin1(blueScheme) : QString());
}

void Ribbon::setMinimized(bool minimized)
{
    m_minimized = minimized;
    m_pages->setVisible(!minimized);
    // The fixed height changes along with the hidden pages, so the window gives or takes the room.
    setFixedHeight(minimized ? tabRowHeight + 2 : ribbonHeight);
}

void Ribbon::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitSoon();
}

void Ribbon::fitSoon()
{
    // A new skin or font changes the buttons' sizes without a resize; the
    // style reaches every child first, so the page is measured afterwards.
    if (m_fitQueued)
        return;
    // The flag merges several change events in one pass into a single fit.
    m_fitQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_fitQueued = false;
        // The tab current when the timer fires is fitted, not the one current when it was queued.
        fitPage(m_tabs->currentIndex());
    });
}

void Ribbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPage(m_tabs->currentIndex());
}

void Ribbon::fitPage(int tab)
{
    QWidget *p = page(tab);
    // page() returns null for index -1, which currentIndex gives while there are no tabs.
    if (!p)
        return;
    const QList<RibbonGroup *> groups = p->findChildren<RibbonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    const auto width = [p] {
        // Measured again on each call, because every group made compact changes the page's width.
        forgetSizes(p->layout());
        return p->layout()->sizeHint().width();
    };
    // Each fit starts with all captions shown, so a window that grew wider gets them back.
    for (RibbonGroup *group : groups)
        group->setCompact(false);
    // Too narrow for every caption: groups show icons only from the last one
    // on, so the first group's commands, the most used, keep their captions
    // longest.
    const int room = m_pages->contentsRect().width();
    // For example, with groups A, B and C, room 500 and a full width of 620: making C compact
    // gives 540, making B compact gives 470, and A keeps its captions. If every group is compact
    // and the page is still too wide, the loop simply ends.
    for (qsizetype i = groups.size() - 1; i >= 0 && width() > room; --i)
        groups.at(i)->setCompact(true);
    // Lay the buttons out now, at the sizes of the style they ended with.
    for (RibbonGroup *group : groups)
        group->layout()->activate();
    // The group layouts are activated before the page's, so the page places groups whose sizes are
    // already final.
    p->layout()->activate();
}

void Ribbon::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *minimize = menu.addAction(tr("Minimize the Ribbon"));
    minimize->setCheckable(true);
    minimize->setChecked(m_minimized);
    // exec returns null when the menu is dismissed, which leaves the ribbon as it was.
    if (menu.exec(event->globalPos()) == minimize)
        setMinimized(!m_minimized);
}
