/*
 * Keeps an in-memory table whose rows are packed byte blocks in one arena, with rows, originals
 * and deleted rows holding bare pointers into it. An edit unpacks the current row into a buffer of
 * QVariants. setValue() changes only that buffer, and post() packs it into a new block and records
 * the change. The cursor moves settle a pending edit first through leaveRow(), so they can post or
 * drop a row before moving. Replaced blocks are only counted as garbage until compactIfWasteful()
 * copies the live ones into a fresh arena, which invalidates row pointers held from before.
 */
#include "core/data/RecordSet.h"

#include "core/data/ChangeLog.h"
#include "core/data/RecordSetImpl.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace orvane {

// --- Impl

void RecordSet::Impl::setFields(std::vector<FieldDef> newFields)
{
    fields = std::move(newFields);
    layout = RowLayout(fields);
    // The builder was made from the previous layout, so it must go; builder() makes a new one on
    // demand.
    builder_.reset();
    // Replacing the arena leaves the pointers in rows, originals and deleted dangling, so the
    // three are cleared right after without being followed.
    arena = RowArena();
    rows.clear();
    originals.clear();
    deleted.clear();
    nextSeq = 0;
    garbage = 0;
    changedRows = 0;
    pos = -1;
    bof = eof = true;
    state = State::Browse;
    buffer.clear();
    bufferModified = false;
}

// One builder is reused for row after row and cleared on each call, so a caller must store its row
// before asking for the builder again.
RowBuilder& RecordSet::Impl::builder()
{
    if (!builder_)
        builder_ = std::make_unique<RowBuilder>(layout);
    builder_->clear();
    return *builder_;
}

// The returned block belongs to the arena and is not freed singly; it stays valid until the arena
// is replaced by setFields() or a compaction.
const char* RecordSet::Impl::store(const RowBuilder& b)
{
    char* p = arena.allocate(b.size());
    b.writeTo(p);
    return p;
}

// Converts each value to the stored form of its field before packing. Surplus values are ignored,
// and fields beyond the end of a short list stay as the cleared builder has them. toCell() may
// throw, in which case nothing has been allocated yet.
const char* RecordSet::Impl::storeValues(const std::vector<QVariant>& values)
{
    RowBuilder& b = builder();
    for (int f = 0; f < layout.fieldCount(); ++f) {
        if (std::size_t(f) < values.size())
            b.setCell(f, toCell(fields[std::size_t(f)], values[std::size_t(f)]));
    }
    return store(b);
}

std::vector<QVariant> RecordSet::Impl::values(const char* row) const
{
    std::vector<QVariant> out;
    out.reserve(fields.size());
    for (int f = 0; f < layout.fieldCount(); ++f)
        out.push_back(layout.value(row, f));
    return out;
}

// Only adds the size to the garbage count; the bytes stay readable until a compaction. A null
// pointer, as a row not yet posted has, counts nothing.
void RecordSet::Impl::discard(const char* row)
{
    if (row)
        garbage += layout.rowSize(row);
}

// Makes a deep copy by cloning just the blocks that rows, originals and deleted refer to, so
// garbage is left behind and the count stays at zero from setFields(). That is what lets
// compactIfWasteful() use it.
void RecordSet::Impl::copyFrom(const Impl& other)
{
    setFields(other.fields);
    RowArena fresh;
    auto clone = [&](const char* row) -> const char* {
        // A row being inserted has no block until post(), so null is a normal value here and is
        // kept.
        if (!row)
            return nullptr;
        const std::size_t size = layout.rowSize(row);
        char* p = fresh.allocate(size);
        if (size > 0)
            std::memcpy(p, row, size);
        return p;
    };
    // The copied references still point into the other set's arena until the loop swaps each for
    // its clone.
    rows = other.rows;
    for (RowRef& r : rows)
        r.data = clone(r.data);
    // Sequence numbers are copied unchanged because they are the keys that tie a modified row to
    // its original.
    for (const auto& [seq, row] : other.originals)
        originals.emplace(seq, clone(row));
    deleted = other.deleted;
    for (DeletedRow& r : deleted)
        r.data = clone(r.data);
    arena = std::move(fresh);
    nextSeq = other.nextSeq;
    changedRows = other.changedRows;
    pos = other.pos;
    bof = other.bof;
    eof = other.eof;
    state = other.state;
    buffer = other.buffer;
    bufferModified = other.bufferModified;
}

// Compacts only when garbage is at least 1 MiB and at least half of the bytes used. With 1 MiB of
// garbage, an arena using 3 MiB is left alone, while one using 2 MiB is rebuilt. Callers run it as
// their last step, since references into rows and pointers to blocks do not survive it.
void RecordSet::Impl::compactIfWasteful()
{
    constexpr std::size_t kMinimumWaste = 1024 * 1024;
    if (garbage < kMinimumWaste || garbage * 2 < arena.bytesUsed())
        return;
    Impl compacted;
    compacted.copyFrom(*this);
    // Arena and containers must move together, because the new pointers refer only to the new
    // arena. Cursor, state and buffer are untouched, as row positions do not change.
    arena = std::move(compacted.arena);
    rows = std::move(compacted.rows);
    originals = std::move(compacted.originals);
    deleted = std::move(compacted.deleted);
    garbage = 0;
}

// Puts the cursor on the first row when the set was empty; otherwise a load leaves the cursor
// alone.
void RecordSet::Impl::rowAppended()
{
    if (pos < 0) {
        pos = 0;
        bof = true;
        eof = false;
    }
}

// --- construction

RecordSet::RecordSet() : d(std::make_unique<Impl>()) {}

RecordSet::RecordSet(std::vector<FieldDef> fields) : d(std::make_unique<Impl>())
{
    d->setFields(std::move(fields));
}

RecordSet::RecordSet(const RecordSet& other) : d(std::make_unique<Impl>())
{
    d->copyFrom(*other.d);
}

RecordSet::RecordSet(RecordSet&& other) noexcept = default;

RecordSet& RecordSet::operator=(const RecordSet& other)
{
    if (this != &other) {
        // The copy is finished before d is replaced, so an exception while copying leaves this set
        // as it was.
        auto copy = std::make_unique<Impl>();
        copy->copyFrom(*other.d);
        d = std::move(copy);
    }
    return *this;
}

// Swapping hands the old contents to the other set, which frees them when it is destroyed or
// assigned.
RecordSet& RecordSet::operator=(RecordSet&& other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

RecordSet::~RecordSet() = default;

// --- structure

const std::vector<FieldDef>& RecordSet::fields() const
{
    return d->fields;
}

int RecordSet::fieldCount() const
{
    return int(d->fields.size());
}

const FieldDef& RecordSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw RecordSetError("Field index " + std::to_string(index) + " out of range");
    return d->fields[std::size_t(index)];
}

// A linear search; if two names differ only in letter case, the first one wins.
int RecordSet::fieldIndex(QStringView name) const
{
    for (std::size_t i = 0; i < d->fields.size(); ++i) {
        if (QStringView(d->fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int RecordSet::requireField(QStringView name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw RecordSetError("Field '" + name.toString().toStdString() + "' not found");
    return index;
}

void RecordSet::setFields(std::vector<FieldDef> fields)
{
    d->setFields(std::move(fields));
}

// --- cursor

namespace {

// Leaving an edited row posts it when something was set, else drops it.
void leaveRow(RecordSet& rs, bool modified)
{
    if (rs.state() == RecordSet::State::Browse)
        return;
    if (modified)
        rs.post();
    else
        rs.cancel();
}

}  // namespace

int RecordSet::rowCount() const
{
    return int(d->rows.size());
}

int RecordSet::position() const
{
    return d->pos;
}

// Clamps the target and reports an overshoot through the flags. With 3 rows, moveTo(5) stands on
// row 2 with eof set, and moveTo(-1) stands on row 0 with bof set.
void RecordSet::moveTo(int row)
{
    leaveRow(*this, d->bufferModified);
    // Counted after leaveRow(), which may have removed an untouched new row.
    const int n = rowCount();
    if (n == 0) {
        d->pos = -1;
        d->bof = d->eof = true;
        return;
    }
    d->pos = std::clamp(row, 0, n - 1);
    d->bof = row < 0;
    d->eof = row >= n;
}

void RecordSet::first()
{
    leaveRow(*this, d->bufferModified);
    d->pos = isEmpty() ? -1 : 0;
    d->bof = true;
    d->eof = isEmpty();
}

void RecordSet::last()
{
    leaveRow(*this, d->bufferModified);
    // Gives -1 on an empty set, the position that means no row.
    d->pos = rowCount() - 1;
    d->eof = true;
    d->bof = isEmpty();
}

void RecordSet::next()
{
    leaveRow(*this, d->bufferModified);
    if (d->pos + 1 < rowCount()) {
        ++d->pos;
        d->bof = false;
        d->eof = false;
    } else {
        // The cursor stays on the last row and only the flag changes, so a loop has to test eof()
        // and not the position.
        d->eof = true;
    }
}

void RecordSet::prior()
{
    leaveRow(*this, d->bufferModified);
    if (d->pos > 0) {
        --d->pos;
        d->bof = false;
        d->eof = false;
    } else {
        d->bof = true;
    }
}

bool RecordSet::eof() const
{
    return d->eof;
}

bool RecordSet::bof() const
{
    return d->bof;
}

// Settles a pending edit even when nothing is found later; the cursor itself moves only on a
// match. A null value finds the first null field.
bool RecordSet::locate(QStringView fieldName, const QVariant& value, bool caseInsensitive)
{
    leaveRow(*this, d->bufferModified);
    const int f = requireField(fieldName);
    QVariant wanted;
    try {
        // The round trip through the stored form gives the wanted value the same type and shape as
        // the values read from rows, so that == compares like with like.
        wanted = fromCell(d->fields[std::size_t(f)].type, toCell(d->fields[std::size_t(f)], value));
    } catch (const RecordSetError&) {
        // A value that the field's type cannot hold cannot be in the table, so this counts as not
        // found and is no error.
        return false;
    }
    const bool text = isTextType(d->fields[std::size_t(f)].type) && caseInsensitive;
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant v = d->layout.value(d->rows[std::size_t(row)].data, f);
        const bool equal =
            v.isValid() != wanted.isValid()
                ? false
                : !v.isValid() || (text ? v.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0
                                        : v == wanted);
        if (equal) {
            d->pos = row;
            d->bof = d->eof = false;
            return true;
        }
    }
    return false;
}

// --- values

QVariant RecordSet::value(int field) const
{
    return valueAt(d->pos, field);
}

QVariant RecordSet::value(QStringView fieldName) const
{
    return value(requireField(fieldName));
}

bool RecordSet::isNull(int field) const
{
    return !value(field).isValid();
}

// Works on the type of the QVariant and not of the field, so a zero date, which is held as text,
// comes out unchanged by the default case.
QString RecordSet::asString(int field) const
{
    const QVariant v = value(field);
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // Milliseconds are written only when they are not zero.
            return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                                : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        case QMetaType::Double:
            // Uses the fewest digits that read back as the same double, so 0.1 gives "0.1".
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QByteArray:
            return QString::fromUtf8(v.toByteArray());
        default:
            return v.toString();
    }
}

// Fractions are rounded with halves going away from zero, so 2.5 gives 3 and -2.5 gives -3. Dates
// and binary values fall to the default case, leave ok false and throw.
qint64 RecordSet::asInteger(int field) const
{
    const QVariant v = value(field);
    if (!v.isValid())
        return 0;
    bool ok = false;
    qint64 result = 0;
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            result = v.toLongLong(&ok);
            break;
        case QMetaType::Double: {
            const double x = v.toDouble();
            // The limit lies just under 2^63, about 9.22e18, because the result of llround() is
            // unspecified outside the range of its type. NaN and infinities are refused too.
            ok = std::isfinite(x) && std::fabs(x) < 9.2e18;
            result = ok ? std::llround(x) : 0;
            break;
        }
        case QMetaType::QString: {
            const QString s = v.toString().trimmed();
            result = s.toLongLong(&ok);
            // Only Decimal fields may fall back to a fraction: "12.50" gives 13 there, while the
            // same text in a String field throws.
            if (!ok && field >= 0 && d->fields[std::size_t(field)].type == FieldType::Decimal) {
                const double x = s.toDouble(&ok);
                result = ok ? std::llround(x) : 0;
            }
            break;
        }
        default:
            break;
    }
    if (!ok)
        throw RecordSetError("'" + asString(field).toStdString() + "' is not a valid integer");
    return result;
}

double RecordSet::asFloat(int field) const
{
    const QVariant v = value(field);
    if (!v.isValid())
        return 0.0;
    bool ok = false;
    const double result =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    // Binary values and dates are refused by type, whatever QVariant's own conversion reported.
    if (!ok || v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::QDate ||
        v.typeId() == QMetaType::QDateTime)
        throw RecordSetError("'" + asString(field).toStdString() + "' is not a valid number");
    return result;
}

// An index out of range gives the same invalid QVariant as a null field, so callers cannot tell
// the two apart.
QVariant RecordSet::valueAt(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    // While editing, the current row must come from the buffer: its stored block is out of date,
    // or null for a new row.
    if (row == d->pos && d->state != State::Browse)
        return d->buffer[std::size_t(field)];
    return d->layout.value(d->rows[std::size_t(row)].data, field);
}

bool RecordSet::isNullAt(int row, int field) const
{
    // The buffer check comes first because a new row has no block that the layout could test.
    if (row == d->pos && d->state != State::Browse)
        return !valueAt(row, field).isValid();
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return true;
    return d->layout.isNull(d->rows[std::size_t(row)].data, field);
}

// --- editing

RecordSet::State RecordSet::state() const
{
    return d->state;
}

void RecordSet::edit()
{
    if (d->state != State::Browse)
        return;
    if (isEmpty())
        throw RecordSetError("Cannot edit an empty record set");
    // The stored block stays as it is during the edit, which is why cancel() only has to drop the
    // buffer.
    d->buffer = d->values(d->rows[std::size_t(d->pos)].data);
    d->bufferModified = false;
    d->state = State::Edit;
}

void RecordSet::append()
{
    leaveRow(*this, d->bufferModified);
    // The row takes its place at once with a null block, but changedRows is raised only by post(),
    // so a cancelled row leaves no trace in the count.
    d->rows.push_back({nullptr, d->nextSeq++, Impl::Inserted});
    d->pos = rowCount() - 1;
    d->bof = d->eof = false;
    d->buffer.assign(d->fields.size(), QVariant());
    d->bufferModified = false;
    d->state = State::Insert;
}

void RecordSet::insert()
{
    leaveRow(*this, d->bufferModified);
    // On an empty set the position is -1, so the new row goes to index 0.
    const int at = std::max(d->pos, 0);
    d->rows.insert(d->rows.begin() + at, {nullptr, d->nextSeq++, Impl::Inserted});
    d->pos = at;
    d->bof = d->eof = false;
    d->buffer.assign(d->fields.size(), QVariant());
    d->bufferModified = false;
    d->state = State::Insert;
}

void RecordSet::setValue(int field, const QVariant& value)
{
    if (d->state == State::Browse)
        throw RecordSetError("SNotEditing");
    const FieldDef& def = this->field(field);
    // Converting to the stored form and back makes the buffer read exactly as the posted row will.
    // If the conversion throws, the old value and the modified flag are kept.
    d->buffer[std::size_t(field)] = fromCell(def.type, toCell(def, value));
    // Set even when the new value equals the old one; post() does not compare, so such an edit is
    // logged as a change.
    d->bufferModified = true;
}

void RecordSet::setValue(QStringView fieldName, const QVariant& value)
{
    setValue(requireField(fieldName), value);
}

// Packs the buffer and updates the change log according to the row's status. An explicit post() of
// an untouched new row keeps it, whereas moving the cursor away drops it.
void RecordSet::post()
{
    if (d->state == State::Browse)
        return;
    Impl::RowRef& row = d->rows[std::size_t(d->pos)];
    if (d->state == State::Edit && !d->bufferModified) {
        cancel();
        return;
    }
    // Stored before any bookkeeping, so a failed conversion leaves the row in its editing state
    // with the buffer intact.
    const char* stored = d->storeValues(d->buffer);
    if (d->state == State::Insert) {
        ++d->changedRows;
    } else if (row.status == Impl::Unchanged) {
        // The first change hands the old block over to originals. Later posts skip this, so the
        // log compares with the values first loaded and not with the previous edit.
        d->originals.emplace(row.seq, row.data);
        row.status = Impl::Modified;
        ++d->changedRows;
    } else {
        // The row was already inserted or modified, so it is counted, and its intermediate block
        // is no longer needed.
        d->discard(row.data);
    }
    row.data = stored;
    d->state = State::Browse;
    d->buffer.clear();
    d->bufferModified = false;
    // Must stay last: compaction replaces the rows vector that the reference above points into.
    d->compactIfWasteful();
}

void RecordSet::cancel()
{
    if (d->state == State::Insert) {
        d->rows.erase(d->rows.begin() + d->pos);
        // The cursor falls to the row that followed, or to the new last row, and becomes -1 when
        // none is left.
        d->pos = std::min(d->pos, rowCount() - 1);
        if (isEmpty())
            d->bof = d->eof = true;
    }
    d->state = State::Browse;
    d->buffer.clear();
    d->bufferModified = false;
}

void RecordSet::remove()
{
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (isEmpty())
        throw RecordSetError("Cannot delete from an empty record set");
    // A copy and not a reference, since the element is erased below.
    const Impl::RowRef row = d->rows[std::size_t(d->pos)];
    switch (row.status) {
        case Impl::Inserted:
            d->discard(row.data);
            // Removing a row that was inserted since the load cancels out, so nothing is logged
            // and the count goes back by one.
            --d->changedRows;
            break;
        case Impl::Modified:
            // The log keeps the original values and not the edited ones. The row was already
            // counted as modified, so changedRows stays the same.
            d->deleted.push_back({d->originals.at(row.seq), row.seq});
            d->originals.erase(row.seq);
            d->discard(row.data);
            break;
        case Impl::Unchanged:
            // The block moves to the deleted list and is not garbage, because changeLog() and
            // cancelUpdates() still read it.
            d->deleted.push_back({row.data, row.seq});
            ++d->changedRows;
            break;
    }
    d->rows.erase(d->rows.begin() + d->pos);
    d->pos = std::min(d->pos, rowCount() - 1);
    d->bof = d->eof = isEmpty();
    d->compactIfWasteful();
}

void RecordSet::appendRow(const std::vector<QVariant>& values, bool log)
{
    leaveRow(*this, d->bufferModified);
    const char* stored = d->storeValues(values);
    d->rows.push_back({stored, d->nextSeq++, log ? Impl::Inserted : Impl::Unchanged});
    if (log) {
        ++d->changedRows;
        d->pos = rowCount() - 1;
        d->bof = d->eof = false;
    } else {
        d->rowAppended();
    }
}

// --- change log

int RecordSet::changeCount() const
{
    return d->changedRows;
}

ChangeLog RecordSet::changeLog() const
{
    ChangeLog log(d->fields);
    for (const Impl::DeletedRow& row : d->deleted)
        log.add(Change{ChangeKind::Delete, d->values(row.data), {}});
    for (const Impl::RowRef& row : d->rows) {
        // A new row not yet posted has no values to log. A row in Edit state is logged with its
        // stored values, not with the buffer.
        if (!row.data)
            continue;
        if (row.status == Impl::Inserted)
            log.add(Change{ChangeKind::Insert, {}, d->values(row.data)});
        else if (row.status == Impl::Modified)
            log.add(Change{ChangeKind::Modify, d->values(d->originals.at(row.seq)), d->values(row.data)});
    }
    return log;
}

// Posts a pending edit first, so that it becomes part of the new baseline.
void RecordSet::mergeChangeLog()
{
    leaveRow(*this, d->bufferModified);
    for (const auto& [seq, row] : d->originals)
        d->discard(row);
    for (const Impl::DeletedRow& row : d->deleted)
        d->discard(row.data);
    d->originals.clear();
    d->deleted.clear();
    std::uint32_t seq = 0;
    for (Impl::RowRef& row : d->rows) {
        row.status = Impl::Unchanged;
        // Renumbering makes the present order the one that cancelUpdates() restores. The originals
        // must already be cleared, as they are keyed by the old numbers.
        row.seq = seq++;
    }
    d->nextSeq = seq;
    d->changedRows = 0;
    d->compactIfWasteful();
}

// Rebuilds the loaded rows from three sources: unchanged rows, the originals of modified rows and
// the deleted rows. A pending edit is dropped, not posted.
void RecordSet::cancelUpdates()
{
    cancel();
    std::vector<Impl::RowRef> kept;
    kept.reserve(d->rows.size() + d->deleted.size());
    for (Impl::RowRef& row : d->rows) {
        if (row.status == Impl::Inserted) {
            d->discard(row.data);
            continue;
        }
        if (row.status == Impl::Modified) {
            d->discard(row.data);
            // The original block becomes the live one again, so only the edited block is
            // discarded.
            row.data = d->originals.at(row.seq);
            row.status = Impl::Unchanged;
        }
        kept.push_back(row);
    }
    for (const Impl::DeletedRow& row : d->deleted)
        kept.push_back({row.data, row.seq, Impl::Unchanged});
    // Sequence numbers put deleted rows back in place. If rows 0, 1 and 2 were loaded, 1 was
    // deleted and a row numbered 3 inserted, the result is 0, 1, 2.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Impl::RowRef& a, const Impl::RowRef& b) { return a.seq < b.seq; });
    d->rows = std::move(kept);
    d->originals.clear();
    d->deleted.clear();
    d->changedRows = 0;
    first();
    d->compactIfWasteful();
}

CellValue RecordSet::cellAt(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    // As in valueAt(), a row being edited is read from the buffer, here converted back to its
    // stored form.
    if (row == d->pos && d->state != State::Browse)
        return toCell(d->fields[std::size_t(field)], d->buffer[std::size_t(field)]);
    return d->layout.cell(d->rows[std::size_t(row)].data, field);
}

int RecordSet::rowChange(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    switch (d->rows[std::size_t(row)].status) {
        case Impl::Inserted:
            return int(ChangeKind::Insert);
        case Impl::Modified:
            return int(ChangeKind::Modify);
        case Impl::Unchanged:
            break;
    }
    return 0;
}

std::vector<QVariant> RecordSet::originalValues(int row) const
{
    if (row < 0 || row >= rowCount())
        throw RecordSetError("Row " + std::to_string(row) + " out of range");
    const Impl::RowRef& ref = d->rows[std::size_t(row)];
    if (ref.status == Impl::Modified)
        return d->values(d->originals.at(ref.seq));
    std::vector<QVariant> out;
    // Goes through valueAt(), so a row under edit that was not modified before gives its buffered
    // values.
    for (int f = 0; f < fieldCount(); ++f)
        out.push_back(valueAt(row, f));
    return out;
}

// Expects the rows to be loaded as unchanged first, since a row can take only one mark. Each
// accepted call raises changedRows by one.
void RecordSet::restoreChange(int row, int kind, const std::vector<QVariant>& original)
{
    leaveRow(*this, d->bufferModified);
    if (kind == int(ChangeKind::Delete)) {
        // Takes the next sequence number, so cancelUpdates() places this row after the rows that
        // were loaded before it.
        d->deleted.push_back({d->storeValues(original), d->nextSeq++});
        ++d->changedRows;
        return;
    }
    if (row < 0 || row >= rowCount())
        throw RecordSetError("Row " + std::to_string(row) + " out of range");
    Impl::RowRef& ref = d->rows[std::size_t(row)];
    if (ref.status != Impl::Unchanged)
        throw RecordSetError("Row " + std::to_string(row) + " already carries a change");
    if (kind == int(ChangeKind::Insert)) {
        ref.status = Impl::Inserted;
    } else if (kind == int(ChangeKind::Modify)) {
        d->originals.emplace(ref.seq, d->storeValues(original));
        ref.status = Impl::Modified;
    } else {
        throw RecordSetError("Unknown change kind " + std::to_string(kind));
    }
    ++d->changedRows;
}

void RecordSet::reserveRows(int count)
{
    // A negative count would turn into a huge unsigned size and make reserve() throw, so it is
    // treated as zero.
    d->rows.reserve(std::size_t(std::max(count, 0)));
}

std::size_t RecordSet::memoryUsage() const
{
    std::size_t bytes = sizeof(Impl) + d->arena.bytesAllocated();
    bytes += d->rows.capacity() * sizeof(Impl::RowRef);
    bytes += d->deleted.capacity() * sizeof(Impl::DeletedRow);
    // The hash table is estimated as one pointer per bucket and a flat 32 bytes per entry; the row
    // blocks themselves are already counted with the arena.
    bytes += d->originals.bucket_count() * sizeof(void*) + d->originals.size() * 32;
    bytes += d->buffer.capacity() * sizeof(QVariant);
    return bytes;
}

}  // namespace orvane
