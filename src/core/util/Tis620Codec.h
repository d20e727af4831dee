#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace orvane {

// A character that has no byte in Windows-874 (TIS-620 plus 0x80-0xA0).
// The refusal of a secret (a password, a token, a key phrase) names neither
// the character nor its place: codePoint() is 0 and position() -1.
class UnencodableCharacter : public std::runtime_error {
public:
    UnencodableCharacter(char32_t codePoint, qsizetype position);
    static UnencodableCharacter inSecret();
    char32_t codePoint() const { return codePoint_; }
    qsizetype position() const { return position_; }
    bool concealed() const { return position_ < 0; }

private:
    char32_t codePoint_;
    qsizetype position_;
};

// Conversion between Unicode and Windows-874 bytes, by table: the databases
// and their wire speak "tis620", the client works in Unicode.
namespace tis620 {

// Throws UnencodableCharacter for a character with no byte; never replaces.
QByteArray encode(QStringView text);
// encode() for a secret: its refusal is UnencodableCharacter::inSecret().
QByteArray encodeSecret(QStringView text);
// Every byte decodes; bytes undefined in Windows-874 decode to U+FFFD.
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}
// Appends the decoded bytes to out (no intermediate QString).
void decodeAppend(const char* data, qsizetype size, QString& out);

}  // namespace tis620
}  // namespace orvane
