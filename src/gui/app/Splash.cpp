/*
 * Shows a frameless, always-on-top start-up window sized to the splash picture, with the version
 * near its top-right corner and a notice along its bottom edge. A timer started in the constructor
 * sets the flag SplashDone reports after holdMs, and the caller polls that flag. The version text
 * is filled in only when the window is first shown.
 */
#include "gui/app/Splash.h"

#include "gui/app/Icons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// Small grey text on a see-through background, so the picture shows behind each label.
QLabel *greyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("Tahoma"));
    // The sans-serif hint lets Qt pick a similar face where the named font is missing.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xA0, 0xA0, 0xA4));
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

TfrmSplash::TfrmSplash(QString appVersion)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_appVersion(std::move(appVersion))
{
    setObjectName(QStringLiteral("frmSplash"));
    const QPixmap picture = Icons::splashPicture();

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(picture);
    image->setGeometry(0, 0, picture.width(), picture.height());
    setFixedSize(picture.size());

    QLabel *ver = greyLabel(tr("Ver : "), this);
    ver->setObjectName(QStringLiteral("lbl1"));
    m_version = greyLabel(QString(), this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    auto *versionRow = new QWidget(this);
    auto *row = new QHBoxLayout(versionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    ver->setParent(versionRow);
    m_version->setParent(versionRow);
    row->addStretch(1);
    row->addWidget(ver);
    row->addWidget(m_version);
    // A 160 × 16 row 8 pixels in from the top and right edges; the stretch pushes the text to its
    // right end. For a 400-pixel-wide picture the row starts at x = 232.
    versionRow->setGeometry(width() - 168, 8, 160, 16);

    QLabel *notice = greyLabel(tr("Copyright (c) 2026 Orvisk. Released under the MIT License."), this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    QPalette noticePalette = notice->palette();
    noticePalette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    notice->setPalette(noticePalette);
    notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 8-pixel side margins; the 18-pixel strip ends 8 pixels above the bottom edge.
    notice->setGeometry(8, height() - 26, width() - 16, 18);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The timer repeats, but each timeout only sets m_done again, so the flag stays true from the
    // first one on.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(holdMs);
    connect(m_timer, &QTimer::timeout, this, [this] { m_done = true; });
    m_timer->start();
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A splash window is not activated by the window manager, so its first
    // showing stands in for its first activation.
    if (!m_shown) {
        m_shown = true;
        m_version->setText(m_appVersion);
    }
}
