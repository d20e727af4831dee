#pragma once

#include "reports/StoredReport.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace orvane::reports {

// The file form of a stored report, as the starter reports are kept in
// schema/reports/ (docs/formats/report-template.md, "Stored report files"):
//   <storedreport name="CUSTOM-..." module="...">
//     <sqltext><![CDATA[ select ... ]]></sqltext>
//     <sqlparam>String^7-1^1</sqlparam>
//     <script><![CDATA[ ... ]]></script>          (optional)
//     <report version="1"> ... </report>
//   </storedreport>
// The <report> element, byte for byte, is the row's template.
class StoredReportFile {
public:
    // Throws ReportError naming the file and the problem, ReportFormatError
    // when the template cannot be read.
    static StoredReport read(const QByteArray& text, const QString& fileName);
    // Every "*.report.xml" file of a folder, in name order.
    static std::vector<StoredReport> readFolder(const QString& folder);
};

}  // namespace orvane::reports
