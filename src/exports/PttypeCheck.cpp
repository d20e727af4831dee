/*
 * Compares two code tables of the unit with the hospital's and puts a mark column in front of
 * each. refresh() reads the local sets, connects, reads the hospital's sets with the same queries
 * and passes each pair to markDifferences(). That runs marksOf() once in each direction, and
 * withMarks() builds the marked copies. Rows are matched and compared as trimmed text.
 */
#include "exports/PttypeCheck.h"

#include "core/data/ValueText.h"
#include "core/util/BusyGuard.h"

#include <QHash>

namespace orvane {

const QString PttypeCheck::kNotConnected = QStringLiteral("Not Connect Remote");
const QString PttypeCheck::kMarkField = QStringLiteral("ตรวจสอบ");
const QString PttypeCheck::kOnlyHere = QStringLiteral("ไม่มีอีกฝั่ง");
const QString PttypeCheck::kDiffers = QStringLiteral("ไม่ตรงกัน");

namespace {

const QString kPttype = QStringLiteral("select * from pttype order by pttype");
const QString kInstype = QStringLiteral("select * from provis_instype order by code");

// Comparing text lets the same value match when the two servers deliver it as different types or
// with surrounding blanks.
QString cell(const RecordSet& rows, int row, int field)
{
    return exportValueText(rows.valueAt(row, field)).trimmed();
}

// Each row of `rows` by its key text.
QHash<QString, int> rowsByKey(const RecordSet& rows, int key)
{
    QHash<QString, int> index;
    // insert() replaces an earlier entry, so of several rows with the same key the last one is
    // compared.
    for (int r = 0; r < rows.rowCount(); ++r)
        index.insert(cell(rows, r, key), r);
    return index;
}

// The marks of `rows` against `other`: only here, differing in a shared
// column, or none.
QStringList marksOf(const RecordSet& rows, const RecordSet& other, const QString& key)
{
    const int ownKey = rows.requireField(key);
    const QHash<QString, int> others = rowsByKey(other, other.requireField(key));
    QStringList marks;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto match = others.constFind(cell(rows, r, ownKey));
        if (match == others.constEnd()) {
            marks << PttypeCheck::kOnlyHere;
            continue;
        }
        bool differs = false;
        // Stops at the first difference. A column the other side lacks gives a negative index and
        // is passed over, so tables with different column sets can still match.
        for (int f = 0; f < rows.fieldCount() && !differs; ++f) {
            const int shared = other.fieldIndex(rows.field(f).name);
            differs = shared >= 0 && cell(rows, r, f) != cell(other, *match, shared);
        }
        marks << (differs ? PttypeCheck::kDiffers : QString());
    }
    return marks;
}

// Needs one mark for each row, in row order. An empty mark becomes null, and the source set is
// left as it was.
RecordSet withMarks(const RecordSet& rows, const QStringList& marks)
{
    FieldDef mark;
    mark.name = PttypeCheck::kMarkField;
    mark.size = 50;
    std::vector<FieldDef> fields{mark};
    fields.insert(fields.end(), rows.fields().begin(), rows.fields().end());
    RecordSet marked(std::move(fields));
    for (int r = 0; r < rows.rowCount(); ++r) {
        std::vector<QVariant> values{marks[r].isEmpty() ? QVariant() : QVariant(marks[r])};
        for (int f = 0; f < rows.fieldCount(); ++f)
            values.push_back(rows.valueAt(r, f));
        marked.appendRow(values, false);
    }
    return marked;
}

}  // namespace

PttypeCheck::PttypeCheck(DataSource& local, UiServices& ui, Connect connect)
    : local_(local), ui_(ui), connect_(std::move(connect))
{}

// Both directions are needed, since a row that one side lacks can be seen just from the side that
// has it: key "20" held by the unit alone is marked there, while key "10" with differing names is
// marked on both. Pass unmarked sets, as a second call would put another mark column in front.
void PttypeCheck::markDifferences(RecordSet& hospital, RecordSet& unit, const QString& key)
{
    const QStringList hospitalMarks = marksOf(hospital, unit, key);
    const QStringList unitMarks = marksOf(unit, hospital, key);
    hospital = withMarks(hospital, hospitalMarks);
    unit = withMarks(unit, unitMarks);
}

// The hospital's sets are emptied before connecting, so a failed connection cannot leave rows from
// an earlier refresh beside the new local ones. The first busy guard ends before connect_() runs,
// which also keeps it clear of the message. The source returned by connect_() is used but not
// deleted here.
void PttypeCheck::refresh()
{
    {
        BusyGuard busy(ui_);
        unitPttype_ = local_.getDataSet(kPttype);
        unitInstype_ = local_.getDataSet(kInstype);
        hospitalPttype_ = RecordSet();
        hospitalInstype_ = RecordSet();
    }
    DataSource* dw = connect_();
    if (!dw) {
        // QStringList(n) holds n empty strings, so each row gets a null mark and the grid keeps
        // the same columns as after a successful comparison.
        unitPttype_ = withMarks(unitPttype_, QStringList(unitPttype_.rowCount()));
        unitInstype_ = withMarks(unitInstype_, QStringList(unitInstype_.rowCount()));
        ui_.message(kNotConnected);
        return;
    }
    BusyGuard busy(ui_);
    hospitalPttype_ = dw->getDataSet(kPttype);
    hospitalInstype_ = dw->getDataSet(kInstype);
    markDifferences(hospitalPttype_, unitPttype_, QStringLiteral("pttype"));
    markDifferences(hospitalInstype_, unitInstype_, QStringLiteral("code"));
}

}  // namespace orvane
