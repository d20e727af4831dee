/*
 * Turns report fonts, alignments and millimetre boxes into Qt terms, and measures wrapped text
 * through those same helpers, so a change to the font, flags or inset also moves the line breaks.
 */
#include "reports/ReportTextMetrics.h"

#include <QFontMetricsF>
#include <QStringList>

#include <cmath>

namespace orvane::reports {

QFont ReportTextMetrics::font(const ReportFont& f)
{
    QFont font;
    font.setFamilies(
        {f.family, QStringLiteral("Laksaman"), QStringLiteral("Garuda"), QStringLiteral("Loma")});
    // Points become dots at ten to one, so 14 points give 140; the lower limit is there because Qt
    // rejects a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(f.size * kDotsPerInch / 72))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

int ReportTextMetrics::flags(HAlign align, VAlign valign, bool wordWrap)
{
    int f = 0;
    switch (align) {
        case HAlign::Left:
            f |= Qt::AlignLeft;
            break;
        case HAlign::Center:
            f |= Qt::AlignHCenter;
            break;
        case HAlign::Right:
            f |= Qt::AlignRight;
            break;
    }
    switch (valign) {
        case VAlign::Top:
            f |= Qt::AlignTop;
            break;
        case VAlign::Middle:
            f |= Qt::AlignVCenter;
            break;
        case VAlign::Bottom:
            f |= Qt::AlignBottom;
            break;
    }
    return wordWrap ? f | Qt::TextWordWrap : f;
}

QRectF ReportTextMetrics::textBox(const QRectF& mm)
{
    // Below 2.4 mm a quarter of the width is used instead, so a 2 mm box keeps 1 mm for its text.
    const double inset = std::min(kTextInset, mm.width() / 4);
    return QRectF(dots(mm.left() + inset), dots(mm.top()), dots(mm.width() - 2 * inset), dots(mm.height()));
}

double ReportTextMetrics::wrappedHeight(const QString& text, const ReportFont& f, double widthMm)
{
    if (text.isEmpty()) {
        return 0;
    }
    const QFontMetricsF metrics(font(f));
    const QRectF box = textBox(QRectF(0, 0, widthMm, 1000));
    const QRectF used =
        metrics.boundingRect(QRectF(0, 0, box.width(), 1e7), flags(HAlign::Left, VAlign::Top, true), text);
    // One line measures about one line spacing and two about two, so 1.5 tells them apart: at 200
    // dots a line, two lines of 400 exceed 300 and return 14.1 mm.
    return used.height() > metrics.lineSpacing() * 1.5 ? millimetres(used.height()) : 0;
}

}  // namespace orvane::reports
