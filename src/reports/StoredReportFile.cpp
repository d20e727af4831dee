/*
 * Turns stored report files into StoredReport values. The XML reader checks the outer structure
 * and collects the name, module, SQL, entries and script, while the template is cut from the raw
 * bytes so that its text stays unchanged. A folder is read file by file, and the first problem
 * stops the whole read by exception.
 */
#include "reports/StoredReportFile.h"

#include "reports/ReportError.h"
#include "reports/ReportTemplateFormat.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace orvane::reports {

StoredReport StoredReportFile::read(const QByteArray& text, const QString& fileName)
{
    // Throws in every case, so the code after a call to it can rely on the check having passed.
    auto fail = [&](const QString& message, qint64 line) {
        throw ReportError(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message).toStdString());
    };
    StoredReport report;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("storedreport")) {
        fail(QStringLiteral("a stored report file begins with <storedreport>"), xml.lineNumber());
    }
    report.name = xml.attributes().value("name").toString();
    report.module = xml.attributes().value("module").toString();
    if (report.name.isEmpty()) {
        fail(QStringLiteral("<storedreport> needs a name"), xml.lineNumber());
    }
    bool hasTemplate = false;
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        if (tag == QLatin1String("sqltext")) {
            report.sqltext = xml.readElementText().trimmed();
        } else if (tag == QLatin1String("sqlparam")) {
            report.sqlparam = xml.readElementText().trimmed();
        } else if (tag == QLatin1String("script")) {
            // The script keeps its surrounding white space, unlike the SQL and the entries.
            report.script = xml.readElementText();
        } else if (tag == QLatin1String("report")) {
            hasTemplate = true;
            xml.skipCurrentElement();
        } else {
            fail(QStringLiteral("unknown element <%1>").arg(tag), xml.lineNumber());
        }
    }
    // The loop also ends on malformed XML, so the error has to be asked for before the result is
    // used.
    if (xml.hasError()) {
        fail(xml.errorString(), xml.lineNumber());
    }
    const qsizetype begin = text.indexOf("<report ");
    const qsizetype end = text.lastIndexOf("</report>");
    if (!hasTemplate || begin < 0 || end < begin) {
        fail(QStringLiteral("no <report> template"), xml.lineNumber());
    }
    // The length runs through the closing tag's 9 characters: with begin 40 and end 100 it is 100
    // + 9 - 40 = 69 bytes.
    report.templateText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                          text.mid(begin, end + qsizetype(sizeof("</report>") - 1) - begin) + '\n';
    // The parsed template is dropped; the call is there to throw on a template that cannot be
    // read.
    ReportTemplateFormat::read(report.templateText);
    return report;
}

std::vector<StoredReport> StoredReportFile::readFolder(const QString& folder)
{
    std::vector<StoredReport> reports;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.report.xml")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            throw ReportError(QStringLiteral("Cannot read %1").arg(file.fileName()).toStdString());
        }
        reports.push_back(read(file.readAll(), file.fileName()));
    }
    return reports;
}

}  // namespace orvane::reports
