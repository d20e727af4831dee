#pragma once

#include "reports/ReportTemplate.h"

#include <QFont>
#include <QRectF>
#include <QString>

namespace orvane::reports {

// Text measuring and drawing share these rules so that a band stretched by
// the layout holds exactly what the painter writes. Both work in "dots" of
// 1/720 inch; fonts are sized in dots, so the same QFont gives the same
// line breaks on a PDF, a printer or a preview at any zoom.
class ReportTextMetrics {
public:
    static constexpr double kDotsPerInch = 720;
    static constexpr double kTextInset = 0.6;  // mm kept free left and right of a text

    static double dots(double mm) { return mm * kDotsPerInch / 25.4; }
    static double millimetres(double dots) { return dots * 25.4 / kDotsPerInch; }

    // The font with the Thai fallbacks: the chosen family, then Laksaman,
    // Garuda and Loma (fonts-thai-tlwg).
    static QFont font(const ReportFont& font);
    // Qt text flags for the alignment and wrapping.
    static int flags(HAlign align, VAlign valign, bool wordWrap);
    // The box the text is drawn in, in dots, inside an element's box in mm.
    static QRectF textBox(const QRectF& elementMm);
    // The height in mm that a word-wrapped text needs in an element of the
    // given width; 0 when it fits on one line (a one-line text fits the
    // element its designer drew for it, even a little lower than the font's
    // line spacing).
    static double wrappedHeight(const QString& text, const ReportFont& font, double widthMm);
};

}  // namespace orvane::reports
