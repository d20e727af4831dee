#pragma once

#include "core/util/DatePattern.h"
#include "reports/ReportLayout.h"
#include "reports/ReportTemplate.h"

#include <memory>

namespace orvane::reports {

class ReportData;
class ReportEvents;
class ReportFunctions;

// Lays a template out over the rows of its pipelines:
// - the page header at the top and the page footer at the bottom of every
//   page; the title once, first, under the page header;
// - one detail band per row of its pipeline (the first detail band runs over
//   "DBPipeline" with the groups; further detail bands run over their own
//   pipelines after it); a group header before the first row of each value of
//   its field, its footer after the last; the summary at the end;
// - a band that does not fit below the last one starts a new page; a group
//   header is kept with its first row;
// - word-wrapped texts stretch their band, and the elements that reach the
//   bottom of the band (the cells of a table row) stretch with it;
// - sums and counts run over the detail rows that print (a band hidden by
//   its handler does not count) and restart with their group, with each
//   page ("Page") or never;
// - page numbers: "{page}" and "{pages}" in a page number's text
//   ("หน้า {page}/{pages}" when it has none).
// The template, data, functions and events must outlive the engine.
// Throws ExpressionError for a faulty expression and whatever an event
// handler throws.
class ReportLayoutEngine {
public:
    ReportLayoutEngine(const ReportTemplate& report, const ReportData& data, DateFormatSettings dates);
    ~ReportLayoutEngine();

    // The print path's functions, asked before the standard ones.
    void setFunctions(const ReportFunctions* functions);
    void setEvents(ReportEvents* events);

    ReportLayout run();

private:
    class Run;
    const ReportTemplate& report_;
    const ReportData& data_;
    DateFormatSettings dates_;
    const ReportFunctions* functions_ = nullptr;
    ReportEvents* events_ = nullptr;
};

}  // namespace orvane::reports
