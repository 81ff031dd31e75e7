/*
 * Draws a window's heading: the widget paints its own background colour, and two labels sit over
 * it in a horizontal layout, a 24-pixel icon and the title. A trailing stretch keeps both labels
 * at the left.
 */
#include "gui/app/HeadingBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

HeadingBar::HeadingBar(const QIcon &icon, const QString &title, QWidget *parent)
    : QWidget(parent), m_color(0x15, 0x40, 0x6A), m_icon(new QLabel(this)), m_title(new QLabel(title, this))
{
    // 32 pixels is the 24-pixel icon plus the 4-pixel top and bottom margins.
    setFixedHeight(32);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);
    m_icon->setFixedSize(24, 24);
    // A transparent label lets the painted heading colour show behind the icon.
    m_icon->setStyleSheet(QStringLiteral("background: transparent;"));
    setIcon(icon);
    m_title->setObjectName(QStringLiteral("lblHeading"));
    // Its own sheet wins over any skin's: white on the heading colour.
    m_title->setStyleSheet(
        QStringLiteral("color: white; background: transparent; font-weight: bold; font-size: 13px;"));
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addStretch(1);
}

void HeadingBar::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void HeadingBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString HeadingBar::title() const
{
    return m_title->text();
}

void HeadingBar::setIcon(const QIcon &icon)
{
    m_icon->setPixmap(icon.pixmap(24, 24));
}

void HeadingBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The whole rectangle is filled on every paint. setColor calls update so the new colour
    // appears.
    p.fillRect(rect(), m_color);
}
