#include "gui/app/uFrmProgress.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QColor bandColor(0x9B, 0xCD, 0xFF);

QFont tahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// The band across the top: filled, outlined in grey.
class BandShape : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), bandColor);
        p.setPen(Qt::gray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

TfrmProgress::TfrmProgress(QWidget *mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(tr("Progress"));
    setFixedSize(323, 132);
    setFont(tahoma(11));
    // Double buffering is Qt's own; the window paints its background itself.
    setAutoFillBackground(true);

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    box->setFrameShape(QFrame::NoFrame);
    box->setGeometry(rect());

    m_shape = new BandShape(box);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setGeometry(0, 0, 323, 31);

    m_operation = new QLabel(box);
    m_operation->setObjectName(QStringLiteral("lbOperation"));
    m_operation->setFont(tahoma(13));
    m_operation->setAutoFillBackground(true);
    m_operation->setGeometry(8, 8, 307, 17);
    // The title sits on the band in the band's colour. Set now rather than on
    // activation: a border-less tool window is seldom activated.
    QPalette operationPalette = m_operation->palette();
    operationPalette.setColor(QPalette::Window, bandColor);
    m_operation->setPalette(operationPalette);

    m_details = new QLabel(box);
    m_details->setObjectName(QStringLiteral("lbDetails"));
    m_details->setFont(tahoma(11));
    m_details->setAlignment(Qt::AlignCenter);
    m_details->setGeometry(8, 44, 309, 29);
    QPalette detailPalette = m_details->palette();
    detailPalette.setColor(QPalette::WindowText, Qt::blue);
    m_details->setPalette(detailPalette);

    m_bar = new QProgressBar(box);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(8, 76, 309, 18);
    // A flat bar in the green the upgrade has always shown.
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #9A9A9A; background: #F4F4F4; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5EE83A, stop:0.5 "
        "#28D300, stop:1 #1FA800); }"));

    m_cancel = new QPushButton(tr("Cancel"), box);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setGeometry(240, 101, 77, 24);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
}

bool TfrmProgress::ShowCancellableProgress(const QString &operation, const QString &detail, double position)
{
    if (!isVisible()) {
        m_cancelRequested = false;
        setWindowModality(Qt::ApplicationModal);
        m_cancel->show();
        m_lastEvents.invalidate();
    }
    ShowProgress(operation, detail, nullptr, position);
    // The user's click must get through while the work holds the thread.
    if (!m_lastEvents.isValid() || m_lastEvents.elapsed() >= 40) {
        QCoreApplication::processEvents();
        m_lastEvents.start();
    }
    return !m_cancelRequested;
}

void TfrmProgress::ShowProgress(const QString &operation, const QString &detail, QWidget *anchor,
                                double position)
{
    const bool newOperation = operation != m_operation->text();
    m_operation->setText(operation);
    m_details->setText(detail);
    m_bar->setValue(qBound(0, int(position), 100));

    QWidget *on = anchor ? anchor : m_mainWindow.data();
    if (on) {
        const QRect a = on->frameGeometry();
        move(a.left() + a.width() / 2 - width() / 2, a.top() + a.height() / 2 - height() / 2);
    }
    const bool wasHidden = !isVisible();
    if (wasHidden) {
        show();
        raise();
        // The caller keeps the thread busy, so nothing waits for the event
        // loop: a new window is mapped once here.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The parts are painted now rather than by the event loop. A migration
    // reports every row, so between steps the window repaints at most every
    // 40 ms: painting each of 100,000 rows would make the upgrade five
    // times slower, while the eye sees no difference.
    if (wasHidden || newOperation || !m_lastPaint.isValid() || m_lastPaint.elapsed() >= 40) {
        m_details->repaint();
        m_operation->repaint();
        m_bar->repaint();
        m_lastPaint.start();
    }
}

void TfrmProgress::HideProgress()
{
    hide();
    m_cancel->hide();
    setWindowModality(Qt::NonModal);
}
