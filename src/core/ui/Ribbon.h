#pragma once

#include <QHash>
#include <QTabWidget>

class QMenu;
class QToolButton;

namespace orvane {

struct MainCommand;

// The main window's ribbon: one tab per command tab, one titled group per
// command group, a large button per command (commands sharing a sub-menu sit
// under one drop-down button). Collapsed, it shows its tab headers only; a
// click on a tab then opens that tab until a command runs; a double click
// on a tab keeps it open (or collapses it again).
class Ribbon : public QTabWidget {
    Q_OBJECT
public:
    explicit Ribbon(const std::vector<MainCommand>& commands, QWidget* parent = nullptr);

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return collapsed_; }
    // The button (or drop-down entry) of a command; nullptr when absent.
    QAction* actionOf(const QString& commandId) const { return actions_.value(commandId); }

    QSize minimumSizeHint() const override;

signals:
    void commandTriggered(const QString& commandId);

private:
    QWidget* pageOf(const QString& tab);
    QToolButton* largeButton(const QString& caption, QWidget* parent) const;
    void applyHeight();

    QHash<QString, QAction*> actions_;
    bool collapsed_ = false;
    bool popped_ = false;
};

}  // namespace orvane
