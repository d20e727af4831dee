/*
 * Wraps a body fragment in the document shell and stylesheet that the portal's pages share. The
 * markup is one template in which %1 is the title and %2 the body, so a new style rule must not
 * contain a percent sign followed by a digit.
 */
#include "HtmlPage.h"

#include "MarkdownLite.h"

namespace orvane::portal {

QString htmlPage(const QString& title, const QString& body)
{
    // Both texts go into a single arg call, which fills the markers in one pass. With two chained
    // calls, a "%2" inside the title would be taken for the body's place.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"th\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>%1</title>\n"
               "<style>\n"
               "body{font-family:'Sarabun','TH Sarabun New','Loma','Tahoma',sans-serif;margin:0;"
               "background:#f4f6f9;color:#1d2733;line-height:1.6}\n"
               "header{background:#1f4e79;color:#fff;padding:14px 24px}\n"
               "header h1{margin:0;font-size:1.5em}\n"
               "main{max-width:960px;margin:0 auto;padding:16px 24px}\n"
               "section{background:#fff;border:1px solid #d8dee6;border-radius:6px;padding:12px 20px;"
               "margin:14px 0}\n"
               "table{border-collapse:collapse;margin:8px 0}\n"
               "th,td{border:1px solid #c5ced8;padding:4px 10px;text-align:left;vertical-align:top}\n"
               "th{background:#e8eef5}\n"
               "blockquote{margin:8px 0;padding:6px 14px;background:#fff8e1;border-left:4px solid #f0b400}\n"
               "code{background:#eef1f4;padding:0 4px;border-radius:3px}\n"
               "nav ol{columns:2}\n"
               "a{color:#1f4e79}\n"
               "</style>\n</head>\n<body>\n%2</body>\n</html>\n")
        .arg(htmlEscaped(title), body);
}

}  // namespace orvane::portal
