#pragma once

#include "core/util/UiServices.h"

namespace orvane::admin {

// UiServices for a run without a screen: messages and warnings go to
// standard output, errors to standard error. Nobody can answer, so every
// question is answered "no" and every input, list or file choice as
// cancelled (the question is still printed, to show what was asked).
class ConsoleUiServices : public UiServices {
public:
    void message(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<QString> inputPasscode(const QString& prompt) override;
    std::optional<int> pickFromList(const QString& caption, const QStringList& items) override;
    QString chooseFile(const QString& caption, const QString& filter, bool save) override;
    void setBusy(bool) override {}
    void progress(int, int) override {}
    void processEvents() override {}
};

}  // namespace orvane::admin
