#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace orvane {

class Workspace;

// Makes one working window, parented as given (nullptr for modal ones);
// nullptr, after telling the user why, when the window cannot open now.
using WindowFactory = std::function<QWidget*(Workspace& workspace, QWidget* parent)>;

// The working windows the main window can open, by the names of the command
// table's rows: a window class name, or a name of its own for a class opened
// in a particular way ("DwReportDesigner": the online designer preset to
// CUSTOM-DS-%). Each subsystem registers its windows in its
// register…Windows; a name without a factory is not built yet.
class WindowRegistry {
public:
    void add(const QString& windowClass, WindowFactory factory)
    {
        factories_.insert(windowClass, std::move(factory));
    }
    // nullptr when the class has no factory.
    const WindowFactory* find(const QString& windowClass) const
    {
        const auto it = factories_.constFind(windowClass);
        return it == factories_.constEnd() ? nullptr : &*it;
    }

private:
    QHash<QString, WindowFactory> factories_;
};

}  // namespace orvane
