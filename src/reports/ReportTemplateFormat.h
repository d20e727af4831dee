#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

namespace orvane::reports {

// One problem found while reading a template, where it was found.
struct FormatProblem {
    qint64 line = 0;
    qint64 column = 0;
    QString message;

    QString text() const;  // "line 3, column 7: <message>"
};

// A template text that could not be read. what() lists every problem found,
// one per line; the reader goes on after a bad attribute or element so that a
// designer sees them all at once.
class ReportFormatError : public std::runtime_error {
public:
    explicit ReportFormatError(std::vector<FormatProblem> problems);
    const std::vector<FormatProblem>& problems() const { return problems_; }

private:
    std::vector<FormatProblem> problems_;
};

// The report template format (docs/formats/report-template.md): UTF-8 XML,
// root <report version="1">. This is what `reporttemplate.template` holds.
class ReportTemplateFormat {
public:
    // Throws ReportFormatError (not XML, another version, unknown names, bad numbers).
    static ReportTemplate read(const QByteArray& text);
    // Writes every value that differs from the model's defaults; read(write(t)) == t.
    static QByteArray write(const ReportTemplate& report);
};

}  // namespace orvane::reports
