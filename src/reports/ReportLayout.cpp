/*
 * Names the saved copy of a laid-out report and turns a page's text items back into lines of plain
 * text.
 */
#include "reports/ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace orvane::reports {

QString ReportLayout::fileName() const
{
    // A number made up of spaces counts as missing. 'A/12' becomes 'A-12.pdf'.
    QString base = documentNumber.trimmed().isEmpty() ? name : documentNumber.trimmed();
    // A document number may hold characters no file name can.
    for (const QChar bad : QStringView(u"/\\:*?\"<>|"))
        base.replace(bad, u'-');
    return base + QStringLiteral(".pdf");
}

QStringList ReportLayout::pageText(int page) const
{
    std::vector<const LayoutItem*> texts;
    // at() throws std::out_of_range for a page that does not exist.
    for (const LayoutItem& item : pages.at(page).items) {
        if (item.kind == LayoutItem::Kind::Text && !item.text.isEmpty()) {
            texts.push_back(&item);
        }
    }
    std::stable_sort(texts.begin(), texts.end(), [](const LayoutItem* a, const LayoutItem* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5) {
            return a->rect.top() < b->rect.top();
        }
        return a->rect.left() < b->rect.left();
    });
    QStringList lines;
    double lineTop = -1;
    for (const LayoutItem* item : texts) {
        // Measured from the line's first item: tops of 20.0 and 20.4 share a line, 20.6 starts a
        // new one.
        if (lines.isEmpty() || std::abs(item->rect.top() - lineTop) > 0.5) {
            lines << item->text;
            lineTop = item->rect.top();
        } else {
            lines.last() += ' ' + item->text;
        }
    }
    return lines;
}

}  // namespace orvane::reports
