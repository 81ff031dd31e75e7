#include "gui/app/Icons.h"

#include "gui/app/GlyphIcon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace Icons {

namespace {

QIcon cached(QIcon &slot, const Glyph &glyph)
{
    return cachedGlyph(slot, glyph);
}

QPen outline(const QColor &color, qreal width = 1.2)
{
    return roundPen(color, width);
}

void drawCylinder(QPainter &p, const QRectF &r, const QColor &light, const QColor &dark)
{
    const qreal capH = r.height() * 0.28;
    QLinearGradient body(r.left(), 0, r.right(), 0);
    body.setColorAt(0, dark);
    body.setColorAt(0.45, light);
    body.setColorAt(1, dark);
    QPainterPath path;
    path.moveTo(r.left(), r.top() + capH / 2);
    path.lineTo(r.left(), r.bottom() - capH / 2);
    path.arcTo(QRectF(r.left(), r.bottom() - capH, r.width(), capH), 180, 180);
    path.lineTo(r.right(), r.top() + capH / 2);
    path.arcTo(QRectF(r.left(), r.top(), r.width(), capH), 0, -180);
    p.setPen(outline(dark.darker(160)));
    p.setBrush(body);
    p.drawPath(path);
    // Bands between the platters.
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(dark.darker(130), 0.9));
    for (qreal f : {0.38, 0.66}) {
        const qreal y = r.top() + (r.height() - capH) * f;
        p.drawArc(QRectF(r.left(), y, r.width(), capH), 180 * 16, 180 * 16);
    }
    p.setPen(outline(dark.darker(160)));
    p.setBrush(light.lighter(130));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), capH));
}

void drawDocument(QPainter &p, const QRectF &r, bool lines = true)
{
    const qreal fold = r.width() * 0.3;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    fill.setColorAt(1, QColor(0xE4, 0xEA, 0xF2));
    p.setPen(outline(QColor(0x6B, 0x7C, 0x93)));
    p.setBrush(fill);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xC9, 0xD3, 0xE0));
    p.drawPath(corner);
    if (lines) {
        p.setPen(outline(QColor(0x8A, 0xA0, 0xBC), 1.4));
        for (qreal y = r.top() + fold + 3; y < r.bottom() - 3; y += 4)
            p.drawLine(QPointF(r.left() + 3.5, y), QPointF(r.right() - 3.5, y));
    }
}

void drawBadge(QPainter &p, const QPointF &centre, qreal radius, const QColor &color)
{
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, color.lighter(140));
    fill.setColorAt(1, color);
    p.setPen(outline(color.darker(150)));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

void drawLetterDisc(QPainter &p, const QString &letter, const QColor &color)
{
    drawBadge(p, QPointF(16, 16), 13.5, color);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, letter);
}

void drawLogoMark(QPainter &p)
{
    QLinearGradient bg(0, 0, 0, 32);
    bg.setColorAt(0, QColor(0x2C, 0x6C, 0xB0));
    bg.setColorAt(1, QColor(0x15, 0x40, 0x6A));
    p.setPen(outline(QColor(0x0E, 0x2B, 0x48)));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 7, 7);
    drawDocument(p, QRectF(8, 5.5, 16, 21), false);
    // A signature stroke and a seal: the contract is settled.
    p.setPen(outline(QColor(0x15, 0x40, 0x6A), 1.3));
    p.drawLine(QPointF(10.5, 12), QPointF(19, 12));
    p.drawLine(QPointF(10.5, 15.5), QPointF(21, 15.5));
    drawBadge(p, QPointF(20.5, 22), 5, QColor(0x2E, 0xA0, 0x43));
    p.setPen(outline(Qt::white, 1.5));
    p.drawPolyline(QPolygonF({QPointF(18.2, 22), QPointF(20, 23.8), QPointF(23, 20.3)}));
}

} // namespace

QIcon logo()
{
    static QIcon icon;
    return cached(icon, drawLogoMark);
}

QIcon database()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        drawCylinder(p, QRectF(6, 3, 20, 26), QColor(0x7F, 0xB6, 0xEE), QColor(0x2A, 0x5F, 0xA8));
    });
}

QIcon newDatabase()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        drawDocument(p, QRectF(5, 2, 19, 26));
        drawBadge(p, QPointF(23, 23), 7, QColor(0x2E, 0xA0, 0x43));
        p.setPen(outline(Qt::white, 2.2));
        p.drawLine(QPointF(23, 19.3), QPointF(23, 26.7));
        p.drawLine(QPointF(19.3, 23), QPointF(26.7, 23));
    });
}

QIcon openDatabase()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        p.setPen(outline(QColor(0x9A, 0x6B, 0x12)));
        p.setBrush(QColor(0xE0, 0xA8, 0x32));
        QPainterPath back;
        back.moveTo(2, 8);
        back.lineTo(11, 8);
        back.lineTo(13, 10.5);
        back.lineTo(27, 10.5);
        back.lineTo(27, 26);
        back.lineTo(2, 26);
        back.closeSubpath();
        p.drawPath(back);
        QLinearGradient front(0, 13, 0, 26);
        front.setColorAt(0, QColor(0xFF, 0xD8, 0x70));
        front.setColorAt(1, QColor(0xF2, 0xB8, 0x3C));
        p.setBrush(front);
        p.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(31, 14), QPointF(27, 26), QPointF(2, 26)}));
    });
}

QIcon closeDatabase()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        drawCylinder(p, QRectF(3, 2, 18, 24), QColor(0x7F, 0xB6, 0xEE), QColor(0x2A, 0x5F, 0xA8));
        drawBadge(p, QPointF(23, 23), 7, QColor(0xD0, 0x3B, 0x2F));
        p.setPen(outline(Qt::white, 2.2));
        p.drawLine(QPointF(20.2, 20.2), QPointF(25.8, 25.8));
        p.drawLine(QPointF(25.8, 20.2), QPointF(20.2, 25.8));
    });
}

QIcon backupDatabase()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        drawCylinder(p, QRectF(11, 2, 17, 22), QColor(0xB7, 0xC6, 0xD8), QColor(0x6B, 0x7C, 0x93));
        drawCylinder(p, QRectF(4, 8, 17, 22), QColor(0x7F, 0xB6, 0xEE), QColor(0x2A, 0x5F, 0xA8));
    });
}

QIcon recent()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        QRadialGradient face(QPointF(13, 12), 18);
        face.setColorAt(0, Qt::white);
        face.setColorAt(1, QColor(0xD6, 0xE4, 0xF5));
        p.setPen(outline(QColor(0x2A, 0x5F, 0xA8), 2));
        p.setBrush(face);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setPen(outline(QColor(0x1D, 0x2B, 0x3A), 2.2));
        p.drawLine(QPointF(16, 16), QPointF(16, 8));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
    });
}

QIcon rights()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        QPainterPath shield;
        shield.moveTo(16, 2.5);
        shield.cubicTo(21, 5, 25, 5.5, 27.5, 5.5);
        shield.cubicTo(27.5, 17, 24, 25, 16, 29.5);
        shield.cubicTo(8, 25, 4.5, 17, 4.5, 5.5);
        shield.cubicTo(7, 5.5, 11, 5, 16, 2.5);
        QLinearGradient fill(0, 2, 0, 30);
        fill.setColorAt(0, QColor(0xF7, 0xD3, 0x5C));
        fill.setColorAt(1, QColor(0xD4, 0x9A, 0x12));
        p.setPen(outline(QColor(0x8A, 0x62, 0x08)));
        p.setBrush(fill);
        p.drawPath(shield);
        p.setPen(outline(QColor(0x6B, 0x4A, 0x02), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 13), 3.2, 3.2);
        p.drawLine(QPointF(16, 16.2), QPointF(16, 23));
        p.drawLine(QPointF(16, 20), QPointF(18.5, 20));
    });
}

QIcon skin()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        QPainterPath palette;
        palette.addEllipse(QRectF(2.5, 4, 27, 23));
        QPainterPath thumb;
        thumb.addEllipse(QRectF(17, 16, 7, 6));
        p.setPen(outline(QColor(0x8A, 0x6A, 0x3E)));
        p.setBrush(QColor(0xF3, 0xDE, 0xB8));
        p.drawPath(palette.subtracted(thumb));
        const QColor dots[] = {QColor(0xD0, 0x3B, 0x2F), QColor(0x2E, 0xA0, 0x43), QColor(0x2A, 0x5F, 0xA8),
                               QColor(0xE0, 0xA8, 0x32), QColor(0x28, 0x34, 0x3E)};
        const QPointF at[] = {{9, 10}, {15.5, 8.5}, {22, 10}, {8, 17}, {11.5, 22.5}};
        for (int i = 0; i < 5; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(dots[i]);
            p.drawEllipse(at[i], 2.6, 2.6);
        }
    });
}

QIcon errorReport()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        QLinearGradient fill(0, 3, 0, 29);
        fill.setColorAt(0, QColor(0xFF, 0xC8, 0x4A));
        fill.setColorAt(1, QColor(0xE8, 0x8A, 0x10));
        p.setPen(outline(QColor(0x9A, 0x55, 0x02), 1.4));
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(30, 28), QPointF(2, 28)}));
        p.setPen(outline(QColor(0x3A, 0x22, 0x00), 3));
        p.drawLine(QPointF(16, 11), QPointF(16, 19.5));
        p.drawPoint(QPointF(16, 24));
    });
}

QIcon testError()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        QLinearGradient fill(0, 2, 0, 30);
        fill.setColorAt(0, QColor(0xFF, 0xE0, 0x5A));
        fill.setColorAt(1, QColor(0xF0, 0x9A, 0x10));
        p.setPen(outline(QColor(0x9A, 0x55, 0x02)));
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({QPointF(19, 2), QPointF(7, 18), QPointF(15, 18), QPointF(12, 30),
                                 QPointF(25, 12.5), QPointF(17, 12.5), QPointF(21, 2)}));
    });
}

QIcon help()
{
    static QIcon icon;
    return cached(icon,
                  [](QPainter &p) { drawLetterDisc(p, QStringLiteral("?"), QColor(0x2A, 0x6F, 0xC4)); });
}

QIcon about()
{
    static QIcon icon;
    return cached(icon,
                  [](QPainter &p) { drawLetterDisc(p, QStringLiteral("i"), QColor(0x2A, 0x8F, 0xB4)); });
}

QIcon eula()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        drawDocument(p, QRectF(4, 2, 21, 27));
        drawBadge(p, QPointF(22, 23), 5.5, QColor(0xC8, 0x32, 0x32));
        p.setPen(outline(QColor(0xC8, 0x32, 0x32), 2));
        p.drawLine(QPointF(20, 27.5), QPointF(19, 31));
        p.drawLine(QPointF(24, 27.5), QPointF(25, 31));
    });
}

QIcon changeLog()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        drawDocument(p, QRectF(4, 2, 21, 27), false);
        for (int i = 0; i < 4; ++i) {
            const qreal y = 11 + i * 4.5;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2E, 0xA0, 0x43));
            p.drawEllipse(QPointF(8.5, y), 1.4, 1.4);
            p.setPen(outline(QColor(0x8A, 0xA0, 0xBC), 1.4));
            p.drawLine(QPointF(11.5, y), QPointF(21, y));
        }
    });
}

QIcon online()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        QRadialGradient sea(QPointF(12, 11), 18);
        sea.setColorAt(0, QColor(0x9F, 0xD4, 0xFF));
        sea.setColorAt(1, QColor(0x2A, 0x6F, 0xC4));
        p.setPen(outline(QColor(0x1A, 0x4A, 0x88)));
        p.setBrush(sea);
        p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(outline(QColor(0xFF, 0xFF, 0xFF, 200), 1.1));
        p.drawEllipse(QPointF(16, 16), 6, 13.5);
        p.drawLine(QPointF(16, 2.5), QPointF(16, 29.5));
        p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
        p.drawArc(QRectF(4, 5, 24, 8), 0, 180 * 16);
        p.drawArc(QRectF(4, 19, 24, 8), 180 * 16, 180 * 16);
    });
}

QIcon email()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        QLinearGradient fill(0, 7, 0, 26);
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor(0xDD, 0xE6, 0xF0));
        p.setPen(outline(QColor(0x5A, 0x6E, 0x88)));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(2.5, 7, 27, 19), 1.5, 1.5);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
    });
}

QIcon contracts()
{
    static QIcon icon;
    return cached(icon, [](QPainter &p) {
        drawDocument(p, QRectF(9, 2, 19, 24), false);
        drawDocument(p, QRectF(4, 6, 19, 24));
    });
}

QPixmap aboutPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    drawLogoMark(p);
    return pixmap;
}

QPixmap splashPicture()
{
    QPixmap pixmap(403, 273);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 403, 273);
    sky.setColorAt(0, QColor(0x1F, 0x5A, 0x93));
    sky.setColorAt(1, QColor(0x0C, 0x26, 0x40));
    p.fillRect(pixmap.rect(), sky);

    // Faint ruled lines, like the page of a ledger.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int y = 14; y < 273; y += 14)
        p.drawLine(0, y, 403, y);

    // A sweep of light behind the mark.
    QRadialGradient glow(QPointF(92, 118), 120);
    glow.setColorAt(0, QColor(0x7F, 0xB6, 0xEE, 90));
    glow.setColorAt(1, QColor(0x7F, 0xB6, 0xEE, 0));
    p.fillRect(pixmap.rect(), glow);

    p.save();
    p.translate(36, 62);
    p.scale(112 / 32.0, 112 / 32.0);
    drawLogoMark(p);
    p.restore();

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(42);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(166, 78, 230, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pactora"));

    QFont tag(QStringLiteral("DejaVu Sans"));
    tag.setPixelSize(13);
    p.setFont(tag);
    p.setPen(QColor(0xC8, 0xDC, 0xF0));
    p.drawText(QRectF(168, 130, 230, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Contract Lifecycle Management"));

    p.setPen(QPen(QColor(0x7F, 0xB6, 0xEE), 2));
    p.drawLine(QPointF(168, 158), QPointF(300, 158));

    // The band the notice sits on.
    p.fillRect(QRectF(0, 240, 403, 33), QColor(0xF0, 0xF3, 0xF7));
    p.setPen(QColor(0xB0, 0xBE, 0xCE));
    p.drawLine(0, 240, 403, 240);
    p.end();
    return pixmap;
}

} // namespace Icons
