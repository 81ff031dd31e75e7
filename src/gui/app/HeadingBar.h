#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLabel;

// A window's heading: a bar in the heading colour with a 24-pixel icon and a
// white bold title. Its colours are its own, whatever the skin.
class HeadingBar : public QWidget
{
    Q_OBJECT
public:
    HeadingBar(const QIcon &icon, const QString &title, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setTitle(const QString &title);
    QString title() const;
    void setIcon(const QIcon &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QLabel *m_icon;
    QLabel *m_title;
};
