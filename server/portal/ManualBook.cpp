/*
 * Reads the chapter files in name order and builds two strings side by side, the contents list and
 * the chapter sections, then joins them into one page. A list entry and its section are linked by
 * the same anchor, so both must be derived alike.
 */
#include "ManualBook.h"

#include "HtmlPage.h"
#include "MarkdownLite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace orvane::portal {

QString ManualBook::renderPage() const
{
    thread_local const QRegularExpression numberPrefix(QStringLiteral("^\\d+[-_]"));
    const QDir dir(folder_);
    QString contents;
    QString chapters;
    for (const QString& fileName : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(fileName));
        // A file that cannot be opened is left out of both the list and the chapters.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // "01-start.md" loses its last three characters and then the number prefix, which gives
        // "start".
        QString anchor = fileName.chopped(3);
        anchor.remove(numberPrefix);
        const QString title = markdownTitle(text).isEmpty() ? anchor : markdownTitle(text);
        contents +=
            QStringLiteral("<li><a href=\"#%1\">%2</a></li>\n").arg(htmlEscaped(anchor), htmlEscaped(title));
        // Shifting headings by one level turns a chapter's "#" into h2, below the page's own h1.
        chapters +=
            QStringLiteral("<section id=\"%1\">\n%2<p><a href=\"#top\">กลับสู่สารบัญ</a></p>\n</section>\n")
                .arg(htmlEscaped(anchor), renderMarkdown(text, 1));
    }
    if (chapters.isEmpty())
        chapters = QStringLiteral("<section><p>ยังไม่มีคู่มือในระบบนี้</p></section>\n");
    const QString title = QStringLiteral("คู่มือการใช้งาน ORVANE");
    return htmlPage(title,
                    QStringLiteral("<header id=\"top\"><h1>%1</h1></header>\n<main>\n"
                                   "<section><h2>สารบัญ</h2>\n<nav><ol>\n%2</ol></nav></section>\n%3</main>\n")
                        .arg(htmlEscaped(title), contents, chapters));
}

}  // namespace orvane::portal
