/*
 * Builds record sets and report templates in code for the report tests. Small helpers make an
 * element or a band with the usual defaults, and issueList puts them together into a complete
 * report, with or without department groups. Its fields name the columns that issueLines defines,
 * so a column renamed in one has to be renamed in the other.
 */
#pragma once

#include "core/data/RecordSet.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <QVariant>

#include <vector>

namespace orvane::reports::test {

// Stock issue lines: a department, an item, a quantity and an amount.
inline RecordSet issueLines(const std::vector<std::vector<QVariant>>& rows)
{
    // Rows must give their values in this column order: department, item, qty, amount, doc_date.
    RecordSet set({
        {QStringLiteral("department"), FieldType::String, 100},
        {QStringLiteral("item"), FieldType::String, 200},
        {QStringLiteral("qty"), FieldType::Int32},
        {QStringLiteral("amount"), FieldType::Double},
        {QStringLiteral("doc_date"), FieldType::Date},
    });
    for (const auto& row : rows) {
        set.appendRow(row, false);
    }
    return set;
}

// Elements sit at the top of their band, y = 0, and are 8 high unless the caller says otherwise.
// The helpers below start from this one and add what their kind needs.
inline ReportElement element(ElementKind kind, double x, double w, double h = 8)
{
    ReportElement e;
    e.kind = kind;
    e.x = x;
    e.y = 0;
    e.width = w;
    e.height = h;
    return e;
}

inline ReportElement text(const QString& t, double x, double w)
{
    ReportElement e = element(ElementKind::Text, x, w);
    e.text = t;
    return e;
}

inline ReportElement field(const QString& name, double x, double w, const QString& format = {})
{
    ReportElement e = element(ElementKind::Field, x, w);
    e.field = name;
    e.format = format;
    return e;
}

// group stays empty for bands that belong to no group; group headers and footers pass the name
// under which the group is listed in the template.
inline ReportBand band(BandKind kind, double height, std::vector<ReportElement> elements,
                       const QString& group = {})
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.group = group;
    b.elements = std::move(elements);
    return b;
}

// A one-column list with a page header, a page number in the footer, a
// group per department with its total, and a report total in the summary.
inline ReportTemplate issueList(bool grouped)
{
    ReportTemplate t;
    t.name = QStringLiteral("issue-list");
    ReportElement pageNo = element(ElementKind::PageNumber, 150, 40);
    pageNo.align = HAlign::Right;
    // Has the same x and width as the amount field of the detail band, so the sums stand under the
    // column they add up. The same holds for total below.
    ReportElement groupSum = element(ElementKind::Sum, 140, 40);
    groupSum.field = QStringLiteral("amount");
    groupSum.format = QStringLiteral(",0.00;-,0.00");
    // Must equal the name of the group added further down, which is what ties the sum to one
    // department. It is put into a band just for the grouped list.
    groupSum.resetOn = QStringLiteral("byDepartment");
    ReportElement total = element(ElementKind::Sum, 140, 40);
    // The expression below refers to the report total by this name, so the two have to change
    // together.
    total.name = QStringLiteral("TotalAmount");
    total.field = QStringLiteral("amount");
    total.format = QStringLiteral(",0.00;-,0.00");
    ReportElement words = element(ElementKind::Expression, 0, 180);
    // Starts at 8, below the total, and so fills the lower half of the summary band, which is 16
    // high.
    words.y = 8;
    words.expression = QStringLiteral("'(' + ThaiMoney(TotalAmount) + ')'");
    t.bands.push_back(band(BandKind::PageHeader, 10, {text(QStringLiteral("ใบเบิกจ่ายยา"), 0, 100)}));
    if (grouped) {
        t.groups.push_back({QStringLiteral("byDepartment"), QStringLiteral("department")});
        t.bands.push_back(band(BandKind::GroupHeader, 8, {field(QStringLiteral("department"), 0, 100)},
                               QStringLiteral("byDepartment")));
    }
    t.bands.push_back(
        band(BandKind::Detail, 8,
             {field(QStringLiteral("item"), 0, 100), field(QStringLiteral("qty"), 100, 20, ",0"),
              field(QStringLiteral("amount"), 140, 40, ",0.00;-,0.00")}));
    if (grouped) {
        t.bands.push_back(band(BandKind::GroupFooter, 8,
                               {text(QStringLiteral("รวมหน่วยงาน"), 0, 100), groupSum},
                               QStringLiteral("byDepartment")));
    }
    t.bands.push_back(band(BandKind::Summary, 16, {text(QStringLiteral("รวมทั้งสิ้น"), 0, 100), total, words}));
    t.bands.push_back(band(BandKind::PageFooter, 10, {pageNo}));
    return t;
}

}  // namespace orvane::reports::test
