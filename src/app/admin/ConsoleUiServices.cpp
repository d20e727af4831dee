/*
 * Lets code that expects a user interface run from the command line. Notices are printed and
 * return at once, while requests for input print what was asked and return the cancelled answer,
 * so nothing waits for a person. Questions go to standard error, which keeps them apart from
 * messages on standard output.
 */
#include "ConsoleUiServices.h"

#include <iostream>

namespace orvane::admin {

namespace {

void out(const QString& text)
{
    // endl flushes, so these lines keep their order with those on standard error when both reach
    // the same terminal.
    std::cout << text.toStdString() << std::endl;
}

void unanswered(const QString& kind, const QString& text)
{
    std::cerr << "(" << kind.toStdString() << ", answered as cancelled) " << text.toStdString() << std::endl;
}

}  // namespace

void ConsoleUiServices::message(const QString& text)
{
    out(text);
}

void ConsoleUiServices::warning(const QString& text)
{
    out(text);
}

void ConsoleUiServices::error(const QString& text)
{
    std::cerr << text.toStdString() << std::endl;
}

bool ConsoleUiServices::confirm(const QString& text)
{
    std::cerr << "(question, answered no) " << text.toStdString() << std::endl;
    return false;
}

std::optional<QString> ConsoleUiServices::inputText(const QString&, const QString& prompt, const QString&)
{
    unanswered(QStringLiteral("input"), prompt);
    // nullopt means cancelled; an empty string would be a given answer.
    return std::nullopt;
}

std::optional<QString> ConsoleUiServices::inputPasscode(const QString& prompt)
{
    unanswered(QStringLiteral("passcode"), prompt);
    return std::nullopt;
}

std::optional<int> ConsoleUiServices::pickFromList(const QString& caption, const QStringList&)
{
    // Only the caption is shown, not the items that were offered.
    unanswered(QStringLiteral("list"), caption);
    return std::nullopt;
}

QString ConsoleUiServices::chooseFile(const QString& caption, const QString& filter, bool)
{
    // With no caption, the filter at least tells which kind of file was wanted. The empty string
    // returned is the cancelled answer.
    unanswered(QStringLiteral("file"), caption.isEmpty() ? filter : caption);
    return {};
}

}  // namespace orvane::admin
