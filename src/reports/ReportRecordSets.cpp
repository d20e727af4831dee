/*
 * Binds set 0 as the main pipeline and sets 1 to 10 as the links, once and by reference, so link()
 * refuses 0, which is main()'s.
 */
#include "reports/ReportRecordSets.h"

#include "reports/ReportTemplate.h"

#include <stdexcept>

namespace orvane::reports {

ReportRecordSets::ReportRecordSets()
{
    data_.bind(mainPipelineName(), sets_[0]);
    for (int i = 1; i <= 10; ++i) {
        data_.bind(linkPipelineName(i), sets_[i]);
    }
}

RecordSet& ReportRecordSets::link(int number)
{
    if (number < 1 || number > 10) {
        throw std::out_of_range("link pipelines are numbered 1 to 10");
    }
    return sets_[number];
}

}  // namespace orvane::reports
