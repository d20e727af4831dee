/*
 * Lays text out with Qt and writes each line as PDF text operators. shape() answers from a cache
 * or calls layOut(), which breaks the text into lines and hands each one to glyphOperators(). That
 * function walks the line's glyph runs, gets the embedded font for each from embedded(), and lets
 * GlyphOperators build the operator string. Fonts are added with addFont() first, since shape()
 * takes the number it returns.
 */
#include "reports/pdf/PdfTextShaper.h"

#include "reports/pdf/PdfObjectWriter.h"
#include "reports/pdf/PdfSyntax.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>

namespace orvane::reports::pdf {

namespace {

// The characters drawText() does not lay out as they are.
QString painterText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == u'\r' || c == u'\t') {
            c = u' ';
        } else if (c == u'\n') {
            // QTextLayout breaks a line at this separator, so "a\r\nb" becomes "a", a space, then
            // a new line with "b".
            c = QChar::LineSeparator;
        }
    }
    return out;
}

// Builds one TJ operator after another, moving each glyph to where the
// layout put it: the pen after a glyph stands where the font's width
// leaves it, and a glyph placed elsewhere (kerning, a mark over its
// consonant) gets an adjustment or a rise.
class GlyphOperators {
public:
    // Tf cannot stand inside a TJ array, so the open one is closed first. The pen and rise carry
    // on into the next font.
    void font(const PdfEmbeddedFont& font, double size)
    {
        close();
        out_ += '/';
        out_ += font.resourceName();
        out_ += ' ';
        appendNumber(out_, size);
        out_ += " Tf\n";
        size_ = size;
    }

    void glyph(const PdfEmbeddedFont& font, quint32 glyph, const QPointF& at, double baseline)
    {
        // Qt's y grows downwards and PDF's rise upwards: with the baseline at 12, a glyph at y 9
        // gets "3 Ts". Changes under half a hundredth are skipped, as appendNumber() keeps two
        // decimals.
        const double rise = baseline - at.y();
        if (std::abs(rise - rise_) >= 0.005) {
            close();
            appendNumber(out_, rise);
            out_ += " Ts\n";
            rise_ = rise;
        }
        if (!inArray_) {
            out_ += '[';
            inArray_ = true;
        }
        // TJ subtracts its numbers, in thousandths of the font size. With the pen at 10, a glyph
        // at 9.5 and size 20, the shift is 25 and the pen moves back to 9.5. The pen follows the
        // rounded shift, so rounding errors do not add up along the line.
        const long long shift = std::llround((pen_ - at.x()) * 1000 / size_);
        if (shift != 0) {
            if (inString_) {
                out_ += '>';
                inString_ = false;
            }
            appendInteger(out_, shift);
            pen_ -= double(shift) * size_ / 1000;
        }
        if (!inString_) {
            out_ += '<';
            inString_ = true;
        }
        appendHex4(out_, glyph);
        pen_ += font.width(glyph) * size_ / 1000;
    }

    QByteArray finish()
    {
        close();
        if (rise_ != 0) {
            out_ += "0 Ts\n";  // the text state outlives the line
        }
        return out_;
    }

private:
    void close()
    {
        if (inString_) {
            out_ += '>';
            inString_ = false;
        }
        if (inArray_) {
            out_ += "]TJ\n";
            inArray_ = false;
        }
    }

    QByteArray out_;
    double size_ = 1;
    double pen_ = 0;
    double rise_ = 0;
    bool inArray_ = false;
    bool inString_ = false;
};

}  // namespace

int PdfTextShaper::addFont(const QFont& font)
{
    const QFontMetricsF metrics(font);
    fonts_.push_back({font, metrics.leading(), metrics.underlinePos(), metrics.lineWidth()});
    return int(fonts_.size()) - 1;
}

// The reference points into the hash and holds only until a later call inserts an entry. Without
// wrapping, the width is keyed as -1, so boxes of equal height share one entry.
const ShapedText& PdfTextShaper::shape(const QString& text, int font, bool wordWrap, const QSizeF& box)
{
    Key key{text, font, wordWrap ? box.width() : -1, box.height()};
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.insert(std::move(key), layOut(text, fonts_.at(std::size_t(font)), wordWrap, box));
    }
    return *it;
}

ShapedText PdfTextShaper::layOut(const QString& text, const Font& font, bool wordWrap, const QSizeF& box)
{
    ShapedText shaped;
    if (text.isEmpty()) {
        return shaped;
    }
    const QString laidOut = painterText(text);
    QTextLayout layout(laidOut, font.font);
    layout.beginLayout();
    // Lines start on whole dots, one leading apart, as the painter sets them.
    double height = -font.leading;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wordWrap ? std::max(0.0, box.width()) : 0x01000000);
        height = std::ceil(height + font.leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        shaped.width = std::max(shaped.width, line.naturalTextWidth());
        if (height >= box.height()) {
            break;
        }
    }
    layout.endLayout();
    shaped.height = height;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        shaped.lines.push_back({line.horizontalAdvance(), line.y() + line.ascent(), glyphOperators(line)});
    }
    return shaped;
}

QByteArray PdfTextShaper::glyphOperators(const QTextLine& line)
{
    const double baseline = line.y() + line.ascent();
    GlyphOperators ops;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont rawFont = run.rawFont();
        PdfEmbeddedFont& font = embedded(rawFont);
        ops.font(font, rawFont.pixelSize());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            font.use(glyphs[i]);
            ops.glyph(font, glyphs[i], positions[i], baseline);
        }
    }
    return ops.finish();
}

// Looks up the exact raw font first, then its face. The zero bytes keep family and style names
// from running together in the key.
PdfEmbeddedFont& PdfTextShaper::embedded(const QRawFont& font)
{
    if (PdfEmbeddedFont* known = byRawFont_.value(font)) {
        return *known;
    }
    // The same face at another size is the same embedded font.
    const QByteArray face = font.familyName().toUtf8() + '\0' + font.styleName().toUtf8() + '\0' +
                            font.fontTable("head").left(32);
    PdfEmbeddedFont*& embedded = byFace_[face];
    if (!embedded) {
        // embedded_ owns the fonts through unique_ptr, so the raw pointers in both hashes stay
        // valid when the vector grows.
        embedded_.push_back(
            std::make_unique<PdfEmbeddedFont>(font, int(embedded_.size()) + 1, out_.reserve()));
        embedded = embedded_.back().get();
    }
    byRawFont_.insert(font, embedded);
    return *embedded;
}

}  // namespace orvane::reports::pdf
