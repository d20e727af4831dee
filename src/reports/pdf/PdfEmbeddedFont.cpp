/*
 * Turns a QRawFont into the PDF objects of a composite font. The constructor measures all glyphs
 * once; while pages are drawn, use() collects the glyphs that appear. write() comes last, since
 * the width array, the Unicode map and the trimmed outlines are all derived from that one set of
 * marks.
 */
#include "reports/pdf/PdfEmbeddedFont.h"

#include "reports/pdf/FontTables.h"
#include "reports/pdf/PdfObjectWriter.h"
#include "reports/pdf/PdfSyntax.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace orvane::reports::pdf {

namespace {

// A subset's name starts with six capitals of its own.
QByteArray subsetTag(int number)
{
    // Counts in base 26 with the last letter lowest: 1 gives AAAAAB+ and 27 gives AAAABB+.
    // Different font numbers keep two subsets of the same family apart.
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && number > 0; --i, number /= 26) {
        tag[i] = char('A' + number % 26);
    }
    return tag + '+';
}

}  // namespace

PdfEmbeddedFont::PdfEmbeddedFont(const QRawFont& font, int number, int objectId)
    : font_(font),
      resourceName_("F" + QByteArray::number(number)),
      objectId_(objectId),
      baseName_(nameToken(font.familyName() + font.styleName())),
      trueType_(!font.fontTable("glyf").isEmpty()),
      unitsPerEm_(font.unitsPerEm())
{
    // Without a usable name the font is called after its resource, such as FontF1.
    if (baseName_.isEmpty()) {
        baseName_ = "Font" + resourceName_;
    }
    // Only glyf outlines are trimmed to the glyphs drawn, so only they carry a subset tag.
    if (trueType_) {
        baseName_.prepend(subsetTag(number));
    }
    // The glyph count stands at byte 4 of 'maxp'. It sizes both widths_ and used_, which are
    // indexed by glyph id and must stay the same length.
    const int glyphCount = readU16(font.fontTable("maxp"), 4);
    QList<quint32> glyphs(glyphCount);
    for (int g = 0; g < glyphCount; ++g) {
        glyphs[g] = quint32(g);
    }
    QRawFont design = font;
    // At a pixel size equal to the units per em, one pixel is one font unit, so the advances do
    // not depend on the size `font` came in. An advance of 1024 in an em of 2048 becomes 500.
    design.setPixelSize(unitsPerEm_);
    const QList<QPointF> advances =
        design.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    widths_.reserve(std::size_t(glyphCount));
    for (const QPointF& advance : advances) {
        widths_.push_back(int(std::lround(advance.x() * 1000 / unitsPerEm_)));
    }
    used_.assign(std::size_t(glyphCount), false);
}

int PdfEmbeddedFont::width(quint32 glyph) const
{
    return glyph < widths_.size() ? widths_[glyph] : 0;
}

void PdfEmbeddedFont::use(quint32 glyph)
{
    // Ids beyond the font's glyph count are ignored here and have width 0 in width().
    if (glyph < used_.size()) {
        used_[glyph] = true;
    }
}

QByteArray PdfEmbeddedFont::fontFile() const
{
    // The tables a PDF reader draws with, in the order of their tags.
    static const char* const kTrueType[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                            "hmtx", "loca", "maxp", "name", "post", "prep"};
    static const char* const kCompact[] = {"CFF ", "OS/2", "cmap", "head", "hhea",
                                           "hmtx", "maxp", "name", "post"};
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char* tag : trueType_ ? std::vector(std::begin(kTrueType), std::end(kTrueType))
                                     : std::vector(std::begin(kCompact), std::end(kCompact))) {
        // Tables the font lacks are left out; many fonts have no 'cvt ', 'fpgm' or 'prep'.
        QByteArray data = font_.fontTable(tag);
        if (!data.isEmpty()) {
            tables.emplace_back(tag, std::move(data));
        }
    }
    if (trueType_) {
        const auto table = [&tables](const char* tag) -> QByteArray& {
            return std::find_if(tables.begin(), tables.end(), [tag](const auto& t) { return t.first == tag; })
                ->second;
        };
        // Byte 50 of 'head' selects long or short 'loca' entries. keepGlyphs() gets its own copy
        // of used_, so the composite parts it adds do not show up in the width array or the
        // Unicode map.
        keepGlyphs(table("glyf"), table("loca"), readS16(font_.fontTable("head"), 50) != 0, used_);
    }
    return pdf::fontFile(tables, trueType_);
}

QByteArray PdfEmbeddedFont::widthArray() const
{
    // Each run of consecutive used glyphs becomes its first id and a list of widths. Glyphs 3, 4
    // and 7 with widths 500, 600 and 250 give [3[500 600]7[250]].
    QByteArray out("[");
    bool open = false;
    for (std::size_t g = 0; g < used_.size(); ++g) {
        if (!used_[g]) {
            if (open) {
                out += ']';
                open = false;
            }
            continue;
        }
        if (!open) {
            appendInteger(out, qint64(g));
            out += '[';
            open = true;
        } else {
            out += ' ';
        }
        appendInteger(out, widths_[g]);
    }
    if (open) {
        out += ']';
    }
    return out + ']';
}

QByteArray PdfEmbeddedFont::toUnicode() const
{
    const QHash<quint32, char32_t> characters = glyphCharacters(font_.fontTable("cmap"));
    std::vector<std::pair<quint32, char32_t>> mapped;
    for (auto it = characters.cbegin(); it != characters.cend(); ++it) {
        if (it.key() < used_.size() && used_[it.key()]) {
            mapped.emplace_back(it.key(), it.value());
        }
    }
    // A QHash has no fixed order; sorting by glyph id makes the output the same on each run.
    std::sort(mapped.begin(), mapped.end());
    QByteArray out(
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    // A bfchar block may hold at most 100 entries, so 250 glyphs are split into 100, 100 and 50.
    for (std::size_t start = 0; start < mapped.size(); start += 100) {
        const std::size_t end = std::min(mapped.size(), start + 100);
        appendInteger(out, qint64(end - start));
        out += " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            out += '<';
            appendHex4(out, mapped[i].first);
            out += "><";
            // The target is UTF-16, so a character above U+FFFF takes two units: U+1F600 is
            // written as D83DDE00.
            for (const QChar c : QString::fromUcs4(&mapped[i].second, 1)) {
                appendHex4(out, c.unicode());
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return out;
}

void PdfEmbeddedFont::write(PdfObjectWriter& out) const
{
    // All numbers are reserved first because the objects refer to one another before their targets
    // are written. Each one reserved must be written, or PdfObjectWriter::finish() throws.
    const int cidFont = out.reserve();
    const int descriptor = out.reserve();
    const int file = out.reserve();
    const int unicode = out.reserve();
    const QByteArray ref = " 0 R";
    const auto id = [&ref](int n) { return QByteArray::number(n) + ref; };
    // Font units to thousandths of the em: -410 in an em of 2048 becomes -200.
    const auto units = [this](int value) {
        return QByteArray::number(std::lround(value * 1000 / unitsPerEm_));
    };

    out.object(objectId_, "<</Type/Font/Subtype/Type0/BaseFont/" + baseName_ +
                              "/Encoding/Identity-H/DescendantFonts[" + id(cidFont) + "]/ToUnicode " +
                              id(unicode) + ">>");
    // With the identity map a CID is the glyph id itself, which is why keepGlyphs() must not
    // renumber glyphs.
    out.object(cidFont, "<</Type/Font/Subtype/" + QByteArray(trueType_ ? "CIDFontType2" : "CIDFontType0") +
                            "/BaseFont/" + baseName_ +
                            "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                            "/FontDescriptor " +
                            id(descriptor) + (trueType_ ? "/CIDToGIDMap/Identity" : "") + "/DW 1000/W " +
                            widthArray() + ">>");

    const QByteArray head = font_.fontTable("head");
    const QByteArray hhea = font_.fontTable("hhea");
    const QByteArray os2 = font_.fontTable("OS/2");
    // A signed 16.16 fixed-point number: 0xFFF40000 is -12 degrees.
    const double italicAngle = qint32(readU32(font_.fontTable("post"), 4)) / 65536.0;
    const int ascent = readS16(hhea, 4);
    // 'OS/2' has a cap height only from version 2 on. A missing table reads as version 0 and falls
    // back to the ascent too.
    const int capHeight = readU16(os2, 0) >= 2 ? readS16(os2, 88) : ascent;
    QByteArray angle;
    appendNumber(angle, italicAngle);
    // Flag 4 marks a symbolic font, and 64 is added for an italic one, making 68.
    out.object(descriptor, "<</Type/FontDescriptor/FontName/" + baseName_ + "/Flags " +
                               QByteArray(italicAngle != 0 ? "68" : "4") + "/FontBBox[" +
                               units(readS16(head, 36)) + ' ' + units(readS16(head, 38)) + ' ' +
                               units(readS16(head, 40)) + ' ' + units(readS16(head, 42)) + "]/ItalicAngle " +
                               angle + "/Ascent " + units(ascent) + "/Descent " + units(readS16(hhea, 6)) +
                               "/CapHeight " + units(capHeight) + "/StemV 80/" +
                               QByteArray(trueType_ ? "FontFile2 " : "FontFile3 ") + id(file) + ">>");
    const QByteArray data = fontFile();
    // /Length1 is the TrueType file's size before compression, not that of the stored stream.
    out.stream(file, trueType_ ? "/Length1 " + QByteArray::number(data.size()) : "/Subtype/OpenType", data,
               6);
    out.stream(unicode, {}, toUnicode(), 6);
}

}  // namespace orvane::reports::pdf
