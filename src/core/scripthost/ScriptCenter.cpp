/*
 * Lists and finds scripts stored in a library table, and runs SQL on the local source. findScripts
 * keeps its rows in scripts_, from which scriptText later picks one by row number; run and exec
 * share query, which leaves its outcome in result_. Without a library the lists are empty, while
 * run and exec still work.
 */
#include "core/scripthost/ScriptCenter.h"

#include "core/db/SqlText.h"
#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <exception>

namespace orvane {

ScriptCenter::ScriptCenter(DataSource& local, DataSource* library, UiServices& ui, QString libraryTable)
    : local_(local), library_(library), ui_(ui), libraryTable_(std::move(libraryTable))
{}

QStringList ScriptCenter::groups()
{
    if (!library_)
        return {};
    try {
        return library_->sqlList(QStringLiteral("select distinct module from ") + libraryTable_ +
                                 QStringLiteral(" order by module"));
    } catch (const std::exception&) {
        // A failed query gives an empty list with no message, whereas findScripts reports its
        // error through ui_.
        return {};
    }
}

const RecordSet& ScriptCenter::findScripts(const QString& groupText)
{
    // Cleared first, so that a missing library or a failed query leaves no earlier rows for
    // scriptText to find.
    scripts_ = RecordSet();
    if (!library_)
        return scripts_;
    try {
        scripts_ = library_->getDataSet(QStringLiteral("select module, name, `sql` from ") + libraryTable_ +
                                            QStringLiteral(" where module like ? order by name"),
                                        {sql::likeContaining(groupText)});
    } catch (const std::exception& e) {
        ui_.error(QString::fromUtf8(e.what()));
    }
    return scripts_;
}

QString ScriptCenter::scriptText(int row) const
{
    if (row < 0 || row >= scripts_.rowCount())
        return {};
    // Column 2 is `sql` in the select of findScripts; changing the column order there means
    // changing it here.
    return scripts_.valueAt(row, 2).toString();
}

bool ScriptCenter::query(const QString& sql, bool keepRows)
{
    // Cleared before the query, so result_ is empty after a failure and after exec, which discards
    // any rows it gets.
    result_ = RecordSet();
    try {
        RecordSet rows = local_.getDataSet(sql);
        if (keepRows)
            result_ = std::move(rows);
        return true;
    } catch (const std::exception& e) {
        ui_.error(QString::fromUtf8(e.what()));
        return false;
    }
}

bool ScriptCenter::run(const QString& sql)
{
    return query(sql, true);
}

bool ScriptCenter::exec(const QString& sql)
{
    return query(sql, false);
}

ScriptCenter::Editor ScriptCenter::editorFor(FieldType type)
{
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64:
            return Editor::Spin;
        case FieldType::Double:
        case FieldType::Decimal:
            return Editor::Currency;
        case FieldType::Boolean:
            return Editor::Check;
        case FieldType::Date:
            return Editor::Date;
        case FieldType::Time:
            return Editor::Time;
        case FieldType::DateTime:
            return Editor::DateTime;
        case FieldType::Binary:
            return Editor::Picture;
        case FieldType::Text:
            return Editor::Memo;
        // String shares the result after the switch, as would a type with no case of its own.
        case FieldType::String:
            break;
    }
    return Editor::Text;
}

int ScriptCenter::clampedColumnWidth(int width)
{
    // 240 becomes 175 while 200 stays 200, so the limit and the replacement width differ; 12
    // becomes 30.
    if (width > 200)
        return 175;
    return width < 30 ? 30 : width;
}

}  // namespace orvane
