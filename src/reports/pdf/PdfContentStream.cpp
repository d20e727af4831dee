#include "reports/pdf/PdfContentStream.h"

#include "reports/pdf/PdfSyntax.h"

namespace orvane::reports::pdf {

namespace {

void appendPoint(QByteArray& out, const QPointF& p)
{
    appendNumber(out, p.x());
    out += ' ';
    appendNumber(out, p.y());
    out += ' ';
}

void appendRect(QByteArray& out, const QRectF& box)
{
    appendPoint(out, box.topLeft());
    appendNumber(out, box.width());
    out += ' ';
    appendNumber(out, box.height());
    out += " re";
}

}  // namespace

PdfContentStream::PdfContentStream(double pageHeight)
{
    data_.reserve(64 * 1024);
    // Dots are a tenth of a point; butt caps as the painter's flat cap.
    data_ += "0.1 0 0 -0.1 0 ";
    appendNumber(data_, pageHeight);
    data_ += " cm 0 J\n";
}

void PdfContentStream::setLineWidth(double width)
{
    if (width != lineWidth_) {
        appendNumber(data_, width);
        data_ += " w\n";
        lineWidth_ = width;
    }
}

void PdfContentStream::line(const QPointF& from, const QPointF& to, double width)
{
    setLineWidth(width);
    appendPoint(data_, from);
    data_ += "m ";
    appendPoint(data_, to);
    data_ += "l S\n";
}

void PdfContentStream::rectangle(const QRectF& box, double width)
{
    setLineWidth(width);
    appendRect(data_, box);
    data_ += " S\n";
}

void PdfContentStream::image(const QRectF& box, const QByteArray& name)
{
    // The image's unit square, its first row at the top of the box.
    data_ += "q ";
    appendNumber(data_, box.width());
    data_ += " 0 0 ";
    appendNumber(data_, -box.height());
    data_ += ' ';
    appendPoint(data_, box.bottomLeft());
    data_ += "cm /";
    data_ += name;
    data_ += " Do Q\n";
}

void PdfContentStream::beginClip(const QRectF& box)
{
    data_ += "q ";
    appendRect(data_, box);
    data_ += " W n\n";
}

void PdfContentStream::endClip()
{
    data_ += "Q\n";
    lineWidth_ = -1;  // restored with the rest of the graphics state
}

void PdfContentStream::beginText()
{
    data_ += "BT\n";
}

void PdfContentStream::textLine(const QPointF& origin, const QByteArray& glyphs)
{
    // The text matrix turns y up again so that the glyphs stand upright.
    data_ += "1 0 0 -1 ";
    appendPoint(data_, origin);
    data_ += "Tm\n";
    data_ += glyphs;
}

void PdfContentStream::endText()
{
    data_ += "ET\n";
}

}  // namespace orvane::reports::pdf
