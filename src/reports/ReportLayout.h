#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane::reports {

// The run-time result of laying a report out: pages of positioned items,
// ready to paint. Positions are millimetres from the sheet's top-left corner.

struct LayoutItem {
    enum class Kind { Text, Line, Rectangle, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    ReportFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wordWrap = false;
    Borders borders;
    double lineWidth = 0.2;
    QByteArray image;
    QString sourceName;  // the element it came from (tests and the designer)
};

struct LayoutPage {
    std::vector<LayoutItem> items;
};

struct ReportLayout {
    QString name;
    QString title;           // the template's title(): what the preview window is called
    QString documentNumber;  // ds_doc_no of the first row, when the report prints one document

    // The name a saved copy is offered under: the document's number, else
    // the report's name, with ".pdf".
    QString fileName() const;
    PageSetup page;
    std::vector<LayoutPage> pages;

    // Every text item of a page, top to bottom then left to right, joined by
    // line: what a reader of the page sees.
    QStringList pageText(int page) const;
};

}  // namespace orvane::reports
