#include "stock/LotKey.h"

namespace orvane {

QString lotKey(const QString& lotNo)
{
    // MySQL's trim() removes blanks only; tabs and other white space stay
    // part of the number there, so they stay here too.
    qsizetype begin = 0;
    qsizetype end = lotNo.size();
    while (begin < end && lotNo.at(begin) == u' ')
        ++begin;
    while (end > begin && lotNo.at(end - 1) == u' ')
        --end;
    return lotNo.mid(begin, end - begin).toCaseFolded();
}

QString lotKeySql(const QString& column)
{
    return QStringLiteral("trim(%1)").arg(column);
}

}  // namespace orvane
