/*
 * Small text routines in which a miss is a value, not an exception: both field readers share one
 * cutter that answers a blank string for an absent field.
 */
#include "core/util/TextHelpers.h"

#include <QStringList>
#include <QUuid>

namespace orvane {

namespace {

const QString kNoField = QStringLiteral(" ");

// An empty field that exists comes back as "", so it stays distinct from the blank: "a::b" at
// index 2 gives "".
QString fieldOf(const QString& separator, const QString& text, int index, int maxFields)
{
    if (text.isEmpty() || separator.isEmpty() || index < 1 || index > maxFields || index >= text.size() ||
        text.count(separator) < index - 1)
        return kNoField;
    const QString body = text.startsWith(separator) ? text.mid(separator.size()) : text;
    const QStringList fields = body.split(separator);
    // A dropped leading separator was still counted above: ":a:b" at index 3 passes that test but
    // has only two fields.
    return index <= fields.size() ? fields.at(index - 1) : kNoField;
}

}  // namespace

QString ReplaceStr(const QString& text, const QString& search, const QString& replacement)
{
    // QString::replace would match an empty search at every position.
    if (search.isEmpty())
        return text;
    QString result = text;
    return result.replace(search, replacement, Qt::CaseSensitive);
}

QString PadZero(const QString& text, int length)
{
    return text.size() >= length ? text : QString(length - text.size(), u'0') + text;
}

QString GetToken(const QString& separator, const QString& text, int index)
{
    return fieldOf(separator, text, index, 100);
}

QString GetColonField(const QString& text, int index)
{
    return fieldOf(QStringLiteral(":"), text, index, 20);
}

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString captionText(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone "&" at the very end is kept.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

}  // namespace orvane
