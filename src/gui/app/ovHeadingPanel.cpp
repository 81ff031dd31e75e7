/*
 * Builds a clickable heading panel out of stacked child widgets: a painted frame, picture labels
 * for the background, the left end and the right end, a stretched gradient label and a caption
 * label. Each setter stores its value and then reruns LayoutParts or PaintGradient, which
 * recompute the parts' geometry, their stacking order and the gradient bitmap. resizeEvent reruns
 * both. Every part ignores the mouse, so a left-button release inside the panel reaches
 * mouseReleaseEvent and fires OnClick. Widgets added to the panel later get an event filter, so
 * LayoutParts runs again when they show.
 */
#include "gui/app/ovHeadingPanel.h"

#include <QChildEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// The frame: a rectangle over the whole panel, filled, with a one-pixel outline.
class FramePart : public QWidget
{
public:
    explicit FramePart(QWidget *parent) : QWidget(parent) {}
    // Pen colour for the outline. The panel copies its border colour here in the constructor and
    // again in setBorderColor.
    QColor outline;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgb(TovHeadingPanel::frameFillColor));
        p.setPen(outline);
        // The rectangle is shrunk by one pixel on the right and bottom so that the one-pixel
        // outline falls inside the widget. Drawn with rect() itself, those two edges would land
        // just outside it and not show.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QLabel *makePicture(QWidget *parent, bool stretched)
{
    auto *label = new QLabel(parent);
    // A stretched label scales its pixmap to the label's size. The others show the pixmap at its
    // own size, centred.
    label->setScaledContents(stretched);
    label->setAlignment(Qt::AlignCenter);
    // Clicks on any part are the panel's.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

bool hasPicture(const QLabel *label)
{
    // A label counts as having a picture only while its pixmap is non-null, so clearing a picture
    // with an empty QPixmap makes LayoutParts lower that part again.
    return !label->pixmap().isNull();
}

} // namespace

TovHeadingPanel::TovHeadingPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false); // the parent's background and colour show through

    auto *frame = new FramePart(this);
    // The outline starts from the header's default border colour; setBorderColor later replaces it
    // and repaints the frame.
    frame->outline = m_borderColor;
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frame = frame;
    m_background = makePicture(this, true);
    m_left = makePicture(this, false);
    m_right = makePicture(this, false);
    // Children stack in creation order. Until LayoutParts reorders them, the gradient covers the
    // frame and the pictures, and the caption lies over everything.
    m_gradientPicture = makePicture(this, true);
    m_caption = new QLabel(this);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setAttribute(Qt::WA_TranslucentBackground);

    // The bitmap is allocated once at a fixed size; PaintGradient only rewrites its rows.
    m_bitmap = QImage(gradientBitmapSize, gradientBitmapSize, QImage::Format_RGB32);
    // At this default 185 x 25 size, LayoutParts gives the end pictures 23-pixel squares.
    resize(185, 25);
    LayoutParts();
    PaintGradient();
}

bool TovHeadingPanel::isPart(const QObject *object) const
{
    return object == m_frame || object == m_background || object == m_left || object == m_right ||
           object == m_gradientPicture || object == m_caption;
}

QString TovHeadingPanel::Caption() const
{
    return m_caption->text();
}

void TovHeadingPanel::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    m_caption->adjustSize();
    LayoutParts();
}

QFont TovHeadingPanel::captionFont() const
{
    return m_caption->font();
}

void TovHeadingPanel::setCaptionFont(const QFont &font)
{
    m_caption->setFont(font);
    m_caption->adjustSize();
    LayoutParts();
}

void TovHeadingPanel::setBGPicture(const QPixmap &picture)
{
    m_bgPicture = picture;
    m_background->setPixmap(picture);
    LayoutParts();
}

void TovHeadingPanel::setRightPicture(const QPixmap &picture)
{
    m_rightPicture = picture;
    m_right->setPixmap(picture);
    LayoutParts();
}

void TovHeadingPanel::setLeftPicture(const QPixmap &picture)
{
    m_leftPicture = picture;
    m_left->setPixmap(picture);
    LayoutParts();
}

void TovHeadingPanel::setImageIndex(int index)
{
    m_imageIndex = index;
    LayoutParts();
}

void TovHeadingPanel::setGradient(bool on)
{
    m_gradient = on;
    if (on)
        PaintGradient();
    else
        m_gradientPicture->clear();
}

void TovHeadingPanel::setGradientStart(const QColor &color)
{
    m_gradientStart = color;
    PaintGradient();
}

void TovHeadingPanel::setGradientEnd(const QColor &color)
{
    m_gradientEnd = color;
    PaintGradient();
}

void TovHeadingPanel::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    // m_frame is only ever set to the FramePart made in the constructor, so this cast reaches its
    // outline field.
    static_cast<FramePart *>(m_frame)->outline = color;
    m_frame->update();
}

void TovHeadingPanel::LayoutParts()
{
    const QRect f = rect();
    // The frame covers the whole panel; every other part is inset by one pixel so that the outline
    // stays visible.
    m_frame->setGeometry(f);

    m_background->setGeometry(f.adjusted(1, 1, -1, -1));
    if (hasPicture(m_background)) {
        // A background picture goes in front of the gradient, and the caption is raised again so
        // it stays in front of the background.
        m_background->raise();
        m_caption->raise();
    } else {
        // lower() puts the part beneath the frame, which fills the whole panel, so an empty
        // background is hidden completely.
        m_background->lower();
    }

    m_gradientPicture->setGeometry(f.adjusted(1, 1, -1, -1));

    const int side = f.height() - 2;
    // For the 185 x 25 default: side = 23 and x = 185 - 25 + 1 = 161, so the picture covers
    // columns 161 to 183, just inside the outline at column 184.
    m_right->setGeometry(f.width() - f.height() + 1, f.top() + 1, side, side);
    if (hasPicture(m_right))
        m_right->raise();
    else
        m_right->lower();

    m_left->setGeometry(f.left() + 1, f.top() + 1, side, side);
    // The picture from the list is shown without changing what LeftPicture() returns, and because
    // LayoutParts runs after every setter, it replaces a picture given by setLeftPicture.
    if (m_images && m_imageIndex >= 0 && m_imageIndex < m_images->size())
        m_left->setPixmap(m_images->at(m_imageIndex)); // an index outside the list is ignored

    int captionLeft = f.left() + 4;
    if (hasPicture(m_left)) {
        m_left->raise();
        // With a 23-pixel left picture the caption starts at x = 1 + 23 + 4 = 28; without one it
        // starts at x = 4.
        captionLeft = f.left() + m_left->width() + 4;
    } else {
        m_left->lower();
    }
    // Centres the caption, then lifts it by 2 pixels: a 16-pixel-high caption in a 25-pixel panel
    // gets y = 12 - 8 - 2 = 2.
    m_caption->move(captionLeft, f.top() + f.height() / 2 - m_caption->height() / 2 - 2);
}

void TovHeadingPanel::PaintGradient()
{
    if (!m_gradient) {
        // Off, the label is hidden rather than cleared, so turning the gradient back on repaints
        // it and shows it again.
        m_gradientPicture->hide();
        return;
    }
    const QColor start = m_gradientStart.toRgb();
    const QColor end = m_gradientEnd.toRgb();
    const int h = m_bitmap.height();
    // For the default colours each channel goes from 240 to 208, so step = -32 / 105, about
    // -0.305. ceil rounds toward zero for negative steps: row 4 gives 240 - 1 = 239 and row 104
    // gives 240 - 31 = 209.
    const double stepR = double(end.red() - start.red()) / h;
    const double stepG = double(end.green() - start.green()) / h;
    const double stepB = double(end.blue() - start.blue()) / h;
    for (int i = 0; i < h; ++i) {
        // The last row stops one step short of the end colour.
        const QRgb row =
            qRgb(start.red() + int(std::ceil(stepR * i)), start.green() + int(std::ceil(stepG * i)),
                 start.blue() + int(std::ceil(stepB * i)));
        // In Format_RGB32 each pixel is one 32-bit QRgb, so a whole row can be filled with the
        // same value.
        auto *line = reinterpret_cast<QRgb *>(m_bitmap.scanLine(i));
        std::fill(line, line + m_bitmap.width(), row);
    }
    // The 105 x 105 bitmap is stretched by the label to the panel's inner area, so the gradient
    // always spans the full height.
    m_gradientPicture->setPixmap(QPixmap::fromImage(m_bitmap));
    m_gradientPicture->show();
}

void TovHeadingPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Both run again on resize: the part geometry follows the new size, and the gradient is
    // repainted and shown again if it is on.
    LayoutParts();
    PaintGradient();
}

void TovHeadingPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // The release must be inside the panel, so pressing and then dragging out before releasing
    // fires no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick(this);
}

bool TovHeadingPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // Only widgets that are not parts are watched, so only their Show events rerun the layout.
        if (child->isWidgetType() && !isPart(child))
            child->installEventFilter(this);
    }
    return QFrame::event(event);
}

bool TovHeadingPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Controls placed on the panel go in front of the parts when they show.
    if (event->type() == QEvent::Show && watched->parent() == this && !isPart(watched))
        LayoutParts();
    // Events are never swallowed: the filter only observes, then passes the event on.
    return QFrame::eventFilter(watched, event);
}
