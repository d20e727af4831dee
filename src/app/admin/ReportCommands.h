#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// report NAME [--value V]... --pdf OUT.pdf [--db NAME]
int runReport(const Args& args);
// report-load FILE|FOLDER... [--db NAME]   (stored report files, *.report.xml)
int runReportLoad(const Args& args);

}  // namespace orvane::admin
