/*
 * Holds an INI file as a list of decoded lines, each with its own line break. Lookups parse the
 * line texts anew on each call, so there is no index to keep in step with edits. An edit replaces
 * one line's text or inserts lines. Writing joins the lines again and encodes them by the encoding
 * that was noted when the bytes were parsed.
 */
#include "core/util/IniFile.h"

#include "core/util/Tis620Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace orvane {

namespace {

#ifdef Q_OS_WIN
const QString kNativeLineBreak = QStringLiteral("\r\n");
#else
const QString kNativeLineBreak = QStringLiteral("\n");
#endif

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

// Other stands for blank lines, comments and lines without a usable "="; lookups pass over them.
enum class Kind { Other, Section, Entry };

struct ParsedLine {
    Kind kind = Kind::Other;
    QString name;   // section or key, trimmed
    QString value;  // entry value, trimmed and unquoted
};

// Classifies one line without its break. The first "=" divides an entry, so "a=b=c" is key "a"
// with value "b=c"; a line that begins with "=" has no key and counts as Other.
ParsedLine parseLine(const QString& line)
{
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#'))
        return {};
    if (text.startsWith(u'[')) {
        // Text after the first "]" is ignored; without a "]" the name runs to the end of the line,
        // so "[Q" is section "Q".
        const qsizetype close = text.indexOf(u']');
        return {Kind::Section, text.mid(1, close < 0 ? -1 : close - 1).trimmed(), {}};
    }
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return {};
    QString value = text.mid(eq + 1).trimmed();
    // The length test keeps a lone quote character, which is its own first and last character,
    // from being taken for a pair. Only one outer pair is dropped.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return {Kind::Entry, text.left(eq).trimmed(), value};
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        // char may be signed; without the cast a byte such as 0xA1 would be negative and pass as
        // ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Gives nothing if any byte sequence is invalid. Stateless makes a sequence cut off at the end an
// error too, instead of waiting for more input.
std::optional<QString> decodeStrict(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Writes no byte-order mark of its own; toBytes puts it in front.
QByteArray encodeWith(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

// Bytes that Windows-874 leaves undefined are kept as private-use characters
// so that a rewrite gives them back unchanged instead of failing on them.
constexpr char16_t kRawByteBase = 0xF700;

// Position i in the text must be byte i of the input, since the raw byte is looked up by the
// character's index. An undefined byte 0xDB becomes U+F7DB.
QString decodeWindows874(const QByteArray& bytes)
{
    QString text = tis620::decode(bytes);  // one character per byte
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() == 0xFFFD)
            text[i] = QChar(char16_t(kRawByteBase + static_cast<unsigned char>(bytes.at(i))));
    }
    return text;
}

// Encodes the stretches between raw-byte characters and puts the raw bytes back in between. For
// "AB", U+F7DB, "C" it encodes "AB", adds byte 0xDB, then encodes "C". The loop runs one step past
// the end to flush that last stretch.
QByteArray encodeWindows874(const QString& text)
{
    QByteArray out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool raw = i < text.size() && text.at(i).unicode() >= kRawByteBase + 0x80 &&
                         text.at(i).unicode() <= kRawByteBase + 0xFF;
        if (i < text.size() && !raw)
            continue;
        out += tis620::encode(QStringView(text).sliced(runStart, i - runStart));
        if (raw)
            out += char(text.at(i).unicode() - kRawByteBase);
        runStart = i + 1;
    }
    return out;
}

// A break inside a name or value would make the rest of it a separate line at the next parse.
void requireStorable(const QString& text, const char* what)
{
    if (text.contains(u'\n') || text.contains(u'\r'))
        throw std::invalid_argument(std::string("an INI ") + what + " cannot hold a line break");
}

}  // namespace

// The order of the tests matters: marks come first, and Windows-874 last because its decoder here
// accepts any byte. ASCII leaves encoding_ at its default, so that toBytes can still choose.
IniFile IniFile::parse(const QByteArray& bytes)
{
    IniFile file;
    QString text;
    if (bytes.startsWith(kUtf8Bom)) {
        file.encoding_ = Encoding::Utf8WithBom;
        text = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    } else if (bytes.startsWith(kUtf16LeBom)) {
        file.encoding_ = Encoding::Utf16Le;
        text = QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    } else if (bytes.startsWith(kUtf16BeBom)) {
        file.encoding_ = Encoding::Utf16Be;
        text = QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    } else if (isAscii(bytes)) {
        text = QString::fromLatin1(bytes);
    } else if (auto utf8 = decodeStrict(QStringConverter::Utf8, bytes)) {
        file.encoding_ = Encoding::Utf8;
        text = *utf8;
    } else {
        file.encoding_ = Encoding::Windows874;
        text = decodeWindows874(bytes);
    }

    // Each line keeps its own line break (CR LF, LF, a lone CR, or none at
    // the end), so lines a rewrite does not touch come back byte for byte.
    for (qsizetype from = 0; from < text.size();) {
        // For "a\r\nb" the first line is "a" with a break of two characters, and the next starts
        // at 3. An empty line still moves on by its break, so the loop ends.
        qsizetype end = from;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const qsizetype breakLength =
            end >= text.size()                                                              ? 0
            : (text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n') ? 2
                                                                                            : 1;
        file.lines_.append({text.mid(from, end - from), text.mid(end, breakLength)});
        from = end + breakLength;
    }
    // Added lines use the first break found in the file, and the platform's own only when the file
    // has none.
    file.lineBreak_ = kNativeLineBreak;
    for (const Line& line : file.lines_) {
        if (!line.end.isEmpty()) {
            file.lineBreak_ = line.end;
            break;
        }
    }
    return file;
}

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    // Going through parse gives an empty file the native line break that insertLine needs.
    if (!file.exists())
        return parse({});
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    return parse(file.readAll());
}

qsizetype IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine line = parseLine(lines_[i].text);
        if (line.kind == Kind::Section && sameName(line.name, section))
            return i;
    }
    return -1;
}

// The result is the index just past the section: the next section line, or the number of lines.
qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < lines_.size() && parseLine(lines_[i].text).kind != Kind::Section)
        ++i;
    return i;
}

// No value means that the section or key is absent; a key with nothing after "=" gives an empty
// string. A later section of the same name is not searched.
std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const ParsedLine line = parseLine(lines_[i].text);
        if (line.kind == Kind::Entry && sameName(line.name, key))
            return line.value;
    }
    return std::nullopt;
}

// All checks come before the first change, so a refused call leaves the lines as they were.
void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    requireStorable(section, "section name");
    requireStorable(key, "key");
    requireStorable(value, "value");
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        throw std::invalid_argument("an INI section or key name cannot be empty");
    // "[a]b]" would be read back as section "a".
    if (section.contains(u']'))
        throw std::invalid_argument("an INI section name cannot hold ']'");
    // Such a key would be read back as something else: "a=b" with value "c" as key "a" with value
    // "b=c", and ";a" as a comment.
    if (key.contains(u'=') || key.trimmed().startsWith(u';') || key.trimmed().startsWith(u'#') ||
        key.trimmed().startsWith(u'['))
        throw std::invalid_argument("an INI key cannot hold '=' or begin with ';', '#' or '['");

    const qsizetype header = findSection(section);
    if (header < 0) {
        insertLine(lines_.size(), QStringLiteral("[%1]").arg(section));
        insertLine(lines_.size(), key + u'=' + value);
        return;
    }
    const qsizetype end = sectionEnd(header);
    // Starting at the header puts the first key of an empty section right below it. Blank lines
    // that end a section stay behind the new key: with the header at 0, an entry at 1 and a blank
    // line at 2, the key goes in at 2.
    qsizetype lastContent = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        const ParsedLine line = parseLine(lines_[i].text);
        if (line.kind == Kind::Entry && sameName(line.name, key)) {
            // The line keeps its break and the file's spelling of the key; spaces around "=" and
            // quotes around the old value go.
            lines_[i].text = line.name + u'=' + value;
            return;
        }
        if (!lines_[i].text.trimmed().isEmpty())
            lastContent = i;
    }
    insertLine(lastContent + 1, key + u'=' + value);
}

void IniFile::insertLine(qsizetype at, const QString& text)
{
    // The line before may be the file's last one, written without a break.
    if (at > 0 && lines_[at - 1].end.isEmpty())
        lines_[at - 1].end = lineBreak_;
    lines_.insert(at, {text, lineBreak_});
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Line& line : lines_)
        text += line.text + line.end;
    switch (encoding_) {
        case Encoding::Utf8:
            return text.toUtf8();
        case Encoding::Utf8WithBom:
            return kUtf8Bom + text.toUtf8();
        case Encoding::Utf16Le:
            return kUtf16LeBom + encodeWith(QStringConverter::Utf16LE, text);
        case Encoding::Utf16Be:
            return kUtf16BeBom + encodeWith(QStringConverter::Utf16BE, text);
        case Encoding::Windows874:
            return encodeWindows874(text);
        // The fallback leaves encoding_ at Ascii, so encoding() does not show it; a later load
        // recognises the bytes as UTF-8.
        case Encoding::Ascii:
            try {
                return tis620::encode(text);
            } catch (const UnencodableCharacter&) {
                return text.toUtf8();
            }
    }
    return {};
}

void IniFile::save(const QString& path) const
{
    // Encoding comes first because it can throw; neither folder nor file has been touched by then.
    const QByteArray bytes = toBytes();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error(
            QStringLiteral("cannot create the folder %1").arg(info.absolutePath()).toStdString());
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // commit is reached only after a complete write. Unless the in-place fallback is in use, a
    // failure before it leaves the old file standing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

}  // namespace orvane
