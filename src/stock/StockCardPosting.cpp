/*
 * Queues receipts, issues and adjustments in memory and turns them into stock card rows that
 * commit together with the document's own changes. The queueing methods collect entries, extra
 * lock names and conditions; save takes the locks, opens the transaction, runs the conditions and
 * the plan, then passes the entries through the limit check, the balance query, the chaining and
 * the change log. The order matters: a balance read before its lock could be stale by the time a
 * line is built on it. The queues are emptied only after the commit.
 */
#include "stock/StockCardPosting.h"

#include "core/source/NamedLocks.h"
#include "core/util/UserError.h"
#include "stock/IssueLimit.h"
#include "stock/LotKey.h"
#include "stock/QuantityRule.h"

#include <QHash>

#include <stdexcept>

namespace orvane {

const QString StockCardPosting::kBusyMessage =
    QStringLiteral("มีเครื่องอื่นกำลังบันทึกรายการสินค้าเดียวกันอยู่ กรุณาบันทึกอีกครั้ง");
const QString StockCardPosting::kNegativeAdjustmentMessage = QStringLiteral("ปรับติดลบไม่ได้ ");

namespace {

// Names a lot in a refusal text: the trimmed lot number, or the lot id when the number is blank.
// Lot 42 with a number of spaces shows as 42.
QString describeLot(const CardMovement& m)
{
    return m.lotNo.trimmed().isEmpty() ? QString::number(m.lotId) : m.lotNo.trimmed();
}

}  // namespace

StockCardPosting::StockCardPosting(DataSource& source, const CardBook& book) : source_(source), book_(book) {}

QString StockCardPosting::lockName(const CardBook& book, qint64 store, const QString& icode)
{
    // Table t, store 3 and item 1000012 give "orvane:t:3:1000012". Writers exclude each other only
    // while they build exactly the same text, so changing the format in one place would end the
    // serialisation.
    return QStringLiteral("orvane:%1:%2:%3").arg(book.table).arg(store).arg(icode);
}

QString StockCardPosting::entryLock(const CardEntry& entry) const
{
    return std::visit([this](const auto& e) { return lockName(book_, e.store, e.icode); }, entry);
}

void StockCardPosting::add(const CardMovement& movement)
{
    const int lineNumber = int(entries_.size()) + 1;
    const QString item = QStringLiteral(" (%1)").arg(movement.icode);
    if (!acceptedQuantity(movement.qty, QuantityRule::LineQuantity))
        throw UserError(quantityRefusal(lineNumber, QuantityRule::LineQuantity) + item);
    if (!acceptedQuantity(movement.freeQty, QuantityRule::FreeQuantity))
        throw UserError(quantityRefusal(lineNumber, QuantityRule::FreeQuantity) + item);
    entries_.push_back(movement);
}

// The lookup runs at once, before any lock, because save needs the item code to build the lock
// name. Balances are left to save, which reads them under the lock. The comparison in the order by
// yields 1 or 0, so sorting it descending puts the store's own lines ahead of those of other
// stores.
void StockCardPosting::addAdjustment(qint64 store, qint64 lotId, int newLotBalance, const QDateTime& when,
                                     const QString& staff)
{
    if (newLotBalance < 0)
        throw UserError(kNegativeAdjustmentMessage);
    // The lot's item and number, from its newest line in the store (any store
    // when the store has none: its balances there are then 0).
    const RecordSet reference =
        source_.getDataSet(QStringLiteral("select icode, lot_no from %1 where ds_stockin_detail_id=? "
                                          "order by %2=? desc, %3 desc limit 1")
                               .arg(book_.table, book_.storeField, book_.keyField),
                           {lotId, store});
    if (reference.isEmpty())
        throw UserError(QStringLiteral("Lot %1 ไม่มีในบัญชีคุมสินค้า").arg(lotId));
    entries_.push_back(CardAdjustment{store, lotId, reference.asString(0), reference.asString(1),
                                      newLotBalance, when, staff});
}

void StockCardPosting::lockItem(qint64 store, const QString& icode)
{
    extraLocks_.insert(lockName(book_, store, icode));
}

void StockCardPosting::lockDocument(const QString& table, qint64 id)
{
    // The "doc" part keeps these names apart from item locks, which carry the card's table in that
    // place.
    extraLocks_.insert(QStringLiteral("orvane:doc:%1:%2").arg(table).arg(id));
}

void StockCardPosting::require(Condition condition)
{
    // Conditions run in the order they were added, and the first one that throws ends the save
    // before the plan is called.
    conditions_.push_back(std::move(condition));
}

// Stores, items and lots are collected as separate sets, so the query covers their combinations
// and may return pairs that no entry uses. A pair without any card line returns no row.
CardBalances StockCardPosting::readBalances() const
{
    CardBalances balances(book_);
    std::set<qint64> stores;
    std::set<QString> icodes;
    std::set<QString> lots;
    for (const CardEntry& e : entries_) {
        std::visit(
            [&](const auto& entry) {
                stores.insert(entry.store);
                icodes.insert(entry.icode);
            },
            e);
        lots.insert(balances.lotOf(e));
    }
    // Without entries the placeholder lists would be empty, and "in ()" is not valid SQL.
    if (icodes.empty())
        return balances;

    // A book either tells lots apart by number or by receipt line id. The id is cast to text so
    // that both kinds compare with the same string parameters.
    const QString lotExpr =
        book_.lotByNumber ? lotKeySql() : QStringLiteral("cast(ds_stockin_detail_id as char)");
    const QString storeMarks = sqlPlaceholders(qsizetype(stores.size()));
    const QString icodeMarks = sqlPlaceholders(qsizetype(icodes.size()));
    // In each half the inner select finds the highest key per group and the join fetches the
    // balance stored on that row: of keys 10, 12 and 15 for one item, only 15 is read. "P" rows
    // carry item balances and "L" rows lot balances.
    const QString sql =
        QStringLiteral(
            "select \"P\" as k, c.%1 as store, c.icode, \"\" as lot, c.balance as v from %2 c "
            "join (select max(%3) as id from %2 where %1 in (%4) and icode in (%5) group by %1, icode) m "
            "on m.id=c.%3 "
            "union all "
            "select \"L\", c.%1, c.icode, %6, c.balance_bylot from %2 c "
            "join (select max(%3) as id from %2 where %1 in (%4) and icode in (%5) and %6 in (%7) "
            "group by %1, icode, %6) m on m.id=c.%3")
            .arg(book_.storeField, book_.table, book_.keyField, storeMarks, icodeMarks, lotExpr,
                 sqlPlaceholders(qsizetype(lots.size())));
    // The values must follow the question marks from left to right: stores and items for the first
    // half, then stores, items and lots for the second. One store, two items and three lots give 3
    // + 6 = 9 values.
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
        // A lot number from the database goes through lotKey before it is used as a map key, so
        // the key does not depend on how the SQL expression spelled it.
        if (rows.asString(0) == u"P")
            balances.item(store, icode) = value;
        else
            balances.lot(store, icode, book_.lotByNumber ? lotKey(rows.asString(3)) : rows.asString(3)) =
                value;
    }
    return balances;
}

// Adds up the issues of each lot before comparing, because lines that fit one by one may not fit
// together. Receipts and adjustments are not looked at, and without a limit nothing is checked.
void StockCardPosting::checkIssueLimits() const
{
    if (!limit_)
        return;
    std::vector<CardMovement> issues;
    for (const CardEntry& e : entries_) {
        const auto* m = std::get_if<CardMovement>(&e);
        if (m && m->kind == CardMovement::Kind::Issue)
            issues.push_back(*m);
    }
    if (issues.empty())
        return;
    const QHash<QString, int> available = limit_->available(source_, issues);
    QHash<QString, int> taken;
    for (const CardMovement& m : issues)
        taken[limit_->lotOf(m)] += m.qty;
    // With 10 held and two lines of 6 and 5 from one lot, taken is 11 and the first of them is
    // refused. A lot missing from the answer holds 0, so an issue from it is refused as well.
    for (const CardMovement& m : issues) {
        const QString lot = limit_->lotOf(m);
        const int holds = available.value(lot, 0);
        if (taken.value(lot) > holds)
            throw UserError(QStringLiteral("สินค้า %1 Lot %2 คงเหลือ %3 ไม่พอจ่าย %4 : ยอดคงเหลือเปลี่ยนไประหว่างบันทึก "
                                           "(มีการจ่ายจากเครื่องอื่น) กรุณาเลือกจำนวนใหม่")
                                .arg(m.icode, describeLot(m))
                                .arg(holds)
                                .arg(taken.value(lot)));
    }
}

namespace {

// One column of a card line as written: its name and type, and the value a
// line gives it. Columns a card does not have are left out by `on`.
struct CardColumn {
    const char* name;
    FieldType type;
    int size;
    QVariant (*value)(const CardLine&);
    // Null means that every card has the column.
    bool (*on)(const CardBook&) = nullptr;
};

// An empty optional becomes an invalid QVariant, which stands for null and not for 0.
template <typename T>
QVariant optional(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// The key, store and issue-line columns are named by the book; "" stands for
// them here.
const CardColumn kColumns[] = {
    {"key", FieldType::Int64, 0, [](const CardLine& l) { return QVariant(l.id); }},
    {"store", FieldType::Int64, 0, [](const CardLine& l) { return QVariant(l.store); }},
    {"icode", FieldType::String, 7, [](const CardLine& l) { return QVariant(l.icode); }},
    {"inv_datetime", FieldType::DateTime, 0, [](const CardLine& l) { return QVariant(l.when); }},
    {"inv_type", FieldType::String, 10, [](const CardLine& l) { return QVariant(l.invType); }},
    {"ds_stockin_detail_id", FieldType::Int64, 0, [](const CardLine& l) { return QVariant(l.lotId); }},
    {"issue line", FieldType::Int64, 0, [](const CardLine& l) { return optional(l.issueLineId); }},
    {"lot_no", FieldType::String, 50, [](const CardLine& l) { return QVariant(l.lotNo); }},
    {"income", FieldType::Int32, 0, [](const CardLine& l) { return QVariant(l.income); }},
    {"qty_in", FieldType::Int32, 0, [](const CardLine& l) { return QVariant(l.qtyIn); }},
    {"qty_out", FieldType::Int32, 0, [](const CardLine& l) { return QVariant(l.qtyOut); }},
    {"balance", FieldType::Int32, 0, [](const CardLine& l) { return QVariant(l.balance); }},
    {"income_bylot", FieldType::Int32, 0, [](const CardLine& l) { return QVariant(l.incomeByLot); }},
    {"balance_bylot", FieldType::Int32, 0, [](const CardLine& l) { return QVariant(l.balanceByLot); }},
    {"staff", FieldType::String, 50,
     [](const CardLine& l) { return l.staff.isEmpty() ? QVariant() : QVariant(l.staff); }},
    {"qty_free", FieldType::Int32, 0, [](const CardLine& l) { return optional(l.qtyFree); },
     [](const CardBook& b) { return b.freeOnReceipt; }},
    {"ds_substockin_detail_id", FieldType::Int64, 0,
     [](const CardLine& l) { return optional(l.subReceiptLineId); },
     [](const CardBook& b) { return b.subStockCard; }},
};

}  // namespace

// Fields and column pointers are collected in step, so the value at position i of a change belongs
// to field i. A book with neither free goods nor sub-stock receipt lines keeps 15 of the 17
// columns.
ChangeLog StockCardPosting::changeLog(const std::vector<CardLine>& lines) const
{
    std::vector<const CardColumn*> columns;
    std::vector<FieldDef> fields;
    for (const CardColumn& c : kColumns) {
        if (c.on && !c.on(book_))
            continue;
        const QString name = QString::fromLatin1(c.name);
        FieldDef f;
        // Replaces the three placeholder names with the book's real column names; other names are
        // used as they stand.
        f.name = name == u"key"          ? book_.keyField
                 : name == u"store"      ? book_.storeField
                 : name == u"issue line" ? book_.issueLineField
                                         : name;
        f.type = c.type;
        f.size = c.size;
        f.originTable = book_.table;
        f.originColumn = f.name;
        // Tested on the placeholder, since the real key column is named differently from book to
        // book.
        f.key = name == u"key";
        f.nullable = !f.key;
        fields.push_back(f);
        columns.push_back(&c);
    }
    ChangeLog log(fields);
    for (const CardLine& line : lines) {
        Change change;
        // Card lines are only ever inserted here, so a change carries current values and no old
        // ones.
        change.kind = ChangeKind::Insert;
        for (const CardColumn* c : columns)
            change.current.push_back(c->value(line));
        log.add(std::move(change));
    }
    return log;
}

std::vector<CardLine> StockCardPosting::save(const std::vector<DeltaTarget>& documentDeltas)
{
    // The plan runs before this call returns, so capturing by reference is enough. It returns a
    // copy, which save may move from without emptying the caller's vector.
    return save([&documentDeltas](DataSource&) { return documentDeltas; });
}

std::vector<CardLine> StockCardPosting::save(const Plan& plan)
{
    // A logic_error, not a UserError: the caller is misusing the class, and trying again would not
    // help the user.
    if (source_.inTransaction())
        throw std::logic_error("a stock card posting opens its own transaction, after its locks");
    // The set removes duplicates and sorts. If one workstation locked A then B and another B then
    // A, each could wait for the other; a common order rules that out.
    std::set<QString> names = extraLocks_;
    for (const CardEntry& e : entries_)
        names.insert(entryLock(e));
    // The locks are declared before the transaction, so on an exception the transaction is
    // destroyed first and the locks are let go afterwards. Swapping the two would let another
    // workstation in while this one's work is still open.
    NamedLocks locks(source_, QStringList(names.begin(), names.end()), lockTimeout_, kBusyMessage);
    Transaction tx(source_);

    for (const Condition& condition : conditions_)
        condition(source_);
    // The plan may queue entries, but the lock names were fixed above. An item it adds must
    // already be covered, and calling lockItem from inside the plan comes too late for this save.
    std::vector<DeltaTarget> documentDeltas = plan(source_);
    for (const CardEntry& e : entries_) {
        if (!names.contains(entryLock(e)))
            throw std::logic_error("a movement was planned for an item the save did not lock");
    }
    checkIssueLimits();

    CardBalances balances = readBalances();
    std::vector<CardLine> lines = chainCardLines(book_, entries_, balances);
    if (!lines.empty()) {
        // Keys are handed out in chain order because readBalances takes the highest key as the
        // newest line. A mismatch would make the next posting start from the wrong balance.
        const std::vector<qint64> keys = source_.serialNumbers(book_.keyField, int(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i].id = keys[i];
    }

    std::vector<DeltaTarget> deltas;
    deltas.reserve(documentDeltas.size() + 1);
    // A plan may leave no movements at all; then only the document's changes are written.
    if (!lines.empty())
        deltas.push_back({changeLog(lines), QStringLiteral("select * from %1 limit 0").arg(book_.table)});
    for (DeltaTarget& d : documentDeltas)
        deltas.push_back(std::move(d));
    if (!deltas.empty())
        source_.updateDeltas(deltas);
    tx.commit();
    // Reached only after the commit, so a refused save keeps its entries, conditions and locks
    // queued. The limit and the lock time-out stay set for a later save.
    entries_.clear();
    conditions_.clear();
    extraLocks_.clear();
    return lines;
}

}  // namespace orvane
