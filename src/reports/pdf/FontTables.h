#pragma once

#include <QByteArray>
#include <QHash>

#include <vector>

namespace orvane::reports::pdf {

// Reading and trimming the tables of a TrueType/OpenType font file, as far
// as embedding it in a PDF needs.

quint32 readU32(const QByteArray& table, qsizetype offset);
int readU16(const QByteArray& table, qsizetype offset);
int readS16(const QByteArray& table, qsizetype offset);

// The character each glyph of a character map table ('cmap') stands for:
// the lowest code point that maps to it, a private-use code point only when
// no other does, and the Thai forms that fonts keep at U+F700..U+F71A as
// the Thai letter they are a form of.
QHash<quint32, char32_t> glyphCharacters(const QByteArray& cmap);

// Empties every glyph outline that `used` does not name, keeping glyph 0
// and the parts that composite glyphs are made of; glyph ids stay as they
// are. `longOffsets` is the 'head' table's index-to-location format.
// Rewrites `glyf` and `loca` in place.
void keepGlyphs(QByteArray& glyf, QByteArray& loca, bool longOffsets, std::vector<bool> used);

// A font file of `tables` (tag, data), in the order given; `trueType`
// outlines (glyf) or compact ones (CFF).
QByteArray fontFile(const std::vector<std::pair<QByteArray, QByteArray>>& tables, bool trueType);

}  // namespace orvane::reports::pdf
