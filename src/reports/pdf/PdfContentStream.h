#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>

namespace orvane::reports::pdf {

// The drawing operators of one page. Coordinates are the report's dots
// (1/720 inch) from the sheet's top-left corner, y downwards: the stream
// starts with the matrix that maps them onto PDF's points.
class PdfContentStream {
public:
    // `pageHeight` in points.
    explicit PdfContentStream(double pageHeight);

    void line(const QPointF& from, const QPointF& to, double width);
    void rectangle(const QRectF& box, double width);
    // Image resource `name` (e.g. "Im1") stretched over `box`.
    void image(const QRectF& box, const QByteArray& name);

    // Everything until endClip() is cut to `box`.
    void beginClip(const QRectF& box);
    void endClip();

    // A line of text: `glyphs` (PdfTextShaper's operators) with the text
    // origin on the baseline at `origin`.
    void beginText();
    void textLine(const QPointF& origin, const QByteArray& glyphs);
    void endText();

    const QByteArray& data() const { return data_; }

private:
    void setLineWidth(double width);

    QByteArray data_;
    double lineWidth_ = -1;
};

}  // namespace orvane::reports::pdf
