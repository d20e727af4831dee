#include "core/app/TypedConfirmation.h"

#include "core/util/UiServices.h"

namespace orvane {

namespace {

QString asciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

}  // namespace

bool confirmByTypingOk(UiServices& ui, const QString& subject)
{
    const auto answer = ui.inputText(QStringLiteral("Please type OK to Confirm Delete ") + subject,
                                     QStringLiteral("passcode"));
    if (!answer)
        return false;
    if (asciiUpper(*answer) != QLatin1String("OK")) {
        ui.message(QStringLiteral("invalid passcode"));
        return false;
    }
    return true;
}

}  // namespace orvane
