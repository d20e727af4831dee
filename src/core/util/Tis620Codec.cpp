/*
 * Converts between UTF-16 text and Windows-874 bytes, one unit to one byte. A table built at
 * compile time drives decoding; encoding uses arithmetic for the Thai ranges and searches the
 * table for the few other characters. Decoding accepts any byte, while encoding throws at the
 * first character without one, so text decoded from undefined bytes cannot be encoded again.
 */
#include "core/util/Tis620Codec.h"

#include <array>
#include <cstdio>

namespace orvane {

namespace {

constexpr char16_t kUndefined = 0xFFFD;

// Windows-874 upper half, 0x80..0xFF. Thai letters sit at 0xA1..0xFB as
// U+0E01..U+0E5B with the holes at 0xDB..0xDE.
constexpr std::array<char16_t, 128> makeUpperHalf()
{
    std::array<char16_t, 128> t{};
    // Filling first leaves every slot not assigned below marked as undefined.
    for (auto& c : t)
        c = kUndefined;
    t[0x80 - 0x80] = 0x20AC;
    t[0x85 - 0x80] = 0x2026;
    t[0x91 - 0x80] = 0x2018;
    t[0x92 - 0x80] = 0x2019;
    t[0x93 - 0x80] = 0x201C;
    t[0x94 - 0x80] = 0x201D;
    t[0x95 - 0x80] = 0x2022;
    t[0x96 - 0x80] = 0x2013;
    t[0x97 - 0x80] = 0x2014;
    t[0xA0 - 0x80] = 0x00A0;
    for (int b = 0xA1; b <= 0xDA; ++b)
        t[b - 0x80] = char16_t(0x0E01 + (b - 0xA1));
    for (int b = 0xDF; b <= 0xFB; ++b)
        t[b - 0x80] = char16_t(0x0E3F + (b - 0xDF));
    return t;
}

constexpr auto kUpperHalf = makeUpperHalf();

// Returns the byte as 0..255, or -1 when there is none. The two Thai ranges mirror the loops in
// makeUpperHalf and must change with them: U+0E01 gives 0xA1, U+0E3F gives 0xDF.
int encodeOne(char16_t c)
{
    if (c < 0x80)
        return c;
    if (c >= 0x0E01 && c <= 0x0E3A)
        return 0xA1 + (c - 0x0E01);
    if (c >= 0x0E3F && c <= 0x0E5B)
        return 0xDF + (c - 0x0E3F);
    for (int i = 0; i < 0x21; ++i) {  // 0x80..0xA0: the few punctuation marks
        // U+FFFD is also the filler of the table; without the second test it would match the first
        // undefined slot and be encoded as 0x81.
        if (kUpperHalf[i] == c && c != kUndefined)
            return 0x80 + i;
    }
    return -1;
}

std::string describe(char32_t codePoint, qsizetype position)
{
    char buf[96];
    // Positions are counted from 0 in the code and from 1 in the message.
    std::snprintf(buf, sizeof buf, "character U+%04X at position %lld has no TIS-620 (Windows-874) byte",
                  unsigned(codePoint), static_cast<long long>(position + 1));
    return buf;
}

}  // namespace

// A negative position selects the message that reveals nothing, so the code point must not be
// relied on in that case.
UnencodableCharacter::UnencodableCharacter(char32_t codePoint, qsizetype position)
    : std::runtime_error(position < 0 ? std::string("the secret holds a character that has no TIS-620 "
                                                    "(Windows-874) byte")
                                      : describe(codePoint, position)),
      codePoint_(codePoint),
      position_(position)
{}

UnencodableCharacter UnencodableCharacter::inSecret()
{
    return UnencodableCharacter(0, -1);
}

namespace tis620 {

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int b = encodeOne(c);
        if (b < 0) {
            char32_t cp = c;
            // No surrogate has a byte, so the pair is joined only to report the real character:
            // U+1F600 instead of its first half.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size())
                cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            throw UnencodableCharacter(cp, i);
        }
        dst[i] = char(b);
    }
    return out;
}

QByteArray encodeSecret(QStringView text)
{
    try {
        return encode(text);
    } catch (const UnencodableCharacter&) {
        // A fresh exception replaces the caught one, whose message would tell part of the secret.
        throw UnencodableCharacter::inSecret();
    }
}

void decodeAppend(const char* data, qsizetype size, QString& out)
{
    const qsizetype start = out.size();
    out.resize(start + size);
    // The pointer is taken after resize, which may move the buffer.
    QChar* dst = out.data() + start;
    for (qsizetype i = 0; i < size; ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // index outside the table.
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = QChar(b < 0x80 ? char16_t(b) : kUpperHalf[b - 0x80]);
    }
}

QString decode(const char* data, qsizetype size)
{
    QString out;
    decodeAppend(data, size, out);
    return out;
}

}  // namespace tis620
}  // namespace orvane
