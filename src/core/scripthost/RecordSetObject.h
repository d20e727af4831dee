#pragma once

#include "core/script/ScriptObject.h"

namespace orvane {
class RecordSet;
}

namespace orvane::script {

// A record set as programs use it (the host's fcds, fcds2, ...):
//   First Next Prior Last Edit Append Insert Post Delete Cancel
//   Eof Bof RecordCount RecNo IsEmpty FieldCount Active ChangeCount
//   FieldByName(name) FindField(name) Fields[i] Locate(fields, values, options)
//   fcds['name'] (read and write the current row's field)
// Locate takes one field name and a value, or names separated by ';' and an
// array of values; options [loCaseInsensitive] compares text without letter
// case. The record set is borrowed and must outlive the object.
class RecordSetObject : public ScriptObject {
public:
    explicit RecordSetObject(RecordSet& set) : set_(set) {}

    QString className() const override { return QStringLiteral("TClientDataSet"); }
    Value get(const QString& name) override;
    Value call(const QString& name, std::vector<Value>& args) override;
    Value getIndexed(const std::vector<Value>& index) override;
    void setIndexed(const std::vector<Value>& index, const Value& value) override;

    RecordSet& recordSet() const { return set_; }

private:
    Value fieldByName(const Value& name, bool required);
    bool locate(std::vector<Value>& args);

    RecordSet& set_;
};

}  // namespace orvane::script
