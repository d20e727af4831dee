#pragma once

#include "core/ui/BusyInputLock.h"
#include "core/util/UiServices.h"

#include <QPointer>
#include <QProgressBar>

#include <optional>

class QWidget;

namespace orvane {

// UiServices shown as Qt dialogs over a parent window. Masked input asked
// with the prompt "passcode" is titled "Please enter passcode"; any other
// carries the program's name. Progress goes to the progress bar given (the
// main window's), if any. While busy (setBusy nests), the cursor shows it
// and a BusyInputLock keeps the ribbon and the working window's buttons from
// starting a second command.
class QtUiServices : public UiServices {
public:
    explicit QtUiServices(QWidget* parent = nullptr);

    void setParent(QWidget* parent) { parent_ = parent; }
    void setProgressBar(QProgressBar* bar) { progressBar_ = bar; }

    void message(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial = {}) override;
    std::optional<QString> inputPasscode(const QString& prompt) override;
    std::optional<int> pickFromList(const QString& caption, const QStringList& items) override;
    QString chooseFile(const QString& caption, const QString& filter, bool save) override;
    void setBusy(bool busy) override;
    void progress(int value, int maximum) override;
    void processEvents() override;

private:
    QWidget* parent() const;

    QPointer<QWidget> parent_;
    QPointer<QProgressBar> progressBar_;
    int busyDepth_ = 0;
    std::optional<BusyInputLock> busyLock_;
};

}  // namespace orvane
