#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace orvane {

class Workspace;

// Makes one working window, parented as given (nullptr for modal ones);
// nullptr, after telling the user why, when the window cannot open now.
using WindowFactory = std::function<QWidget*(Workspace& workspace, QWidget* parent)>;

// Whether a window works on the data-centre server: such windows belong to
// one sign-in and close before the next.
enum class WindowReach { Local, DataCentre };

// The working windows the main window can open, by the names of the command
// table's rows: a window class name, or a name of its own for a class opened
// in a particular way ("DwReportDesigner": the online designer preset to
// CUSTOM-DS-%). Each subsystem registers its windows in its
// register…Windows; a name without a factory is not built yet.
class WindowRegistry {
public:
    void add(const QString& windowClass, WindowFactory factory, WindowReach reach = WindowReach::Local)
    {
        factories_.insert(windowClass, std::move(factory));
        if (reach == WindowReach::DataCentre)
            dataCentre_.insert(windowClass);
    }
    // nullptr when the class has no factory.
    const WindowFactory* find(const QString& windowClass) const
    {
        const auto it = factories_.constFind(windowClass);
        return it == factories_.constEnd() ? nullptr : &*it;
    }

    bool reachesDataCentre(const QString& windowClass) const { return dataCentre_.contains(windowClass); }
    // Every registered name.
    QStringList names() const { return factories_.keys(); }

private:
    QHash<QString, WindowFactory> factories_;
    QSet<QString> dataCentre_;
};

}  // namespace orvane
