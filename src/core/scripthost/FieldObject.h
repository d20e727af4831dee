#pragma once

#include "core/script/ScriptObject.h"

namespace orvane {
class RecordSet;
}

namespace orvane::script {

// One field of a record set, as FieldByName gives it: AsString, AsInteger,
// AsFloat, AsCurrency, AsDateTime, AsBoolean and Value read and write the
// current row (writing needs Edit or Append first, as in Delphi); IsNull,
// FieldName; Clear sets null. The record set must outlive the object.
class FieldObject : public ScriptObject {
public:
    FieldObject(RecordSet& set, int field) : set_(set), field_(field) {}

    QString className() const override { return QStringLiteral("TField"); }
    Value get(const QString& name) override;
    void set(const QString& name, const Value& value) override;
    Value call(const QString& name, std::vector<Value>& args) override;

private:
    double asDateTime() const;

    RecordSet& set_;
    int field_;
};

}  // namespace orvane::script
