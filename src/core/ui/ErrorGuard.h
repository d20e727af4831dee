#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace orvane {

class UiServices;

// The one error guard of a window's slots: runs a user action and shows what
// it throws instead of letting it through Qt's event loop.
//   DatabaseError  the database's or the server's message, standard error box
//   UserError      its Thai text (a refusal deep inside a save), warning box
//   other          its text, standard error box
// The action's BusyGuard has given the cursor back by the time the box shows.
void runGuarded(UiServices& ui, const std::function<void()>& action);

// A slot that runs `action` through runGuarded; it takes the signal's
// arguments the action takes (none, or e.g. a row):
//     connect(save, &QPushButton::clicked, this, guarded(ui_, [this] { save(); }));
//     connect(grid, &RecordSetGrid::currentRowChanged, this, guarded(ui_, [this](int row) { show(row); }));
// `ui` must outlive the connection (it does: it outlives every window).
template <class F>
class GuardedSlot {
public:
    GuardedSlot(UiServices& ui, F action) : ui_(&ui), action_(std::move(action)) {}

    template <class... Args>
    requires std::invocable<F&, Args...>
    void operator()(Args&&... args)
    {
        runGuarded(*ui_, [&] { std::invoke(action_, std::forward<Args>(args)...); });
    }

private:
    UiServices* ui_;
    F action_;
};

template <class F>
GuardedSlot<F> guarded(UiServices& ui, F action)
{
    return GuardedSlot<F>(ui, std::move(action));
}

}  // namespace orvane
