#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace orvane::reports::test {

// Fonts need a QGuiApplication (offscreen under CTest); one per test program,
// alive while its tests run.
class GuiEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "reports";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

inline testing::Environment* const kGuiEnvironment = testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace orvane::reports::test
