#include "online/DwSqlQuery.h"

#include "core/source/DataSource.h"

namespace orvane {

DwSqlQuery::DwSqlQuery(std::shared_ptr<DataSource> session, UiServices& ui)
    : session_(std::move(session)), query_(*session_, ui, SqlQuery::Statements::SelectOnly)
{}

QStringList DwSqlQuery::databases()
{
    return session_->sqlList(QStringLiteral("select concat(\"\",hospcode) as db from dw_emr_cup "));
}

QStringList DwSqlQuery::chooseDatabase(const QString& name)
{
    // The name comes from data: a quoted name cannot carry another statement.
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    session_->getDataSet(QStringLiteral("use `") + quoted + QLatin1Char('`'));
    tables_ << query_.tables();
    return tables_;
}

}  // namespace orvane
