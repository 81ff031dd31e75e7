#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

// One group of a ribbon page: large buttons (icon over caption) and columns of
// up to three small buttons, with the group's caption underneath.
class RibbonGroup : public QFrame
{
    Q_OBJECT
public:
    RibbonGroup(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }

    // A large button for the action; objectName names the button.
    QToolButton *addLargeButton(QAction *action, const QString &objectName);
    // A small button, stacked under the previous small one while a column has room.
    QToolButton *addSmallButton(QAction *action, const QString &objectName);
    // A button that drops down the menu; iconOnly leaves out the caption.
    QToolButton *addLargeDropDown(const QString &caption, const QIcon &icon, QMenu *menu,
                                  const QString &objectName, bool iconOnly = false);
    QToolButton *addSmallDropDown(const QString &caption, const QIcon &icon, QMenu *menu,
                                  const QString &objectName);
    void addWidget(QWidget *widget);
    // Compact: buttons show their icon only (the caption stays in the
    // tooltip), for a window too narrow to show every caption whole.
    void setCompact(bool compact);

private:
    QToolButton *makeButton(const QString &objectName, bool large);
    void addSmall(QToolButton *button);

    QString m_caption;
    QList<QToolButton *> m_large;
    QList<QToolButton *> m_small;
    QHBoxLayout *m_items;
    QGridLayout *m_smallColumn = nullptr;
    int m_smallCount = 0;
};

// Our ribbon: an application button, tabs, and under them the current tab's
// page of groups. 116 pixels high; it can be minimised to its tab row.
class Ribbon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ribbonHeight = 116;

    explicit Ribbon(QWidget *parent = nullptr);

    QToolButton *applicationButton() const { return m_appButton; }

    // Adds a tab with an empty page; the tab's index.
    int addTab(const QString &caption, const QString &pageObjectName);
    RibbonGroup *addGroup(int tab, const QString &caption, const QString &objectName);
    // The tab's group of that name, added at the end when it is not there yet:
    // command files that share a group each add their buttons to it.
    RibbonGroup *group(int tab, const QString &caption, const QString &objectName);
    int count() const;
    QString tabText(int tab) const;
    QWidget *page(int tab) const;

    void setTabVisible(int tab, bool visible);
    bool isTabVisible(int tab) const;
    void setCurrentTab(int tab);
    int currentTab() const;

    // The ribbon's own colours, used while no skin styles it: "Blue" or none.
    void setColorScheme(const QString &scheme);
    QString colorScheme() const { return m_scheme; }

    void setMinimized(bool minimized);
    bool isMinimized() const { return m_minimized; }

    QSize sizeHint() const override;

signals:
    void currentTabChanged(int tab);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitPage(int tab);
    void fitSoon();

    QToolButton *m_appButton;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<QHBoxLayout *> m_pageLayouts;
    QString m_scheme;
    bool m_minimized = false;
    bool m_fitQueued = false;
};
