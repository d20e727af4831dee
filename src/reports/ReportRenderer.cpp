/*
 * Paints one page of a layout, item by item in list order, so later items cover earlier ones.
 * paintPage() scales the painter until one unit is one dot of ReportTextMetrics, and paintItem()
 * then works in dots whatever the device.
 */
#include "reports/ReportRenderer.h"

#include "reports/ReportTextMetrics.h"

#include <QImage>
#include <QPainter>

namespace orvane::reports {

namespace {

using M = ReportTextMetrics;

QRectF dotsRect(const QRectF& mm)
{
    return QRectF(M::dots(mm.left()), M::dots(mm.top()), M::dots(mm.width()), M::dots(mm.height()));
}

QPen pen(double widthMm)
{
    QPen p(Qt::black);
    // The width is in dots and scales with the page: at twice kDotsPerInch the thinnest line is
    // two pixels wide.
    p.setWidthF(std::max(1.0, M::dots(widthMm)));
    // Qt's default square cap would lengthen each line by half its width at both ends.
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void paintItem(QPainter& painter, const LayoutItem& item)
{
    const QRectF box = dotsRect(item.rect);
    switch (item.kind) {
        case LayoutItem::Kind::Line:
            painter.setPen(pen(item.lineWidth));
            painter.drawLine(box.topLeft(), box.bottomRight());
            return;
        case LayoutItem::Kind::Rectangle:
            painter.setPen(pen(item.lineWidth));
            // A brush left set on the caller's painter would fill the rectangle and hide what lies
            // under it.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            return;
        case LayoutItem::Kind::Image: {
            QImage image;
            if (image.loadFromData(item.image)) {
                painter.drawImage(box, image);
            }
            return;
        }
        case LayoutItem::Kind::Text:
            break;
    }
    if (!item.text.isEmpty()) {
        painter.setFont(M::font(item.font));
        painter.setPen(Qt::black);
        painter.drawText(M::textBox(item.rect), M::flags(item.align, item.valign, item.wordWrap), item.text);
    }
    // Reached for empty texts too, so blank cells keep their borders.
    if (item.borders.any()) {
        painter.setPen(pen(item.borders.width));
        if (item.borders.top) {
            painter.drawLine(box.topLeft(), box.topRight());
        }
        if (item.borders.bottom) {
            painter.drawLine(box.bottomLeft(), box.bottomRight());
        }
        if (item.borders.left) {
            painter.drawLine(box.topLeft(), box.bottomLeft());
        }
        if (item.borders.right) {
            painter.drawLine(box.topRight(), box.bottomRight());
        }
    }
}

}  // namespace

void ReportRenderer::paintPage(QPainter& painter, const ReportLayout& layout, int page, double dotsPerInch)
{
    // Gives the caller back its scale, hints, pen, brush and font after the page.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dotsPerInch / M::kDotsPerInch, dotsPerInch / M::kDotsPerInch);
    for (const LayoutItem& item : layout.pages.at(page).items) {
        paintItem(painter, item);
    }
    painter.restore();
}

}  // namespace orvane::reports
