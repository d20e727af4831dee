#include "stock/StockCardPosting.h"

#include "core/db/DatabaseError.h"

#include <QHash>

#include <algorithm>
#include <set>

namespace orvane {

const QString StockCardPosting::kBusyMessage =
    QStringLiteral("มีเครื่องอื่นกำลังบันทึกรายการสินค้าเดียวกันอยู่ กรุณาบันทึกอีกครั้ง");
const QString StockCardPosting::kNegativeAdjustmentMessage = QStringLiteral("ปรับติดลบไม่ได้ ");

namespace {

QString itemKey(qint64 store, const QString& icode)
{
    return QString::number(store) + u'|' + icode;
}

QString lotKey(qint64 store, const QString& icode, const QString& lot)
{
    return QString::number(store) + u'|' + icode + u'|' + lot;
}

// Releases what it acquired, also when the save fails.
class LockSet {
public:
    LockSet(DataSource& source, QStringList names, std::chrono::seconds timeout)
        : source_(source), names_(std::move(names))
    {
        if (!source_.acquireLocks(names_, timeout))
            throw DatabaseError(StockCardPosting::kBusyMessage);
    }
    ~LockSet()
    {
        try {
            source_.releaseLocks(names_);
        } catch (...) {
            // The locks end with the session anyway.
        }
    }
    LockSet(const LockSet&) = delete;
    LockSet& operator=(const LockSet&) = delete;

private:
    DataSource& source_;
    QStringList names_;
};

QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

}  // namespace

struct StockCardPosting::Balances {
    QHash<QString, int> item;  // store|icode -> balance of the newest line
    QHash<QString, int> lot;   // store|icode|lot -> balance_bylot of the newest line
};

StockCardPosting::StockCardPosting(DataSource& source, const CardBook& book) : source_(source), book_(book) {}

QString StockCardPosting::lockName(const CardBook& book, qint64 store, const QString& icode)
{
    return QStringLiteral("orvane:%1:%2:%3").arg(book.table).arg(store).arg(icode);
}

void StockCardPosting::add(const CardMovement& movement)
{
    entries_.push_back(Entry{movement, std::nullopt});
}

bool StockCardPosting::addAdjustment(qint64 lotId, int newLotBalance, const QDateTime& when,
                                     const QString& staff)
{
    if (newLotBalance < 0)
        return false;
    const RecordSet reference = source_.getDataSet(
        QStringLiteral("select icode, lot_no, %1 as store from %2 where ds_stockin_detail_id=? "
                       "order by %3 desc limit 1")
            .arg(book_.storeField, book_.table, book_.keyField),
        {lotId});
    if (reference.isEmpty())
        throw DatabaseError(QStringLiteral("lot %1 has no stock card line").arg(lotId));
    Adjustment adjustment{lotId, newLotBalance, when, staff};
    adjustment.icode = reference.asString(0);
    adjustment.lotNo = reference.asString(1);
    adjustment.store = reference.asInteger(2);
    entries_.push_back(Entry{std::nullopt, adjustment});
    return true;
}

QStringList StockCardPosting::lockNames() const
{
    std::set<QString> names;
    for (const Entry& e : entries_) {
        if (e.movement)
            names.insert(lockName(book_, e.movement->store, e.movement->icode));
        else
            names.insert(lockName(book_, e.adjustment->store, e.adjustment->icode));
    }
    return QStringList(names.begin(), names.end());
}

StockCardPosting::Balances StockCardPosting::readBalances() const
{
    std::set<qint64> stores;
    std::set<QString> icodes;
    std::set<QString> lots;
    for (const Entry& e : entries_) {
        if (!e.movement)
            continue;
        stores.insert(e.movement->store);
        icodes.insert(e.movement->icode);
        lots.insert(book_.lotByNumber ? e.movement->lotNo.trimmed() : QString::number(e.movement->lotId));
    }
    Balances balances;
    if (icodes.empty())
        return balances;

    const QString lotExpr = book_.lotByNumber ? QStringLiteral("trim(lot_no)")
                                              : QStringLiteral("cast(ds_stockin_detail_id as char)");
    const QString storeMarks = placeholders(qsizetype(stores.size()));
    const QString icodeMarks = placeholders(qsizetype(icodes.size()));
    const QString sql =
        QStringLiteral(
            "select \"P\" as k, c.%1 as store, c.icode, \"\" as lot, c.balance as v from %2 c "
            "join (select max(%3) as id from %2 where %1 in (%4) and icode in (%5) group by %1, icode) m "
            "on m.id=c.%3 "
            "union all "
            "select \"L\", c.%1, c.icode, %6, c.balance_bylot from %2 c "
            "join (select max(%3) as id from %2 where %1 in (%4) and icode in (%5) and %6 in (%7) "
            "group by %1, icode, %6) m on m.id=c.%3")
            .arg(book_.storeField, book_.table, book_.keyField, storeMarks, icodeMarks,
                 lotExpr, placeholders(qsizetype(lots.size())));
    SqlParams params;
    auto addAll = [&params](const auto& values) {
        for (const auto& v : values)
            params << QVariant::fromValue(v);
    };
    addAll(stores);
    addAll(icodes);
    addAll(stores);
    addAll(icodes);
    addAll(lots);

    RecordSet rows = source_.getDataSet(sql, params);
    for (rows.first(); !rows.eof(); rows.next()) {
        const qint64 store = rows.asInteger(1);
        const QString icode = rows.asString(2);
        const int value = int(rows.asInteger(4));  // a null balance counts as 0
        if (rows.asString(0) == u"P")
            balances.item.insert(itemKey(store, icode), value);
        else
            balances.lot.insert(lotKey(store, icode, rows.asString(3)), value);
    }
    return balances;
}

CardLine StockCardPosting::adjustmentLine(const Adjustment& a) const
{
    // An adjustment reads the lot's balance over the lot alone and the item's
    // balance over the item alone, in any store.
    const QString lotSql = QStringLiteral("select balance_bylot from %1 where ds_stockin_detail_id=? "
                                          "order by %2 desc limit 1")
                               .arg(book_.table, book_.keyField);
    const QString itemSql =
        QStringLiteral("select balance from %1 where icode=? order by %2 desc limit 1").arg(book_.table, book_.keyField);
    const int before = int(source_.sqlData(lotSql, {a.lotId}).toLongLong());
    const int itemBefore = int(source_.sqlData(itemSql, {a.icode}).toLongLong());

    CardLine line;
    line.store = a.store;
    line.icode = a.icode;
    line.when = a.when;
    line.invType = QStringLiteral("ADJ");
    line.lotId = a.lotId;
    line.lotNo = a.lotNo;
    line.income = itemBefore;
    line.incomeByLot = before;
    line.balanceByLot = a.newLotBalance;
    const int delta = a.newLotBalance - before;
    line.qtyIn = std::max(delta, 0);
    line.qtyOut = std::max(-delta, 0);
    line.balance = itemBefore + delta;
    line.staff = a.staff;
    return line;
}

std::vector<CardLine> StockCardPosting::chain(Balances& balances) const
{
    std::vector<CardLine> lines;
    lines.reserve(entries_.size());
    for (const Entry& e : entries_) {
        if (e.adjustment) {
            lines.push_back(adjustmentLine(*e.adjustment));
            continue;
        }
        const CardMovement& m = *e.movement;
        const QString lotText = book_.lotByNumber ? m.lotNo.trimmed() : QString::number(m.lotId);
        int& itemBalance = balances.item[itemKey(m.store, m.icode)];

        CardLine line;
        line.store = m.store;
        line.icode = m.icode;
        line.when = m.when;
        line.lotId = m.lotId;
        line.lotNo = m.lotNo;
        line.subReceiptLineId = m.subReceiptLineId;
        line.income = itemBalance;
        if (m.kind == CardMovement::Kind::Receipt) {
            line.invType = QStringLiteral("IN");
            line.qtyIn = m.qty + m.freeQty;
            line.balance = itemBalance + m.qty + m.freeQty;
            if (book_.freeOnReceipt)
                line.qtyFree = m.freeQty;
            if (book_.lotByNumber) {
                // Free goods raise the item balance but not the lot balance.
                int& lotBalance = balances.lot[lotKey(m.store, m.icode, lotText)];
                line.incomeByLot = lotBalance;
                line.balanceByLot = lotBalance + m.qty;
                lotBalance = line.balanceByLot;
            } else {
                // A main-stock receipt line is a new lot.
                line.lotId = m.documentLineId;
                line.incomeByLot = 0;
                line.balanceByLot = m.qty + m.freeQty;
                balances.lot[lotKey(m.store, m.icode, QString::number(line.lotId))] = line.balanceByLot;
            }
            line.staff = m.staff;
        } else {
            int& lotBalance = balances.lot[lotKey(m.store, m.icode, lotText)];
            line.invType = QStringLiteral("OUT");
            line.issueLineId = m.documentLineId;
            line.incomeByLot = lotBalance;
            line.qtyOut = m.qty;
            line.balance = itemBalance - m.qty;
            line.balanceByLot = lotBalance - m.qty;
            lotBalance = line.balanceByLot;
            if (book_.staffOnIssue)
                line.staff = m.staff;
        }
        itemBalance = line.balance;
        lines.push_back(line);
    }
    return lines;
}

ChangeLog StockCardPosting::changeLog(const std::vector<CardLine>& lines) const
{
    const bool subCard = book_.table != CardBook::mainStock().table;
    auto def = [this](const char* name, FieldType type, int size = 0) {
        FieldDef f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        f.size = size;
        f.originTable = book_.table;
        f.originColumn = f.name;
        return f;
    };
    std::vector<FieldDef> fields;
    FieldDef key = def("", FieldType::Int64);
    key.name = key.originColumn = book_.keyField;
    key.key = true;
    key.nullable = false;
    FieldDef store = def("", FieldType::Int64);
    store.name = store.originColumn = book_.storeField;
    FieldDef issueLine = def("", FieldType::Int64);
    issueLine.name = issueLine.originColumn = book_.issueLineField;
    fields = {key,
              store,
              def("icode", FieldType::String, 7),
              def("inv_datetime", FieldType::DateTime),
              def("inv_type", FieldType::String, 10),
              def("ds_stockin_detail_id", FieldType::Int64),
              issueLine,
              def("lot_no", FieldType::String, 50),
              def("income", FieldType::Int32),
              def("qty_in", FieldType::Int32),
              def("qty_out", FieldType::Int32),
              def("balance", FieldType::Int32),
              def("income_bylot", FieldType::Int32),
              def("balance_bylot", FieldType::Int32),
              def("staff", FieldType::String, 50)};
    if (book_.freeOnReceipt)
        fields.push_back(def("qty_free", FieldType::Int32));
    if (subCard)
        fields.push_back(def("ds_substockin_detail_id", FieldType::Int64));

    auto optional = [](const auto& v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    ChangeLog log(fields);
    for (const CardLine& l : lines) {
        Change change;
        change.kind = ChangeKind::Insert;
        change.current = {l.id,          l.store,        l.icode,          l.when,
                          l.invType,     l.lotId,        optional(l.issueLineId),
                          l.lotNo,       l.income,       l.qtyIn,          l.qtyOut,
                          l.balance,     l.incomeByLot,  l.balanceByLot,
                          l.staff.isEmpty() ? QVariant() : QVariant(l.staff)};
        if (book_.freeOnReceipt)
            change.current.push_back(optional(l.qtyFree));
        if (subCard)
            change.current.push_back(optional(l.subReceiptLineId));
        log.add(std::move(change));
    }
    return log;
}

std::vector<CardLine> StockCardPosting::save(const std::vector<DeltaTarget>& documentDeltas)
{
    LockSet locks(source_, lockNames(), lockTimeout_);
    Balances balances = readBalances();
    std::vector<CardLine> lines = chain(balances);
    if (!lines.empty()) {
        const std::vector<qint64> keys = source_.serialNumbers(book_.keyField, int(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i].id = keys[i];
    }

    std::vector<DeltaTarget> deltas;
    deltas.reserve(documentDeltas.size() + 1);
    if (!lines.empty())
        deltas.push_back({changeLog(lines), QStringLiteral("select * from %1 limit 0").arg(book_.table)});
    deltas.insert(deltas.end(), documentDeltas.begin(), documentDeltas.end());

    Transaction tx(source_);
    source_.updateDeltas(deltas);
    tx.commit();
    entries_.clear();
    return lines;
}

}  // namespace orvane
