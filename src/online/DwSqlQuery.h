#pragma once

#include "core/app/SqlQuery.h"

#include <QStringList>

#include <memory>

namespace orvane {

class DataSource;
class UiServices;

// The data-centre SQL tool on a data-centre session of its own: the
// databases of the units the data centre holds (dw_emr_cup), the choice of
// one with "use" (only this session moves), its tables, and SELECT
// statements only. Server errors are DatabaseError with the server's
// message.
class DwSqlQuery {
public:
    DwSqlQuery(std::shared_ptr<DataSource> session, UiServices& ui);

    // The database names, one per unit.
    QStringList databases();
    // "use" of the database, then its tables, added to those of the
    // databases chosen before; returns the whole table list.
    QStringList chooseDatabase(const QString& name);
    const QStringList& tables() const { return tables_; }

    SqlQuery& query() { return query_; }

private:
    std::shared_ptr<DataSource> session_;
    SqlQuery query_;
    QStringList tables_;
};

}  // namespace orvane
