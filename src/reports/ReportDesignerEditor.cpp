/*
 * Holds the report being edited and moves it between the reporttemplate table, the working files
 * and the designer. choose() loads SQL, module and entries; beginDesign() loads the layout into
 * document_ and fetches the rows; finishDesign() writes the layout file and enables saving; save()
 * writes the row. chosen_ names the row that is loaded, exported or deleted, while fileName_ names
 * the row save() writes, so the two may differ. Import, design and save share one layout file,
 * which is why the order of removing, writing and testing it matters.
 */
#include "reports/ReportDesignerEditor.h"

#include "core/data/RecordSetFile.h"
#include "core/db/SqlText.h"
#include "core/source/DataSource.h"
#include "core/source/SaveWhole.h"
#include "core/util/UiServices.h"
#include "reports/WorkingFiles.h"

#include <QFile>
#include <QFileInfo>

namespace orvane::reports {

namespace {

const QString kLayoutFile = QStringLiteral("report/report_tmp.rtm");
const QString kTable = QStringLiteral("select * from reporttemplate");

// A report name becomes part of a file name: characters that would leave the
// export folder or that file systems refuse are replaced.
QString fileSafe(QString name)
{
    for (QChar& c : name) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = '_';
    }
    // "." and ".." contain none of the replaced characters, so they need their own test; a name
    // such as "a/b" has already become "a_b".
    return name == QLatin1String("..") || name == QLatin1String(".") ? QStringLiteral("_") : name;
}

}  // namespace

ReportDesignerEditor::ReportDesignerEditor(DataSource& source, UiServices& ui, QDir clientFolder,
                                           QDir workFolder, bool online)
    : source_(source),
      ui_(ui),
      client_(std::move(clientFolder)),
      work_(std::move(workFolder)),
      online_(online)
{}

QStringList ReportDesignerEditor::modules()
{
    return source_.sqlList(QStringLiteral(
        "select distinct module from reporttemplate where name like \"CUSTOM%\" and module is not null "
        "and module <> \"\" order by module"));
}

const RecordSet& ReportDesignerEditor::search(const QString& text, const QString& module, bool all)
{
    const QString t = text.trimmed();
    QString sql = QStringLiteral("select name, sqltext, module from reporttemplate where name like ?");
    SqlParams params;
    if (online_ || all)
        params << orvane::sql::likeContaining(t);
    else
        params << QStringLiteral("CUSTOM-") + orvane::sql::likeStartingWith(t);
    // This clause adds a second `?`, so its value has to be pushed after the name pattern.
    if (!online_ && !module.trimmed().isEmpty()) {
        sql += QStringLiteral(" and module = ?");
        params << module.trimmed();
    }
    reports_ = source_.getDataSet(sql + QStringLiteral(" order by name"), params);
    // The reference is to the member, so the next search changes what an earlier caller sees
    // through it.
    return reports_;
}

void ReportDesignerEditor::choose(const QString& name)
{
    // Withdraws the permission given by finishDesign() for the report chosen before.
    saveEnabled_ = false;
    chosen_ = name;
    fileName_ = name;
    RecordSet row = source_.getDataSet(
        QStringLiteral("select sqlparam, sqltext, module from reporttemplate where name = ?"), {name});
    // With no such row the text, module and entries are emptied, but chosen_ and fileName_ keep
    // the requested name.
    if (row.isEmpty()) {
        module_.clear();
        sql_.clear();
        params_.clear();
        return;
    }
    // Columns are read by position in the select list: 0 sqlparam, 1 sqltext, 2 module.
    row.first();
    module_ = row.asString(2);
    // The editor counts a line break as one character, as the stored offsets do.
    sql_ = row.asString(1).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    params_ = ParameterEntry::parse(row.asString(0));
}

void ReportDesignerEditor::addParameter(int start, int length)
{
    // The range may end exactly at the end of the text: with 10 characters, start 7 and length 3
    // is accepted, length 4 is ignored.
    if (start < 0 || length <= 0 || start + length > sql_.size())
        return;
    ParameterEntry e;
    e.caption = QStringLiteral("String");
    e.position = QStringLiteral("%1-%2").arg(start).arg(length);
    e.value = sql_.mid(start, length);
    // Built last, because join() composes it from the three fields above, for example
    // "String^7-1^1".
    e.raw = ParameterEntry::join({e});
    params_.push_back(e);
}

void ReportDesignerEditor::deleteParameter(int index)
{
    if (index >= 0 && index < int(params_.size()))
        params_.erase(params_.begin() + index);
}

std::vector<std::pair<int, int>> ReportDesignerEditor::parameterRanges() const
{
    std::vector<std::pair<int, int>> ranges;
    for (const ParameterEntry& e : params_) {
        // Parsed here rather than through start() and length(), which throw: one malformed entry
        // is skipped and the remaining ranges are still returned.
        const QStringList parts = e.position.split('-');
        bool okStart = false;
        bool okLength = false;
        const int start = parts.size() == 2 ? parts[0].trimmed().toInt(&okStart) : 0;
        const int length = parts.size() == 2 ? parts[1].trimmed().toInt(&okLength) : 0;
        if (!okStart || !okLength || start < 0 || length <= 0 || start >= sql_.size())
            continue;
        // In a text of 20 characters the entry "18-5" becomes start 18, length 2.
        ranges.emplace_back(start, std::min(length, int(sql_.size()) - start));
    }
    return ranges;
}

QString ReportDesignerEditor::caretText(int position) const
{
    const QString before = sql_.left(position);
    const int line = int(before.count('\n')) + 1;
    const int column = int(before.size() - (before.lastIndexOf('\n') + 1)) + 1;
    return QString::asprintf("Line: %3d   Col: %3d", line, column);
}

RecordSet ReportDesignerEditor::viewResult()
{
    // The SQL runs as it stands in the editor, with each placeholder's own text; no parameter
    // value is substituted.
    return source_.getDataSet(sql_);
}

bool ReportDesignerEditor::add(const QString& searchText)
{
    const QString text = searchText.trimmed();
    if (text.isEmpty()) {
        ui_.message(QStringLiteral("กรุณาระบุชื่อรายงาน"));
        return false;
    }
    // The starter entry "7-1" marks the "1" of "select 1 as cc", which has seven characters before
    // it. Offset and SQL must change together, and beginDesign() refuses a report without an
    // entry.
    source_.getDataSet(
        QStringLiteral("insert into reporttemplate (name, sqltext, sqlparam) values (?, ?, ?)"),
        {QStringLiteral("CUSTOM-") + text, QStringLiteral("select 1 as cc"), QStringLiteral("String^7-1^1")});
    // The new row was inserted without a module, so the list is refreshed with no module filter.
    search(text, {}, true);
    return true;
}

bool ReportDesignerEditor::importFile()
{
    const QString path = ui_.chooseFile(QStringLiteral("นำเข้า"), QStringLiteral("CDS (*.cds)"), false);
    if (path.isEmpty())
        return false;
    RecordSet file = RecordSetFile::load(path);
    if (file.isEmpty())
        return false;
    file.first();
    const int templateField = file.fieldIndex(u"template");
    const QByteArray layout = templateField >= 0 ? file.value(templateField).toByteArray() : QByteArray();
    if (!layout.isEmpty()) {
        client_.mkpath(QStringLiteral("report"));
        writeLayoutFile(layout);
    }
    // The condition matches no row; the query is run for the table's columns, to which one new row
    // is appended.
    RecordSet row = source_.getDataSet(kTable + QStringLiteral(" where 1 = 0"));
    row.append();
    for (int i = 0; i < row.fieldCount(); ++i) {
        const QString name = row.field(i).name;
        // Fields are matched by name, so file fields unknown to the table are ignored and columns
        // the file lacks are not set. The layout is left to the step after the loop.
        const int from = file.fieldIndex(name);
        if (from < 0 || from == templateField)
            continue;
        row.setValue(i, file.value(from));
    }
    // A packet without a layout imports as a report without one, never with
    // the layout left over from an earlier design.
    if (row.fieldIndex(u"template") >= 0)
        row.setValue(QStringLiteral("template"), layout.isEmpty() ? QVariant() : QVariant(layout));
    row.post();
    saveWhole(source_, row, kTable);
    return true;
}

bool ReportDesignerEditor::removeChosen()
{
    if (chosen_.isEmpty())
        return false;
    if (!ui_.confirm(QStringLiteral("แน่ใจที่จะลบรายงานนี้หรือไม่?")))
        return false;
    source_.getDataSet(QStringLiteral("delete from reporttemplate where name = ?"), {chosen_});
    // Clearing the name makes a second delete or an export do nothing until another report is
    // chosen. The editor's text and entries stay.
    chosen_.clear();
    return true;
}

QString ReportDesignerEditor::exportChosen()
{
    if (chosen_.isEmpty())
        return {};
    const RecordSet row = source_.getDataSet(
        QStringLiteral("select name, template, sqlparam, sqltext from reporttemplate where name = ?"),
        {chosen_});
    client_.mkpath(QStringLiteral("report"));
    const QString path = client_.filePath(QStringLiteral("report/Export-%1.cds").arg(fileSafe(chosen_)));
    RecordSetFile::save(row, path);
    ui_.message(QStringLiteral("Save to file :") + QDir::toNativeSeparators(path));
    return path;
}

QStringList ReportDesignerEditor::parameterValues() const
{
    QStringList values;
    for (const ParameterEntry& e : params_)
        values << e.value;
    return values;
}

bool ReportDesignerEditor::beginDesign()
{
    if (params_.empty()) {
        ui_.message(QStringLiteral("You must assign parameter !"));
        return false;
    }
    WorkingFiles::writeValues(work_, parameterValues());
    // The test below looks only for the file, so without this removal a report that has no layout
    // would open with the one left by an earlier design or import.
    QFile::remove(layoutPath());
    RecordSet row = source_.getDataSet(
        QStringLiteral("select name, template from reporttemplate where name = ?"), {chosen_});
    if (!row.isEmpty()) {
        row.first();
        const QByteArray layout = row.value(1).toByteArray();
        if (!layout.isEmpty()) {
            client_.mkpath(QStringLiteral("report"));
            writeLayoutFile(layout);
        }
    }
    document_ = QFileInfo::exists(layoutPath()) ? TemplateDocument::load(readLayoutFile())
                                                : TemplateDocument(blankTemplate(fileName_));
    // Fetched last, so a database error here leaves document_ already replaced while designRows_
    // still holds the earlier rows.
    designRows_ = source_.getDataSet(sql_.trimmed());
    return true;
}

void ReportDesignerEditor::finishDesign()
{
    // Only the working file is written here; the database row does not change until save().
    client_.mkpath(QStringLiteral("report"));
    writeLayoutFile(document_.save());
    document_.markSaved();
    saveEnabled_ = true;
    ui_.message(QStringLiteral("กรุณากด Save เพื่อบันทึก"));
}

bool ReportDesignerEditor::save()
{
    WorkingFiles::writeText(work_.filePath(WorkingFiles::kEditorSql), sql_);
    // The old file goes first so that the existence test below tells whether this write produced
    // one.
    QFile::remove(layoutPath());
    client_.mkpath(QStringLiteral("report"));
    writeLayoutFile(document_.save());
    if (!QFileInfo::exists(layoutPath())) {
        ui_.message(QStringLiteral("No report file "));
        return false;
    }
    // Looked up by fileName_, not chosen_: after setFileName() this finds another report's row or
    // none, and the one chosen stays as it was.
    RecordSet row = source_.getDataSet(kTable + QStringLiteral(" where name = ?"), {fileName_});
    if (row.isEmpty()) {
        row.append();
        row.setValue(QStringLiteral("name"), fileName_);
    } else {
        // Declining leaves the row untouched and saveEnabled_ as it was, though the SQL and layout
        // working files have already been rewritten.
        if (!ui_.confirm(QStringLiteral("พบรายงานเดิมในระบบ-แน่ใจที่จะบันทึกซ้ำหรือไม่?")))
            return false;
        row.first();
        row.edit();
    }
    row.setValue(QStringLiteral("template"), readLayoutFile());
    row.setValue(QStringLiteral("sqlparam"), sqlparam());
    if (!online_)
        row.setValue(QStringLiteral("module"), module_);
    // The editor's text itself: a file left by an earlier print must never
    // stand in for it.
    row.setValue(QStringLiteral("sqltext"), sql_);
    row.post();
    saveWhole(source_, row, kTable);
    // Reached only after the row is written, so a database error leaves saving enabled for another
    // try.
    saveEnabled_ = false;
    return true;
}

QString ReportDesignerEditor::layoutPath() const
{
    return client_.filePath(kLayoutFile);
}

ReportTemplate ReportDesignerEditor::blankTemplate(const QString& name)
{
    ReportTemplate t;
    t.name = name;
    ReportBand header;
    header.kind = BandKind::PageHeader;
    header.name = QStringLiteral("PageHeader");
    header.height = 20;
    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.name = QStringLiteral("Detail");
    detail.height = 7;
    ReportBand footer;
    footer.kind = BandKind::PageFooter;
    footer.name = QStringLiteral("PageFooter");
    footer.height = 10;
    t.bands = {header, detail, footer};
    return t;
}

void ReportDesignerEditor::writeLayoutFile(const QByteArray& bytes) const
{
    WorkingFiles::write(layoutPath(), bytes);
}

QByteArray ReportDesignerEditor::readLayoutFile() const
{
    QFile file(layoutPath());
    // A file that cannot be opened gives the same empty bytes as an empty file; beginDesign() and
    // save() test that it exists before they read it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace orvane::reports
