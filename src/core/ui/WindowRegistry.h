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

// The working windows the main window can open, by window class name (the
// names of the command table). Each subsystem registers its windows where
// the program is put together; a class without a factory is not built yet.
// A factory may also be registered under a command's id, for the one
// command that opens its window class in a particular way (a preset search,
// say); the main window looks for the command's id first.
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
