#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// How domain classes talk to the user. The Qt implementation shows dialogs;
// tests use a scripted one. Every call is synchronous.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void message(const QString& text) = 0;           // information box
    virtual void warning(const QString& text) = 0;           // warning box
    virtual void error(const QString& text) = 0;             // the standard error box
    virtual bool confirm(const QString& text) = 0;           // Yes/No
    // Text input; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial = {}) = 0;
    // Masked input; nullopt when cancelled.
    virtual std::optional<QString> inputPasscode(const QString& prompt) = 0;
    // Pick one of items; the chosen index, nullopt when cancelled.
    virtual std::optional<int> pickFromList(const QString& caption, const QStringList& items) = 0;
    // A file name to open (save=false) or to write; empty when cancelled.
    virtual QString chooseFile(const QString& caption, const QString& filter, bool save) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void progress(int value, int maximum) = 0;
    // Lets pending window messages run (long loops keep the window painted).
    virtual void processEvents() = 0;
};

}  // namespace orvane
