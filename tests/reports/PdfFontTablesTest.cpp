/*
 * Checks the font tables prepared for PDF output, using the reports' own font as sample. One test
 * cuts the glyph tables down to two used glyphs, builds a font file from them and compares the
 * outlines with the full font; the other checks the map from glyphs back to characters.
 */
#include "reports/ReportTextMetrics.h"
#include "reports/pdf/FontTables.h"

#include "GuiEnvironment.h"

#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace orvane::reports;
using namespace orvane::reports::pdf;

namespace {

// The reports' own font: Laksaman, with composite Latin letters and the
// Thai private-use forms.
QRawFont reportFont()
{
    QRawFont font = QRawFont::fromFont(ReportTextMetrics::font(ReportFont{}));
    font.setPixelSize(100);
    return font;
}

// Gives 0, the glyph for a missing character, when the string yields no glyph.
quint32 glyphOf(const QRawFont& font, const QString& character)
{
    return font.glyphIndexesForString(character).value(0);
}

TEST(PdfFontTables, aSubsetKeepsTheOutlinesDrawnAndThePartsOfComposites)
{
    const QRawFont font = reportFont();
    ASSERT_EQ(font.familyName(), QStringLiteral("Laksaman"));
    const quint32 thai = glyphOf(font, QStringLiteral("ก"));
    const quint32 composite = glyphOf(font, QStringLiteral("À"));  // an A and a grave accent
    const quint32 dropped = glyphOf(font, QStringLiteral("ข"));
    // The order of the tags matters: keepGlyphs below gets index 1 as glyf and index 5 as loca,
    // and changes them in place.
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"}) {
        tables.emplace_back(tag, font.fontTable(tag));
    }
    // One flag per glyph, indexed by glyph number. The A and the accent that make up the composite
    // stay unflagged on purpose, since keepGlyphs has to find them itself.
    std::vector<bool> used(std::size_t(readU16(font.fontTable("maxp"), 4)), false);
    used[thai] = true;
    used[composite] = true;
    keepGlyphs(tables[1].second, tables[5].second, readS16(font.fontTable("head"), 50) != 0, used);
    EXPECT_LT(tables[1].second.size(), font.fontTable("glyf").size() / 10);

    // Loaded at the same 100 pixels as the full font so that paths can be compared directly. Glyph
    // numbers must survive the cut, as the same indexes are used in both fonts.
    QRawFont subset(fontFile(tables, true), 100);
    ASSERT_TRUE(subset.isValid());
    EXPECT_FALSE(subset.pathForGlyph(composite).isEmpty());
    EXPECT_EQ(subset.pathForGlyph(composite), font.pathForGlyph(composite));
    EXPECT_EQ(subset.pathForGlyph(thai), font.pathForGlyph(thai));
    EXPECT_TRUE(subset.pathForGlyph(dropped).isEmpty());
}

TEST(PdfFontTables, everyGlyphReadsAsTheCharacterItDraws)
{
    const QRawFont font = reportFont();
    const QHash<quint32, char32_t> characters = glyphCharacters(font.fontTable("cmap"));
    const struct {
        QString drawn;
        char32_t read;
    } cases[] = {
        {QStringLiteral("A"), U'A'},           {QStringLiteral("ก"), U'\u0E01'},
        {QStringLiteral("\u0E48"), U'\u0E48'},  // mai ek
        {QStringLiteral("\uF70A"), U'\u0E48'},  // mai ek lowered over a short consonant
        {QStringLiteral("\uF718"), U'\u0E38'},  // sara u lowered under a letter with a tail
    };
    for (const auto& c : cases) {
        const quint32 glyph = glyphOf(font, c.drawn);
        // Glyph 0 would mean that the font lacks the form, and the comparison below would then say
        // nothing about it.
        ASSERT_NE(glyph, 0u) << c.drawn.toStdString();
        EXPECT_EQ(characters.value(glyph), c.read) << c.drawn.toStdString();
    }
}

}  // namespace
