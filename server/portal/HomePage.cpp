/*
 * Builds the home page as one HTML string, appending banner, version line, manual link and news in
 * reading order, and hands it to htmlPage for the surrounding document. Plain text values go
 * through htmlEscaped as they are inserted. The news is the exception: it is appended as ready
 * HTML, so the caller has to supply markup that is already escaped.
 */
#include "HomePage.h"

#include "HtmlPage.h"
#include "MarkdownLite.h"

namespace orvane::portal {

QString renderHomePage(const HomePageContent& content)
{
    // The heading falls back in two steps: the unit's name, then its code, then a Thai text saying
    // that no unit was given.
    const QString unit = content.unitName.value_or(
        content.hospitalCode.isEmpty() ? QStringLiteral("ไม่ระบุหน่วยบริการ") : content.hospitalCode);
    const QString program = content.programName.isEmpty() ? QStringLiteral("ORVANE") : content.programName;

    // The banner is a table with HTML colour attributes as well as CSS, so the
    // client's plain rich-text view shows it as a browser does (that view
    // paints a cell's colour, not the table's).
    QString body = QStringLiteral(
                       "<header><table width=\"100%\" bgcolor=\"#1f4e79\" cellpadding=\"10\"><tr>"
                       "<td bgcolor=\"#1f4e79\">"
                       "<h1><font color=\"#ffffff\">%1</font></h1>")
                       .arg(htmlEscaped(unit));
    if (!content.hospitalCode.isEmpty())
        body += QStringLiteral("<div><font color=\"#ffffff\">รหัสหน่วยบริการ %1</font></div>")
                    .arg(htmlEscaped(content.hospitalCode));
    body += QStringLiteral("</td></tr></table></header>\n<main>\n<section>\n<h2>ระบบคลังเวชภัณฑ์ %1</h2>\n")
                .arg(htmlEscaped(program));
    body += content.currentVersion ? QStringLiteral("<p>เวอร์ชันล่าสุดที่เผยแพร่: <strong>%1</strong></p>\n")
                                         .arg(htmlEscaped(*content.currentVersion))
                                   : QStringLiteral("<p>ยังไม่มีข้อมูลเวอร์ชันที่เผยแพร่</p>\n");
    body += QStringLiteral(
        "<p>ดูวิธีใช้งานได้ที่ <a href=\"index.php?m=manual&amp;a=home\">คู่มือการใช้งาน</a> "
        "หรือเมนู &laquo;เกี่ยวกับโปรแกรม&raquo; &rarr; &laquo;คู่มือการใช้งาน&raquo;</p>\n</section>\n");
    body += QStringLiteral("<section>\n<h2>ข่าวสาร</h2>\n");
    body += content.newsHtml.isEmpty() ? QStringLiteral("<p>ยังไม่มีข่าวใหม่</p>\n") : content.newsHtml;
    body += QStringLiteral("</section>\n</main>\n");
    // The title is passed unescaped because htmlPage escapes it; escaping here too would show
    // "&amp;" in the title.
    return htmlPage(unit + QStringLiteral(" - ") + program, body);
}

}  // namespace orvane::portal
