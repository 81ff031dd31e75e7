/*
 * Declares the heading panel's designer-visible properties, its picture and gradient settings, and
 * read access to each part widget, so that callers can inspect the stacked labels directly. State
 * lives in plain members. The setters defined in the source store a value, then rerun the layout
 * or the gradient painting.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QPixmap>

class QLabel;

// A panel with a vertical colour gradient inside a one-pixel frame, optional
// pictures (background, left end, right end) and a caption; a click anywhere
// on it fires OnClick. Used as heading, background and navigation button.
class TovHeadingPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QFont Font READ captionFont WRITE setCaptionFont)
    Q_PROPERTY(QPixmap BGPicture READ BGPicture WRITE setBGPicture)
    Q_PROPERTY(QPixmap RightPicture READ RightPicture WRITE setRightPicture)
    Q_PROPERTY(QPixmap LeftPicture READ LeftPicture WRITE setLeftPicture)
    Q_PROPERTY(bool Gradient READ Gradient WRITE setGradient)
    Q_PROPERTY(QColor GradientStart READ GradientStart WRITE setGradientStart)
    Q_PROPERTY(QColor GradientEnd READ GradientEnd WRITE setGradientEnd)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE setImageIndex)

public:
    // Side of the square gradient bitmap. The gradient label stretches it to the panel's inner
    // area, so the 105 rows only set how finely the colour steps.
    static constexpr int gradientBitmapSize = 105;
    // Colour the frame part fills the panel with, under every other part; it is passed to
    // QColor::fromRgb.
    static constexpr QRgb frameFillColor = 0xE0E0E0;

    explicit TovHeadingPanel(QWidget *parent = nullptr);

    QString Caption() const;
    void setCaption(const QString &caption);
    QFont captionFont() const;
    void setCaptionFont(const QFont &font);

    QPixmap BGPicture() const { return m_bgPicture; }
    void setBGPicture(const QPixmap &picture);
    QPixmap RightPicture() const { return m_rightPicture; }
    void setRightPicture(const QPixmap &picture);
    QPixmap LeftPicture() const { return m_leftPicture; }
    void setLeftPicture(const QPixmap &picture);

    bool Gradient() const { return m_gradient; }
    void setGradient(bool on);
    QColor GradientStart() const { return m_gradientStart; }
    void setGradientStart(const QColor &color);
    QColor GradientEnd() const { return m_gradientEnd; }
    void setGradientEnd(const QColor &color);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    // The image list the left picture comes from; the panel does not own it.
    const QList<QPixmap> *Images() const { return m_images; }
    // The pointer is read on each LayoutParts call, so the list must stay alive while it is set.
    // Setting it does not lay out again, so the chosen picture appears on the next layout.
    void setImages(const QList<QPixmap> *images) { m_images = images; }
    int ImageIndex() const { return m_imageIndex; }
    // The index takes effect only while a list is set and the index is within it; other values
    // leave the left picture as it was.
    void setImageIndex(int index);

    // Both are run by every setter that changes what they use, and by resizeEvent; calling them
    // again with no change repeats the same result.
    void LayoutParts();
    void PaintGradient();

    // The parts, back to front as created.
    QWidget *framePart() const { return m_frame; }
    QLabel *backgroundPart() const { return m_background; }
    QLabel *leftPart() const { return m_left; }
    QLabel *rightPart() const { return m_right; }
    QLabel *gradientPart() const { return m_gradientPicture; }
    QLabel *captionPart() const { return m_caption; }
    // The 105 x 105 bitmap the gradient picture stretches.
    const QImage &gradientBitmap() const { return m_bitmap; }

signals:
    // The sender is the panel itself, so one slot can serve several panels and still tell which
    // one was clicked.
    void OnClick(TovHeadingPanel *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Compares against the six part pointers, so that the panel's own labels are never treated as
    // controls placed on it.
    bool isPart(const QObject *object) const;

    QWidget *m_frame = nullptr;
    QLabel *m_background = nullptr;
    QLabel *m_left = nullptr;
    QLabel *m_right = nullptr;
    QLabel *m_gradientPicture = nullptr;
    QLabel *m_caption = nullptr;
    // RGB32 image of gradientBitmapSize squared pixels, rewritten in place by PaintGradient.
    QImage m_bitmap;

    QPixmap m_bgPicture;
    QPixmap m_rightPicture;
    QPixmap m_leftPicture;
    // The gradient is on by default; the constructor paints it once.
    bool m_gradient = true;
    QColor m_gradientStart{0xF0, 0xF0, 0xF0};
    QColor m_gradientEnd{0xD0, 0xD0, 0xD0};
    QColor m_borderColor{0xB0, 0xB0, 0xB0};
    // No list by default, so the left picture comes only from setLeftPicture.
    const QList<QPixmap> *m_images = nullptr;
    // With a non-empty list set, index 0 shows its first picture on the next layout.
    int m_imageIndex = 0;
};
