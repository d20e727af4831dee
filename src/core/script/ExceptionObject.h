#pragma once

#include "core/script/ScriptObject.h"

namespace orvane::script {

// An exception as a program sees it: `E.Message`, `E.ClassName`.
class ExceptionObject : public ScriptObject {
public:
    ExceptionObject(QString className, QString message)
        : className_(std::move(className)), message_(std::move(message))
    {}
    QString className() const override { return className_; }
    const QString& message() const { return message_; }
    Value get(const QString& name) override;
    void set(const QString& name, const Value& value) override;

private:
    QString className_;
    QString message_;
};

// An exception class named in a program: `Exception.Create('text')`,
// `EConvertError.CreateFmt('%d', [n])`, `on E: EConvertError do`,
// `E is EConvertError`.
class ExceptionClass : public ScriptObject {
public:
    explicit ExceptionClass(QString name) : name_(std::move(name)) {}
    QString className() const override { return name_; }
    Value call(const QString& name, std::vector<Value>& args) override;
    Value get(const QString& name) override;

    // The built-in class of this lower-case name, or empty.
    static QString known(const QString& key);
    // True when an exception of class `actual` is caught by `on handled`.
    static bool catches(const QString& handled, const QString& actual);

private:
    QString name_;
};

}  // namespace orvane::script
