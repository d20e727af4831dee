/*
 * Writes a ReportLayout as a PDF file. Document reserves the numbers of the shared objects first,
 * then writes page after page, and writes the shared objects last, when the fonts, images and page
 * numbers they list are all known. Text items are shaped by shaper_ and, like lines and images,
 * drawn into the page's content stream. Fonts and images are looked up in tables that span the
 * whole document, so a repeated one is reused.
 */
#include "reports/ReportPdfWriter.h"

#include "reports/ReportTextMetrics.h"
#include "reports/pdf/PdfContentStream.h"
#include "reports/pdf/PdfObjectWriter.h"
#include "reports/pdf/PdfSyntax.h"
#include "reports/pdf/PdfTextShaper.h"

#include <QDateTime>
#include <QImage>

#include <cmath>

namespace orvane::reports {

namespace {

using M = ReportTextMetrics;
using namespace pdf;

QRectF dotsRect(const QRectF& mm)
{
    return QRectF(M::dots(mm.left()), M::dots(mm.top()), M::dots(mm.width()), M::dots(mm.height()));
}

// A width under one dot, zero included, is raised to one dot so that the line stays visible.
double penWidth(double mm)
{
    return std::max(1.0, M::dots(mm));
}

// An indirect reference of generation 0: ref(7) gives "7 0 R".
QByteArray ref(int id)
{
    return QByteArray::number(id) + " 0 R";
}

// Pixel rows without the padding QImage keeps at the end of each.
QByteArray rows(const QImage& image, int bytesPerPixel)
{
    QByteArray out;
    // A row 5 pixels wide in RGB888 has 15 bytes of pixels in a scan line of 16; the last byte
    // must go, because PDF reads the rows end to end.
    const qsizetype row = qsizetype(image.width()) * bytesPerPixel;
    out.reserve(row * image.height());
    for (int y = 0; y < image.height(); ++y) {
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    }
    return out;
}

// Good for one write() only: pages_ gathers over the object's life, and finish() ends the file.
class Document {
public:
    Document(const ReportLayout& layout, const QString& path)
        : layout_(layout),
          out_(path),
          catalog_(out_.reserve()),
          pageTree_(out_.reserve()),
          resources_(out_.reserve()),
          info_(out_.reserve()),
          shaper_(out_)
    {}

    void write()
    {
        // The painter's sheet is whole points.
        width_ = std::round(layout_.page.pageWidth() / 25.4 * 72);
        // A4, 210 by 297 mm, is 595.28 by 841.89 points and becomes 595 by 842. Both sides must be
        // set before the first page, which uses them for its content stream and MediaBox.
        height_ = std::round(layout_.page.pageHeight() / 25.4 * 72);
        // An empty report is one blank sheet, as a painter leaves it.
        const int pages = std::max(1, int(layout_.pages.size()));
        for (int i = 0; i < pages; ++i) {
            writePage(i < int(layout_.pages.size()) ? &layout_.pages[std::size_t(i)] : nullptr);
        }
        finish();
    }

private:
    // A null page is the blank sheet: it still gets a content stream and a page object.
    void writePage(const LayoutPage* page)
    {
        PdfContentStream content(height_);
        if (page) {
            for (const LayoutItem& item : page->items) {
                paint(content, item);
            }
        }
        const int contents = out_.reserve();
        const int id = out_.reserve();
        // A fast level: page operators are most of the file and compress well even so.
        out_.stream(contents, {}, content.data(), 1);
        // The page tree and the resources are written later, in finish(); PDF allows references to
        // objects further on. As the pages share one resources object, a font or image name must
        // mean the same thing on all of them.
        QByteArray dictionary("<</Type/Page/Parent " + ref(pageTree_) + "/MediaBox[0 0 ");
        appendNumber(dictionary, width_);
        dictionary += ' ';
        appendNumber(dictionary, height_);
        dictionary += "]/Resources " + ref(resources_) + "/Contents " + ref(contents) + ">>";
        out_.object(id, dictionary);
        // The order of this list becomes the page order in Kids.
        pages_.push_back(id);
    }

    void paint(PdfContentStream& content, const LayoutItem& item)
    {
        const QRectF box = dotsRect(item.rect);
        switch (item.kind) {
            case LayoutItem::Kind::Line:
                // A line runs along the diagonal of its box: no height makes it horizontal, no
                // width vertical.
                content.line(box.topLeft(), box.bottomRight(), penWidth(item.lineWidth));
                return;
            case LayoutItem::Kind::Rectangle:
                content.rectangle(box, penWidth(item.lineWidth));
                return;
            case LayoutItem::Kind::Image:
                if (const QByteArray name = image(item.image); !name.isEmpty()) {
                    content.image(box, name);
                }
                return;
            case LayoutItem::Kind::Text:
                break;
        }
        // Only text items get this far. Borders are drawn even when the text is empty, so blank
        // table cells keep their frame.
        if (!item.text.isEmpty()) {
            paintText(content, item);
        }
        const Borders& b = item.borders;
        const double width = penWidth(b.width);
        if (b.top) {
            content.line(box.topLeft(), box.topRight(), width);
        }
        if (b.bottom) {
            content.line(box.bottomLeft(), box.bottomRight(), width);
        }
        if (b.left) {
            content.line(box.topLeft(), box.bottomLeft(), width);
        }
        if (b.right) {
            content.line(box.topRight(), box.bottomRight(), width);
        }
    }

    // Placed as drawText(box, flags, text) places it: the block of lines
    // aligned vertically, each line horizontally, and cut to the box when
    // it does not fit.
    void paintText(PdfContentStream& content, const LayoutItem& item)
    {
        const QRectF box = M::textBox(item.rect);
        const int font = fontNumber(item.font);
        const ShapedText& text = shaper_.shape(item.text, font, item.wordWrap, box.size());
        // Top alignment keeps 0. Text 30 high in a box 20 high starts at -5 for Middle and -10 for
        // Bottom, so it sticks out above the box and needs the clip below.
        double top = 0;
        if (item.valign == VAlign::Bottom) {
            top = box.height() - text.height;
        } else if (item.valign == VAlign::Middle) {
            top = (box.height() - text.height) / 2;
        }
        // The left offset for a given width: in a box 100 wide, a line of 60 starts at 0, 20 or
        // 40. It is asked per line, since each line has its own advance, and once for the whole
        // block to decide on clipping.
        const auto left = [&](double width) {
            switch (item.align) {
                case HAlign::Left:
                    return 0.0;
                case HAlign::Center:
                    return (box.width() - width) / 2;
                case HAlign::Right:
                    return box.width() - width;
            }
            return 0.0;
        };
        const bool clip =
            !box.contains(QRectF(box.x() + left(text.width), box.y() + top, text.width, text.height));
        // Each beginClip needs its endClip, or the clip would also cut the borders and the items
        // after this one.
        if (clip) {
            content.beginClip(box);
        }
        content.beginText();
        for (const ShapedLine& line : text.lines) {
            content.textLine(QPointF(box.x() + left(line.advance), box.y() + top + line.baseline),
                             line.glyphs);
        }
        content.endText();
        // Underlines are drawn after endText() because PDF allows no path drawing inside a text
        // object, but before endClip() so that they are cut along with the text.
        if (shaper_.underlined(font)) {
            for (const ShapedLine& line : text.lines) {
                const double x = box.x() + left(line.advance);
                const double y = box.y() + top + line.baseline + shaper_.underlineOffset(font);
                content.line(QPointF(x, y), QPointF(x + line.advance, y), shaper_.underlineWidth(font));
            }
        }
        if (clip) {
            content.endClip();
        }
    }

    // Equal fonts get the same number, so addFont() runs once per distinct font.
    int fontNumber(const ReportFont& font)
    {
        for (const auto& [known, number] : fonts_) {
            if (known == font) {
                return number;
            }
        }
        fonts_.emplace_back(font, shaper_.addFont(M::font(font)));
        return fonts_.back().second;
    }

    // The resource name of an image, written once per document; empty when
    // the bytes are no image (the painter draws nothing either).
    QByteArray image(const QByteArray& bytes)
    {
        // The key is the encoded bytes, so a logo repeated on 50 pages is stored once. Bytes that
        // fail to decode are not remembered and are tried again at each use.
        if (const auto it = images_.constFind(bytes); it != images_.cend()) {
            return it->first;
        }
        QImage image;
        QByteArray name;
        if (image.loadFromData(bytes)) {
            // The size is read before the insert below, so the names run Im1, Im2 and so on
            // without repeats.
            name = "Im" + QByteArray::number(images_.size() + 1);
            const int id = out_.reserve();
            QByteArray dictionary = "/Type/XObject/Subtype/Image/Width " + QByteArray::number(image.width()) +
                                    "/Height " + QByteArray::number(image.height()) + "/BitsPerComponent 8";
            // DeviceRGB has no room for alpha, so it goes into a grey image of the same size that
            // the colour image names as its SMask. The mask is written before that entry is added,
            // or it would refer to itself.
            if (image.hasAlphaChannel()) {
                const int mask = out_.reserve();
                out_.stream(mask, dictionary + "/ColorSpace/DeviceGray",
                            rows(image.convertToFormat(QImage::Format_Alpha8), 1), 6);
                dictionary += "/SMask " + ref(mask);
            }
            out_.stream(id, dictionary + "/ColorSpace/DeviceRGB",
                        rows(image.convertToFormat(QImage::Format_RGB888), 3), 6);
            images_.insert(bytes, {name, id});
        }
        return name;
    }

    // Must run after the last page: until then, painting can still add fonts, images and page
    // numbers.
    void finish()
    {
        QByteArray fonts;
        bool openType = false;
        for (const auto& font : shaper_.embeddedFonts()) {
            font->write(out_);
            fonts += '/' + font->resourceName() + ' ' + ref(font->objectId());
            openType = openType || font->openType();
        }
        QByteArray images;
        // Iterating a QHash yields its values, here resource name and object number. Their order
        // is unspecified, which does no harm because entries are found by name.
        for (const auto& [name, id] : images_) {
            images += '/' + name + ' ' + ref(id);
        }
        out_.object(resources_,
                    "<</ProcSet[/PDF/Text/ImageB/ImageC]/Font<<" + fonts + ">>/XObject<<" + images + ">>>>");
        QByteArray kids;
        for (const int page : pages_) {
            kids += ref(page) + ' ';
        }
        out_.object(pageTree_, "<</Type/Pages/Kids[" + kids + "]/Count " +
                                   QByteArray::number(qsizetype(pages_.size())) + ">>");
        // Fonts with compact (CFF) outlines are embedded as OpenType files, which readers take from 1.6 on.
        out_.object(catalog_,
                    "<</Type/Catalog/Pages " + ref(pageTree_) + (openType ? "/Version/1.6" : "") + ">>");
        out_.object(
            info_, "<</Title" + textString(layout_.name) +
                       "/Creator(ORVANE)/Producer(ORVANE)/CreationDate(D:" +
                       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                       "Z)>>");
        out_.finish(catalog_, info_);
    }

    const ReportLayout& layout_;
    // Must stay declared before the four numbers and shaper_: members are initialised in
    // declaration order, and those are built from it.
    PdfObjectWriter out_;
    const int catalog_;
    const int pageTree_;
    const int resources_;
    const int info_;
    PdfTextShaper shaper_;
    // Sheet size in points, while item positions are in the dots of ReportTextMetrics.
    double width_ = 0;
    double height_ = 0;
    std::vector<int> pages_;
    std::vector<std::pair<ReportFont, int>> fonts_;
    // Encoded image bytes to resource name and object number.
    QHash<QByteArray, std::pair<QByteArray, int>> images_;
};

}  // namespace

void ReportPdfWriter::write(const ReportLayout& layout, const QString& path)
{
    Document(layout, path).write();
}

}  // namespace orvane::reports
