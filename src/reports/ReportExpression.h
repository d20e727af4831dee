#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane::reports {

// What an expression can name while it is evaluated.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    // A bare name: a sum's or count's name, Page, a field of the band's pipeline.
    virtual std::optional<QVariant> name(const QString& name) const = 0;
    // Pipeline.Field.
    virtual std::optional<QVariant> field(const QString& pipeline, const QString& field) const = 0;
    virtual std::optional<QVariant> call(const QString& function, const QVariantList& args) const = 0;
};

class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The expressions of expression elements, parsed once:
//   'text' or "text"   literals (a doubled quote stands for itself); numbers
//   Name, Pipeline.Field, Function(arg, ...)
//   + - * / and parentheses; + joins texts when either side is a text
// Examples: ThaiMoney(TotalAmount)   'รวม ' + FormatThaiDate('d mmmm yyyy', DBPipeline.doc_date)
class ReportExpression {
public:
    // Throws ExpressionError naming the position of the fault.
    explicit ReportExpression(const QString& text);
    ~ReportExpression();
    ReportExpression(ReportExpression&&) noexcept;
    ReportExpression& operator=(ReportExpression&&) noexcept;

    // Throws ExpressionError for an unknown name or function.
    QVariant evaluate(const ExpressionScope& scope) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace orvane::reports
