#pragma once

#include "reports/pdf/PdfEmbeddedFont.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QTextLine;

namespace orvane::reports::pdf {

class PdfObjectWriter;

struct ShapedLine {
    double advance = 0;   // the line's width, for its alignment
    double baseline = 0;  // from the top of the text
    QByteArray glyphs;    // text operators drawing the line from its origin on the baseline
};

struct ShapedText {
    double width = 0;  // of the widest line
    double height = 0;
    std::vector<ShapedLine> lines;
};

// Lays out text as QPainter::drawText(box, flags, text) does (Qt's text
// layout, the same line breaks and line spacing) and turns each line into
// glyph-id operators for PdfContentStream::textLine. A stock card repeats
// its item names, lot numbers and dates on every page: each distinct text
// is shaped once per document and its operators reused.
class PdfTextShaper {
public:
    // Font objects are numbered by `out` as they are first drawn with.
    explicit PdfTextShaper(PdfObjectWriter& out) : out_(out) {}

    // A font to shape with; returns its number for shape().
    int addFont(const QFont& font);

    // `text` in `font` (from addFont) laid out for a box of `box` dots,
    // wrapped at words to its width when `wordWrap`. Lines that start below
    // the box are left out, as the painter leaves them.
    const ShapedText& shape(const QString& text, int font, bool wordWrap, const QSizeF& box);

    // The underline of a line of `font`: its offset below the baseline and
    // its thickness, in dots.
    double underlineOffset(int font) const { return fonts_.at(std::size_t(font)).underlineOffset; }
    double underlineWidth(int font) const { return fonts_.at(std::size_t(font)).underlineWidth; }
    bool underlined(int font) const { return fonts_.at(std::size_t(font)).font.underline(); }

    // The embedded fonts drawn with so far, in the order of their names F1, F2...
    const std::vector<std::unique_ptr<PdfEmbeddedFont>>& embeddedFonts() const { return embedded_; }

private:
    struct Font {
        QFont font;
        double leading;
        double underlineOffset;
        double underlineWidth;
    };
    struct Key {
        QString text;
        int font;
        double width;
        double height;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed)
        {
            return qHashMulti(seed, key.text, key.font, key.width, key.height);
        }
    };

    ShapedText layOut(const QString& text, const Font& font, bool wordWrap, const QSizeF& box);
    QByteArray glyphOperators(const QTextLine& line);
    PdfEmbeddedFont& embedded(const QRawFont& font);

    PdfObjectWriter& out_;
    std::vector<Font> fonts_;
    QHash<Key, ShapedText> cache_;
    QHash<QRawFont, PdfEmbeddedFont*> byRawFont_;
    QHash<QByteArray, PdfEmbeddedFont*> byFace_;
    std::vector<std::unique_ptr<PdfEmbeddedFont>> embedded_;
};

}  // namespace orvane::reports::pdf
