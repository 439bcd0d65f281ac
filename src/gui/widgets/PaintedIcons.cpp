/*
 * Turns each glyph function into a QIcon. PaintedIcon wraps a plain function pointer in an icon
 * engine. Whenever Qt asks for the icon at some size, the engine maps a 16 x 16 box onto the
 * target rectangle and lets the function draw in it. Pixmaps are made the same way, by painting
 * into a transparent pixmap, so no image data is kept. The unnamed-namespace helpers draw the page
 * outline and the magnifier that two glyphs each build on.
 */
#include "widgets/PaintedIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <tuple>

namespace zc {
namespace {

// Holds only the function pointer, so clones are cheap and every engine for one glyph draws the
// same strokes.
class TPaintedIconEngine : public QIconEngine {
public:
    explicit TPaintedIconEngine(TIconPainter paint) : paint_(paint) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // save and restore leave the caller's transform, opacity and hints as they were.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Maps the 16 x 16 box onto `rect`: for a 32 x 32 rect the scale is 2, so glyph point (8,
        // 8) lands at (16, 16) from the rect's corner. A non-square rect stretches the glyph, and
        // the icon state is not used.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        if (mode == QIcon::Disabled) painter->setOpacity(0.35);
        paint_(*painter);
        painter->restore();
    }

    // Asked in device pixels (QIcon scales the size by the pixel ratio before it asks): drawn at them.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Starts transparent, so only the glyph's strokes and fills cover the pixmap.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // Square, as the glyphs are drawn.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // A 32 x 24 request gives 24 x 24.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QIconEngine* clone() const override { return new TPaintedIconEngine(paint_); }
    QString key() const override { return QStringLiteral("zc-painted"); }

private:
    TIconPainter paint_;
};

} // namespace

QIcon PaintedIcon(TIconPainter paint) {
    // QIcon takes ownership of the engine.
    return QIcon(new TPaintedIconEngine(paint));
}

void PaintFolder(QPainter& p) {
    // Coordinates ending in .5 centre one-unit pens on a pixel row at the 16-pixel size. The back
    // with its tab is drawn first and the front flap over it, so the flap hides the back's lower
    // part.
    p.setPen(QPen(QColor(0x8A, 0x64, 0x10), 1));
    p.setBrush(QColor(0xE8, 0xB8, 0x40));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xF8, 0xD8, 0x70));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void PaintDisk(QPainter& p) {
    p.setPen(QPen(QColor(0x10, 0x30, 0x70), 1));
    p.setBrush(QColor(0x30, 0x60, 0xB0));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 8, 5));
    p.setBrush(QColor(0xD0, 0xD8, 0xE8));
    p.drawRect(QRectF(4, 9.5, 8, 5));
    p.setBrush(QColor(0x10, 0x30, 0x70));
    p.drawRect(QRectF(9, 3, 1.8, 3));
}

namespace {

void Page(QPainter& p) {
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(Qt::white);
    QPainterPath page;
    // The outline cuts the top-right corner from (10, 1.5) to (13.5, 5); the two lines after it
    // draw the fold's inner edges.
    page.moveTo(2.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(2.5, 14.5);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(10, 1.5), QPointF(10, 5));
    p.drawLine(QPointF(10, 5), QPointF(13.5, 5));
}

} // namespace

void PaintFindPage(QPainter& p) {
    Page(p);
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.4));
    // The lens brush is not fully opaque, so the page shows faintly through it.
    p.setBrush(QColor(0xD8, 0xE8, 0xFF, 0xE0));
    p.drawEllipse(QRectF(4, 5, 6.5, 6.5));
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.8, 10.8), QPointF(13.2, 14.2));
}

void PaintListPage(QPainter& p) {
    Page(p);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    // Only the first line (y 5.5, below 6) stops at 9; the other three run to 11.5.
    for (qreal y : {5.5, 8.0, 10.5, 13.0}) p.drawLine(QPointF(4.5, y), QPointF(y < 6 ? 9 : 11.5, y));
}

void PaintBackArrow(QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x70, 0x20), 1));
    p.setBrush(QColor(0x50, 0xB0, 0x40));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // No brush, so the open head path draws as a chevron rather than a filled triangle.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4.8, 8), QPointF(11.5, 8));
    QPainterPath head;
    head.moveTo(8, 4.8);
    head.lineTo(4.8, 8);
    head.lineTo(8, 11.2);
    p.drawPath(head);
}

void PaintWarning(QPainter& p) {
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    QPainterPath triangle;
    triangle.moveTo(8, 1.5);
    triangle.lineTo(15, 14.5);
    triangle.lineTo(1, 14.5);
    triangle.closeSubpath();
    p.drawPath(triangle);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 6), QPointF(8, 10));
    // With the thick round-capped pen, a single point draws as a dot.
    p.drawPoint(QPointF(8, 12.6));
}

void PaintMagnifier(QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.6));
    p.setBrush(QColor(0xD8, 0xE8, 0xFF));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
}

void PaintRuler(QPainter& p) {
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    p.setBrush(QColor(0xF4, 0xD0, 0x50));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6.5), 1, 1);
    p.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < 6; ++k) {
        // Six ticks at x = 3.5, 5.5, ..., 13.5. Odd k gives a short tick ending at 8, even k a
        // long one ending at 9.5.
        const qreal x = 3.5 + 2 * k;
        p.drawLine(QPointF(x, 5.5), QPointF(x, k % 2 ? 8 : 9.5));
    }
}

void PaintDropArrow(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    QPainterPath arrow;
    arrow.moveTo(4, 6);
    arrow.lineTo(12, 6);
    arrow.lineTo(8, 10.5);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

namespace {

void MagnifierWith(QPainter& p, bool plus) {
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.4));
    p.setBrush(QColor(0xD8, 0xE8, 0xFF));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
    p.setPen(QPen(QColor(0x10, 0x30, 0x60), 1.4));
    p.drawLine(QPointF(3.8, 6), QPointF(8.2, 6));
    // The bar is always drawn; the vertical stroke is added only for the plus.
    if (plus) p.drawLine(QPointF(6, 3.8), QPointF(6, 8.2));
}

} // namespace

void PaintZoomIn(QPainter& p) {
    MagnifierWith(p, true);
}

void PaintZoomOut(QPainter& p) {
    MagnifierWith(p, false);
}

void PaintWholeRange(QPainter& p) {
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 4.5, 7, 7));
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Each tuple is a corner and the inward direction along x and y. From each corner two 3-unit
    // strokes go inward: (14.5, 1.5, -1, 1) draws to (11.5, 1.5) and to (14.5, 4.5).
    for (const auto& [x, y, dx, dy] : {std::tuple{1.5, 1.5, 1, 1}, std::tuple{14.5, 1.5, -1, 1},
                                       std::tuple{1.5, 14.5, 1, -1}, std::tuple{14.5, 14.5, -1, -1}}) {
        p.drawLine(QPointF(x, y), QPointF(x + 3 * dx, y));
        p.drawLine(QPointF(x, y), QPointF(x, y + 3 * dy));
    }
}

void PaintHand(QPainter& p) {
    p.setPen(QPen(QColor(0x50, 0x38, 0x20), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF8, 0xE0, 0xC0));
    QPainterPath hand;
    hand.addRoundedRect(QRectF(4, 7, 8.5, 7.5), 2.5, 2.5);
    // The first finger starts lower (y 4) than the other three (y 2).
    for (qreal x : {4.0, 6.2, 8.4, 10.6})
        hand.addRoundedRect(QRectF(x, x == 4.0 ? 4 : 2, 1.9, 7), 0.95, 0.95);
    hand.addRoundedRect(QRectF(1.5, 8, 4, 1.9), 0.95, 0.95);
    // simplified merges the overlapping palm, fingers and thumb into one outline, so no inner
    // edges are stroked.
    p.drawPath(hand.simplified());
}

void PaintCopy(QPainter& p) {
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawRect(QRectF(1.5, 1.5, 8, 10));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 4.5, 8, 10));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    for (qreal y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(8.5, y), QPointF(12.5, y));
}

void PaintRefresh(QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x70, 0x20), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 60 degrees and spans 280, leaving
    // the gap where the filled head goes.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x70, 0x20));
    QPainterPath head;
    head.moveTo(10, 0.5);
    head.lineTo(14.5, 4);
    head.lineTo(9, 6.5);
    head.closeSubpath();
    p.drawPath(head);
}

} // namespace zc
