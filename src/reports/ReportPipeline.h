#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <memory>

namespace orvane {
class RecordSet;
}

namespace orvane::reports {

// The rows a report reads: a pipeline by its user name ("DBPipeline",
// "DBPipeLineLink1"...). Values are in the RecordSet interface's forms.
class ReportPipeline {
public:
    virtual ~ReportPipeline() = default;
    virtual int rowCount() const = 0;
    virtual int fieldIndex(const QString& name) const = 0;  // -1 when absent; any letter case
    virtual QVariant value(int row, int field) const = 0;
};

// A record set seen as a pipeline; the record set must outlive it.
class RecordSetPipeline : public ReportPipeline {
public:
    explicit RecordSetPipeline(const RecordSet& rows) : rows_(rows) {}
    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;

private:
    const RecordSet& rows_;
};

// The pipelines of one print, by name. Borrowed record sets must outlive it.
class ReportData {
public:
    void bind(const QString& name, const RecordSet& rows);
    void bind(const QString& name, std::unique_ptr<ReportPipeline> pipeline);
    const ReportPipeline* pipeline(const QString& name) const;  // nullptr when unbound

private:
    std::map<QString, std::unique_ptr<ReportPipeline>> pipelines_;
};

}  // namespace orvane::reports
