/*
 * Decodes big-endian font tables and builds new ones from them. The bounded readers at the bottom
 * carry all the parsing: glyphCharacters() walks a 'cmap' with them and collects its result in a
 * CharacterMap, and keepGlyphs() follows composite glyphs before it rebuilds 'glyf' and 'loca'
 * together. fontFile() then wraps finished tables in a directory, so trimming has to come before
 * it.
 */
#include "reports/pdf/FontTables.h"

#include <array>

namespace orvane::reports::pdf {

namespace {

// Indexed by the code point less U+F700: U+F705 and U+F70A, entries 5 and 10, both give U+0E48.
constexpr std::array<char16_t, 27> kThaiPrivateForms = {
    0x0E10, 0x0E34, 0x0E35, 0x0E36, 0x0E37, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B,
    0x0E4C, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E0D, 0x0E31, 0x0E4D,
    0x0E47, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E38, 0x0E39, 0x0E3A};

bool privateUse(char32_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

void appendU16(QByteArray& out, quint32 value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

void appendU32(QByteArray& out, quint32 value)
{
    appendU16(out, value >> 16);
    appendU16(out, value & 0xFFFF);
}

class CharacterMap {
public:
    void add(quint32 glyph, char32_t c)
    {
        // Glyph 0 is the font's missing-glyph shape and stands for no character.
        if (glyph == 0) {
            return;
        }
        if (c >= 0xF700 && c < 0xF700 + kThaiPrivateForms.size()) {
            c = kThaiPrivateForms[c - 0xF700];
        }
        const auto it = map_.find(glyph);
        if (it == map_.end()) {
            // False sorts before true, so an ordinary character beats a private-use one whatever
            // its value: U+0041 replaces U+E001. Within the same kind the lower code point wins,
            // which makes the result independent of the order of subtables.
            map_.insert(glyph, c);
        } else if (std::pair(privateUse(c), c) < std::pair(privateUse(*it), *it)) {
            *it = c;
        }
    }

    void readFormat4(const QByteArray& cmap, qsizetype at)
    {
        // The count is already doubled, so it is each array's length in bytes and `s` steps by 2.
        // Two bytes of padding follow the end codes: with segmentsX2 = 8 the arrays start at 14,
        // 24, 32 and 40 from `at`.
        const int segmentsX2 = readU16(cmap, at + 6);
        const qsizetype ends = at + 14;
        const qsizetype starts = ends + segmentsX2 + 2;
        const qsizetype deltas = starts + segmentsX2;
        const qsizetype ranges = deltas + segmentsX2;
        for (int s = 0; s < segmentsX2; s += 2) {
            const int end = readU16(cmap, ends + s);
            const int delta = readU16(cmap, deltas + s);
            const int range = readU16(cmap, ranges + s);
            // U+FFFF belongs to the segment that closes the table and is no character.
            for (int c = readU16(cmap, starts + s); c <= end && c != 0xFFFF; ++c) {
                int glyph = c;
                if (range != 0) {
                    // A range offset counts from its own place in the array, hence `ranges + s +
                    // range`. A 0 found there means no glyph and must be skipped before the delta
                    // turns it into a real id.
                    glyph = readU16(cmap, ranges + s + range + 2 * (c - readU16(cmap, starts + s)));
                    if (glyph == 0) {
                        continue;
                    }
                }
                // The delta works modulo 65536: character 0x41 with delta 0xFFC4 gives glyph 5.
                add(quint32((glyph + delta) & 0xFFFF), char32_t(c));
            }
        }
    }

    void readFormat12(const QByteArray& cmap, qsizetype at)
    {
        const quint32 groups = readU32(cmap, at + 12);
        // The group count comes from the font, so the table's size bounds the loop as well.
        for (quint32 g = 0; g < groups && at + 16 + 12 * qsizetype(g) + 12 <= cmap.size(); ++g) {
            const qsizetype group = at + 16 + 12 * qsizetype(g);
            const quint32 start = readU32(cmap, group);
            // Capped at the last Unicode code point, which also keeps ++c from wrapping round when
            // a group ends at 0xFFFFFFFF.
            const quint32 end = std::min<quint32>(readU32(cmap, group + 4), 0x10FFFF);
            const quint32 glyph = readU32(cmap, group + 8);
            for (quint32 c = start; c <= end; ++c) {
                add(glyph + (c - start), char32_t(c));
            }
        }
    }

    QHash<quint32, char32_t> map_;
};

}  // namespace

quint32 readU32(const QByteArray& table, qsizetype offset)
{
    // Reading outside the table gives 0, so an absent table reads as zeros.
    if (offset < 0 || offset + 4 > table.size()) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(table.constData() + offset);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

int readU16(const QByteArray& table, qsizetype offset)
{
    if (offset < 0 || offset + 2 > table.size()) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(table.constData() + offset);
    return p[0] << 8 | p[1];
}

int readS16(const QByteArray& table, qsizetype offset)
{
    return qint16(quint16(readU16(table, offset)));
}

QHash<quint32, char32_t> glyphCharacters(const QByteArray& cmap)
{
    CharacterMap map;
    const int count = readU16(cmap, 2);
    for (int i = 0; i < count; ++i) {
        const int platform = readU16(cmap, 4 + 8 * i);
        const int encoding = readU16(cmap, 6 + 8 * i);
        const qsizetype at = readU32(cmap, 8 + 8 * i);
        // Platform 0 is Unicode; platform 3 is Windows, with encoding 1 for the basic plane and 10
        // for full Unicode.
        if (platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10))) {
            continue;  // not Unicode
        }
        const int format = readU16(cmap, at);
        if (format == 4) {
            map.readFormat4(cmap, at);
        } else if (format == 12) {
            map.readFormat12(cmap, at);
        }
    }
    return map.map_;
}

void keepGlyphs(QByteArray& glyf, QByteArray& loca, bool longOffsets, std::vector<bool> used)
{
    // 'loca' holds one entry more than there are glyphs, so that offset(g + 1) marks the end of
    // the last one too. Short entries store half the offset.
    const qsizetype glyphs = loca.size() / (longOffsets ? 4 : 2) - 1;
    const auto offset = [&](qsizetype g) {
        return longOffsets ? qsizetype(readU32(loca, 4 * g)) : 2 * qsizetype(readU16(loca, 2 * g));
    };
    used.resize(std::size_t(std::max<qsizetype>(glyphs, 0)), false);
    if (glyphs <= 0) {
        return;
    }
    used[0] = true;
    // Composite glyphs name their parts; a part may be composite in turn.
    std::vector<qsizetype> pending;
    for (qsizetype g = 0; g < glyphs; ++g) {
        if (used[std::size_t(g)]) {
            pending.push_back(g);
        }
    }
    while (!pending.empty()) {
        const qsizetype g = pending.back();
        pending.pop_back();
        const qsizetype start = offset(g);
        // An outline starts with a 10-byte header whose first field, the contour count, is
        // negative for a composite. Empty and simple glyphs have no parts to follow.
        if (offset(g + 1) - start < 10 || readS16(glyf, start) >= 0) {
            continue;
        }
        for (qsizetype p = start + 10; p + 4 <= glyf.size();) {
            const int flags = readU16(glyf, p);
            const int part = readU16(glyf, p + 2);
            // Queuing a part only when it is first marked also ends the walk if composites refer
            // to each other in a circle.
            if (part < glyphs && !used[std::size_t(part)]) {
                used[std::size_t(part)] = true;
                pending.push_back(part);
            }
            // Bit 0x1 makes the two arguments words instead of bytes; 0x8, 0x40 and 0x80 add a
            // scale of 2, 4 or 8 bytes; 0x20 says another part follows. Flags 0x21 thus advance 8
            // bytes and go on.
            p += 4 + ((flags & 0x1) ? 4 : 2);
            p += (flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (!(flags & 0x20)) {
                break;
            }
        }
    }
    QByteArray outlines;
    QByteArray locations;
    // Runs one past the last glyph to write the closing entry. A dropped glyph adds no bytes, so
    // its offset equals the next one's, which marks it as empty.
    for (qsizetype g = 0; g <= glyphs; ++g) {
        if (longOffsets) {
            appendU32(locations, quint32(outlines.size()));
        } else {
            appendU16(locations, quint32(outlines.size() / 2));
        }
        if (g < glyphs && used[std::size_t(g)]) {
            outlines += glyf.mid(offset(g), offset(g + 1) - offset(g));
            // Padding to 4 bytes keeps each offset even, as the halved short format needs.
            outlines.append(QByteArray((4 - outlines.size() % 4) % 4, '\0'));
        }
    }
    // Replaced only now, because offset() reads the old `loca` throughout the loop.
    glyf = outlines;
    loca = locations;
}

QByteArray fontFile(const std::vector<std::pair<QByteArray, QByteArray>>& tables, bool trueType)
{
    const auto count = quint32(tables.size());
    quint32 power = 1;
    quint32 selector = 0;
    // Finds the largest power of two within the count for the directory's search fields: 13 tables
    // give power 8 and selector 3, written as 128, 3 and 80.
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray head;
    appendU32(head, trueType ? 0x00010000 : 0x4F54544F);  // 'OTTO'
    appendU16(head, count);
    appendU16(head, power * 16);
    appendU16(head, selector);
    appendU16(head, count * 16 - power * 16);
    QByteArray body;
    const quint32 start = 12 + 16 * count;
    for (const auto& [tag, data] : tables) {
        QByteArray padded = data;
        padded.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
        quint32 checksum = 0;
        // The checksum is the wrapping sum of 32-bit words, so the last word must be filled with
        // zeros; the directory still records the unpadded length.
        for (qsizetype i = 0; i < padded.size(); i += 4) {
            checksum += readU32(padded, i);
        }
        head += tag.leftJustified(4, ' ', true);
        appendU32(head, checksum);
        appendU32(head, start + quint32(body.size()));
        appendU32(head, quint32(data.size()));
        body += padded;
    }
    return head + body;
}

}  // namespace orvane::reports::pdf
