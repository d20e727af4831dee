#pragma once

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane::test {

// The QApplication of a widget test program, made on first use (not at
// start-up, so that listing the tests needs no display); offscreen unless
// the environment chooses a platform.
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "orvane-test";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a QApplication torn down among the exit handlers, after
    // Qt's own globals are gone, crashes the process once every test passed.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// For test programs whose every test shows widgets: the QApplication exists
// before the first test.
class WidgetEnvironment : public testing::Environment {
public:
    void SetUp() override { testApp(); }
};

// The window's push button with this text; nullptr when it has none.
inline QPushButton* button(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// With ORVANE_SCREENSHOT_DIR set, a window looked at is also saved there as
// a PNG file (`name`) for a person to check.
inline void keepPicture(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    window.show();
    QApplication::processEvents();
    window.grab().save(QDir(folder).filePath(name));
}

}  // namespace orvane::test
