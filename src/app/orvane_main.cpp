#include "core/Version.h"
#include "core/ui/MainForm.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(orvane::kProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(orvane::kVersionLabel));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ORVANE drug and supply stock client"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    orvane::MainForm mainForm;
    mainForm.show();
    return app.exec();
}
