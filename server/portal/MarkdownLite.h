#pragma once

#include <QString>

namespace orvane::portal {

// A small Markdown subset rendered to HTML, enough for the manual and the
// news: headings ("#" to "####"), paragraphs, lists ("- ", "* ", "1. "),
// notes ("> "), tables ("| a | b |" rows with a "|---|" rule under the
// header), **bold** and `code`. Every text is HTML-escaped, so raw HTML in
// the source shows as text. Headings move down by `headingShift` levels.
QString renderMarkdown(const QString& text, int headingShift = 0);

// The text of the first "# " heading; empty when there is none.
QString markdownTitle(const QString& text);

// Text with &, <, >, " escaped for HTML.
QString htmlEscaped(const QString& text);

}  // namespace orvane::portal
