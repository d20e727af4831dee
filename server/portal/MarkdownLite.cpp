/*
 * Turns Markdown text into HTML in one pass over its lines, with a Renderer that keeps at most one
 * block open at a time. Each line is classified by the first test that fits, which may close the
 * open block, start another or extend the current one. Text inside a block goes through
 * inlineHtml, which escapes it before adding tags. The order of the tests is part of the grammar:
 * plain text comes last because it accepts whatever the others left.
 */
#include "MarkdownLite.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace orvane::portal {

namespace {

// Escaping has to come first, or the tags added here would be escaped as well. Backticks and
// asterisks pass through it unchanged, so both patterns still find their marks.
QString inlineHtml(const QString& text)
{
    thread_local const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    thread_local const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    QString html = htmlEscaped(text);
    html.replace(code, QStringLiteral("<code>\\1</code>"));
    html.replace(bold, QStringLiteral("<strong>\\1</strong>"));
    return html;
}

// The outer bars are removed before splitting, otherwise "| a | b |" would give an empty cell at
// each end besides "a" and "b".
QStringList tableCells(QString line)
{
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('|')))
        line.remove(0, 1);
    if (line.endsWith(QLatin1Char('|')))
        line.chop(1);
    QStringList cells = line.split(QLatin1Char('|'));
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

// At least one dash is required, so a row of bars and blanks alone is not a rule.
bool isTableRule(const QString& line)
{
    thread_local const QRegularExpression rule(QStringLiteral("^\\s*\\|?[\\s:|-]*-[\\s:|-]*$"));
    return rule.match(line).hasMatch();
}

// Builds the HTML block by block; a block ends at a blank line or where a
// line of another kind begins.
class Renderer {
public:
    explicit Renderer(int headingShift) : shift_(headingShift) {}

    QString render(const QStringList& lines)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i];
            const QString trimmed = line.trimmed();
            thread_local const QRegularExpression heading(QStringLiteral("^(#{1,4})\\s+(.*)$"));
            thread_local const QRegularExpression bullet(QStringLiteral("^\\s*[-*]\\s+(.*)$"));
            thread_local const QRegularExpression numbered(QStringLiteral("^\\s*\\d+[.)]\\s+(.*)$"));
            if (trimmed.isEmpty()) {
                close();
                continue;
            }
            if (const auto m = heading.match(trimmed); m.hasMatch()) {
                close();
                // The level is the number of "#" plus the shift, capped at 6 because HTML has no
                // deeper heading: "###" with a shift of 1 gives h4.
                const int level = std::min(6, int(m.captured(1).size()) + shift_);
                // The level is filled in first, in both tags, so that a percent marker in the
                // heading text is not replaced by it.
                html_ += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(inlineHtml(m.captured(2)));
            } else if (trimmed.startsWith(QLatin1Char('|')) && i + 1 < lines.size() &&
                       isTableRule(lines[i + 1]) && open_ != Block::Table) {
                // A row starts a table only when the next line is a rule. Inside an open table
                // this branch is skipped, so further rows become data cells.
                close();
                open(Block::Table);
                html_ += QStringLiteral("<tr>");
                for (const QString& cell : tableCells(trimmed))
                    html_ += QStringLiteral("<th>") + inlineHtml(cell) + QStringLiteral("</th>");
                html_ += QStringLiteral("</tr>\n");
                // Skips the rule line, which the look-ahead has already used.
                ++i;
            } else if (trimmed.startsWith(QLatin1Char('|')) && open_ == Block::Table) {
                html_ += QStringLiteral("<tr>");
                for (const QString& cell : tableCells(trimmed))
                    html_ += QStringLiteral("<td>") + inlineHtml(cell) + QStringLiteral("</td>");
                html_ += QStringLiteral("</tr>\n");
            } else if (const auto m = bullet.match(line); m.hasMatch()) {
                // Items in a row share one list, since open does nothing when that block is
                // already open. The pattern wants a blank after the mark, so a line starting with
                // "**bold**" is not taken for an item.
                open(Block::Bullets);
                html_ += QStringLiteral("<li>") + inlineHtml(m.captured(1)) + QStringLiteral("</li>\n");
            } else if (const auto m = numbered.match(line); m.hasMatch()) {
                open(Block::Numbers);
                html_ += QStringLiteral("<li>") + inlineHtml(m.captured(1)) + QStringLiteral("</li>\n");
            } else if (trimmed.startsWith(QLatin1Char('>'))) {
                open(Block::Note);
                html_ += inlineHtml(trimmed.mid(1).trimmed()) + QLatin1Char('\n');
            } else if (open_ == Block::Bullets || open_ == Block::Numbers) {
                // A continuation line of the last list item.
                html_.insert(html_.lastIndexOf(QLatin1String("</li>")),
                             QLatin1Char(' ') + inlineHtml(trimmed));
            } else {
                // Consecutive text lines join the same paragraph; after a note or a table, the
                // open block is closed first.
                open(Block::Paragraph);
                html_ += inlineHtml(trimmed) + QLatin1Char('\n');
            }
        }
        // The text may end without a blank line, so the last block is closed here.
        close();
        return html_;
    }

private:
    // The values index the tag arrays in open and close; a new kind needs an entry at the same
    // position in both.
    enum class Block { None, Paragraph, Bullets, Numbers, Note, Table };

    void open(Block block)
    {
        if (open_ == block)
            return;
        close();
        static const char* const tags[] = {"", "<p>", "<ul>\n", "<ol>\n", "<blockquote>", "<table>\n"};
        html_ += QLatin1String(tags[int(block)]);
        open_ = block;
    }

    // With no block open the tag is empty, so a further call adds nothing.
    void close()
    {
        static const char* const tags[] = {"",        "</p>\n",          "</ul>\n",
                                           "</ol>\n", "</blockquote>\n", "</table>\n"};
        html_ += QLatin1String(tags[int(open_)]);
        open_ = Block::None;
    }

    int shift_;
    Block open_ = Block::None;
    QString html_;
};

}  // namespace

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString renderMarkdown(const QString& text, int headingShift)
{
    QString plain = text;
    // Removes the carriage returns of Windows line ends before the text is split at newlines.
    plain.remove(QLatin1Char('\r'));
    return Renderer(headingShift).render(plain.split(QLatin1Char('\n')));
}

QString markdownTitle(const QString& text)
{
    // The blank after the first "#" is part of the test, so "## Part" is passed over and the
    // search goes on.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return {};
}

}  // namespace orvane::portal
