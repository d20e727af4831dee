#pragma once

// The demo data at a scale (orvane-admin demo-data --scale N) for the window
// benchmarks: the hospital's database (main store 1, local sub-stock 1, the
// data-centre rows of its units) and the HIS of its first unit, filled once
// per scale and process, and a real orvane-dw on loopback serving the
// hospital's database, started when first asked for.
#include "LocalDatabase.h"
#include "SignedInDw.h"
#include "demodata/DemoData.h"

#include <chrono>
#include <map>
#include <memory>

namespace orvane::bench {

class DemoScale {
public:
    explicit DemoScale(int scale) : scale_(scale)
    {
        const auto start = std::chrono::steady_clock::now();
        demo::DemoOptions options;
        options.scale = scale;
        options.userPassword = QStringLiteral("bench");
        demo::DemoData demo(options);
        demo.fillHospital(hospital_.source());
        demo.fillUnit(unit_.source());
        demo.closeMonths(hospital_.source(), unit_.source());
        fillSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The one instance of a scale, filled on first use.
    static DemoScale& at(int scale)
    {
        static std::map<int, std::unique_ptr<DemoScale>> filled;
        std::unique_ptr<DemoScale>& s = filled[scale];
        if (!s)
            s = std::make_unique<DemoScale>(scale);
        return *s;
    }

    int scale() const { return scale_; }
    double fillSeconds() const { return fillSeconds_; }
    DataSource& hospital() { return hospital_.source(); }
    DataSource& unit() { return unit_.source(); }
    // The hospital's database through orvane-dw.
    DataSource& dw()
    {
        if (!server_)
            server_ = std::make_unique<SignedInDw>(hospital_.database(), nlohmann::json{{"rows", 1000000}});
        return server_->source;
    }

private:
    int scale_;
    double fillSeconds_ = 0;
    test::LocalDatabase hospital_{true};
    test::LocalDatabase unit_{true};
    std::unique_ptr<SignedInDw> server_;
};

}  // namespace orvane::bench
