#pragma once

#include <QString>

namespace orvane {

// What a month summary tells while it works: the step ("ยอดยกมา"), the item
// being counted, log lines, and a count of done/total for the progress bar.
// The defaults do nothing (orvane-admin and the demo data listen to none).
class SummaryProgress {
public:
    virtual ~SummaryProgress() = default;
    virtual void status(const QString&) {}
    virtual void item(const QString&) {}
    virtual void log(const QString&) {}
    virtual void step(int /*done*/, int /*total*/) {}
};

}  // namespace orvane
