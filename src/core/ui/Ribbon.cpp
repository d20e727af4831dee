/*
 * Builds tabs, groups and buttons from a flat list of commands, and folds itself down to the tab
 * headers on request. Pages, groups and drop-down menus are created the first time a command names
 * them, so their order is the order of the list. Each command becomes one QAction, whose trigger
 * is passed on as commandTriggered with the command's id. Folding uses two flags: collapsed_ is
 * the height now shown, and popped_ marks a ribbon that was opened by a tab click and folds again
 * when a command runs.
 */
#include "core/ui/Ribbon.h"

#include "core/app/MainCommand.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace orvane {

namespace {

// A command's icon from the style's standard set, by what the command does.
QIcon iconFor(const MainCommand& command, const QStyle& style)
{
    // The first match wins, so a command that is an action gets the reload icon even when it also
    // has a passcode guard.
    if (command.isAction())
        return style.standardIcon(QStyle::SP_BrowserReload);
    if (command.guard == CommandGuardKind::Passcode || command.guard == CommandGuardKind::AccessThenPasscode)
        return style.standardIcon(QStyle::SP_MessageBoxWarning);
    if (command.opening == CommandOpening::Modal)
        return style.standardIcon(QStyle::SP_FileDialogDetailedView);
    return style.standardIcon(QStyle::SP_FileDialogContentsView);
}

}  // namespace

Ribbon::Ribbon(const std::vector<MainCommand>& commands, QWidget* parent) : QTabWidget(parent)
{
    setDocumentMode(true);
    setUsesScrollButtons(true);
    QHash<QString, QGroupBox*> groups;
    QHash<QString, QMenu*> subMenus;
    for (const MainCommand& command : commands) {
        QWidget* page = pageOf(command.tab);
        // The separator keeps joined names distinct: tab "A" with group "BC" and tab "AB" with
        // group "C" would otherwise share a key. The group name goes in untrimmed, so names
        // differing only in outer spaces make two groups with the same title.
        const QString groupKey = command.tab + u'\x1f' + command.group;
        // A reference into the hash, so filling it in below also stores the new group. Nothing may
        // be inserted into groups while it is in use.
        QGroupBox*& group = groups[groupKey];
        if (!group) {
            group = new QGroupBox(command.group.trimmed(), page);
            group->setAlignment(Qt::AlignHCenter);
            auto* groupLayout = new QHBoxLayout(group);
            groupLayout->setContentsMargins(4, 2, 4, 2);
            groupLayout->setSpacing(2);
            auto* pageLayout = static_cast<QHBoxLayout*>(page->layout());
            // The last item of a page's layout is the stretch added by pageOf(). Inserting before
            // it keeps groups packed to the left in list order: the first goes to index 0, the
            // second to 1.
            pageLayout->insertWidget(pageLayout->count() - 1, group);
        }
        auto* action = new QAction(iconFor(command, *style()), command.caption, this);
        // Copied for the lambda, which outlives the loop and may outlive the caller's vector.
        const QString id = command.id;
        connect(action, &QAction::triggered, this, [this, id] {
            // Folds before emitting, so the command starts with the ribbon already at its final
            // height.
            if (popped_)
                setCollapsed(true);
            emit commandTriggered(id);
        });
        actions_.insert(command.id, action);

        if (command.subMenu.isEmpty()) {
            QToolButton* button = largeButton(command.caption, group);
            button->setDefaultAction(action);
            group->layout()->addWidget(button);
            continue;
        }
        QMenu*& menu = subMenus[groupKey + u'\x1f' + command.subMenu];
        if (!menu) {
            QToolButton* button = largeButton(command.subMenu, group);
            menu = new QMenu(button);
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
            button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            group->layout()->addWidget(button);
        }
        menu->addAction(action);
    }

    // While popped open, collapsed_ is false, so isCollapsed() reports false and further tab
    // clicks merely switch pages.
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int) {
        if (collapsed_) {
            popped_ = true;
            collapsed_ = false;
            applyHeight();
        }
    });
    // The first click of a double click on a folded ribbon has already popped it open; clearing
    // popped_ then makes it stay. On a ribbon that was open all along, the double click folds it.
    connect(tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int) {
        if (popped_)
            popped_ = false;  // keep it open
        else
            setCollapsed(true);
    });
}

QWidget* Ribbon::pageOf(const QString& tab)
{
    for (int i = 0; i < count(); ++i) {
        if (tabText(i) == tab)
            return widget(i);
    }
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(6);
    layout->addStretch();
    addTab(page, tab);
    return page;
}

QToolButton* Ribbon::largeButton(const QString& caption, QWidget* parent) const
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    button->setMinimumWidth(72);
    return button;
}

void Ribbon::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    if (collapsed)
        popped_ = false;
    applyHeight();
}

void Ribbon::applyHeight()
{
    // The pages aren't hidden when folded; the fixed height just leaves room for the tab bar
    // alone.
    const int height = collapsed_ ? tabBar()->sizeHint().height() : QTabWidget::sizeHint().height();
    setFixedHeight(height);
    if (QWidget* top = window(); top && top->layout())
        top->layout()->invalidate();
}

// A small fixed width lets the window become narrower than the widest page of buttons.
QSize Ribbon::minimumSizeHint() const
{
    return {100, tabBar()->sizeHint().height()};
}

}  // namespace orvane
