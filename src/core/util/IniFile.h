#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// An INI file read and edited the way Windows' profile functions do it, but
// without touching what it does not change: section and key names match
// without regard to letter case, the first occurrence of a section or key
// wins, spaces around names and values are dropped, a value wrapped in
// matching quotes loses them; lines that are neither a section nor a
// key=value (comments starting with ';' or '#', blank or odd lines) are kept
// as they are. Each line's own ending (CR LF, LF or CR; none at the end of
// the file) and the byte-order mark are kept: a rewrite changes only the
// bytes of the lines it edits or adds.
//
// Encoding, decided per file: a byte-order mark (UTF-8, UTF-16) says it;
// otherwise bytes that are valid UTF-8 with non-ASCII are UTF-8; anything
// else is Windows-874, as the earlier Windows installations wrote it. A
// rewrite keeps the file's encoding, so those installations still read what
// they wrote. A file with ASCII only, or a new one, is written in
// Windows-874 unless it must hold a character that Windows-874 has not; then
// it becomes UTF-8, the only form that keeps such a character at all.
class IniFile {
public:
    enum class Encoding { Ascii, Windows874, Utf8, Utf8WithBom, Utf16Le, Utf16Be };

    IniFile() = default;
    static IniFile parse(const QByteArray& bytes);
    // A missing file is an empty one; throws std::runtime_error when an
    // existing file cannot be read.
    static IniFile load(const QString& path);

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the key's value where it stands, else adds the key at the end
    // of its section, else adds the section at the end of the file. Throws
    // std::invalid_argument for names or values that the format cannot hold
    // (line breaks, "=" in a key, "]" in a section name, empty names).
    void setValue(const QString& section, const QString& key, const QString& value);

    Encoding encoding() const { return encoding_; }
    // Throws UnencodableCharacter when a Windows-874 file is given a
    // character it cannot hold (its encoding is never changed silently).
    QByteArray toBytes() const;
    // Writes the whole file safely (a temporary file renamed over it, or in
    // place when the folder is not writable), creating the folder. Throws
    // std::runtime_error naming the file on failure.
    void save(const QString& path) const;

private:
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    void insertLine(qsizetype at, const QString& text);

    struct Line {
        QString text;
        QString end;  // the line's own break; empty for a last line without one
    };
    QList<Line> lines_;
    QString lineBreak_;
    Encoding encoding_ = Encoding::Ascii;
};

}  // namespace orvane
