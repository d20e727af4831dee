#pragma once

#include "core/util/UiServices.h"

#include <deque>
#include <stdexcept>

namespace orvane::test {

// UiServices for tests: answers come from queues filled by the test; every
// text shown is recorded. An unexpected question fails loudly.
class ScriptedUi : public UiServices {
public:
    QStringList messages;   // message/warning/error texts, in order
    QStringList questions;  // confirm/input prompts, in order

    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> inputAnswers;  // for inputText and inputPasscode
    std::deque<std::optional<int>> pickAnswers;
    std::deque<QString> fileAnswers;

    void message(const QString& text) override { messages << text; }
    void warning(const QString& text) override { messages << text; }
    void error(const QString& text) override { messages << text; }
    bool confirm(const QString& text) override
    {
        questions << text;
        return next(confirmAnswers, text);
    }
    std::optional<QString> inputText(const QString&, const QString& prompt, const QString&) override
    {
        questions << prompt;
        return next(inputAnswers, prompt);
    }
    std::optional<QString> inputPasscode(const QString& prompt) override
    {
        questions << prompt;
        return next(inputAnswers, prompt);
    }
    std::optional<int> pickFromList(const QString& caption, const QStringList&) override
    {
        questions << caption;
        return next(pickAnswers, caption);
    }
    QStringList fileFilters;  // the filter of each file question, in order
    QString chooseFile(const QString& caption, const QString& filter, bool) override
    {
        questions << caption;
        fileFilters << filter;
        return next(fileAnswers, caption);
    }
    void setBusy(bool) override {}
    void progress(int, int) override {}
    void processEvents() override {}

private:
    template <class T>
    static T next(std::deque<T>& queue, const QString& asked)
    {
        if (queue.empty())
            throw std::logic_error("ScriptedUi: no answer queued for: " + asked.toStdString());
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

}  // namespace orvane::test
