#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace orvane::reports {

// The design-time model of a report: what the designer edits and the template
// format stores. Lengths are millimetres, font sizes points. The layout engine
// reads it and produces run-time objects of its own (ReportLayout); nothing
// here changes while a report is printed.

enum class PageOrientation { Portrait, Landscape };

struct PageSetup {
    QString paper = QStringLiteral("A4");  // A4, A5, Letter or Custom
    double width = 210;                    // of the sheet as held in portrait
    double height = 297;
    PageOrientation orientation = PageOrientation::Portrait;
    double marginLeft = 15;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    // The sheet as printed (width and height swapped in landscape).
    double pageWidth() const { return orientation == PageOrientation::Portrait ? width : height; }
    double pageHeight() const { return orientation == PageOrientation::Portrait ? height : width; }
    // Sets width and height of a named paper; false when the name is unknown.
    bool setPaper(const QString& name);

    bool operator==(const PageSetup&) const = default;
};

struct ReportFont {
    QString family = QStringLiteral("Laksaman");
    double size = 14;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Borders {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2;

    bool any() const { return left || top || right || bottom; }
    bool operator==(const Borders&) const = default;
};

enum class ElementKind {
    Text,        // fixed text
    Field,       // a field of a pipeline's current row, shown with `format`
    Expression,  // `expression` evaluated (ReportExpression), shown with `format`
    Line,        // from the top-left to the bottom-right corner; horizontal when height is 0
    Rectangle,
    Image,       // `image`: PNG or JPEG bytes
    PageNumber,  // `text` with {page} and {pages}, e.g. "หน้า {page}/{pages}"
    Sum,         // running sum of `field` over the detail rows since the last reset
    Count,       // running count of detail rows since the last reset
};

struct ReportElement {
    ElementKind kind = ElementKind::Text;
    QString name;  // unique within the template when set; sums are read by name in expressions
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString text;
    QString pipeline;  // empty: the band's pipeline, else "DBPipeline"
    QString field;
    QString expression;
    QString format;   // ",0.00;-,0.00", ",0", "dd/mm/yyyy" (Buddhist-era year), ...
    QString resetOn;  // Sum and Count: "" for the whole report, a group's name, or "Page"
    ReportFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wordWrap = false;  // wrapped text grows the element and its band
    Borders borders;
    double lineWidth = 0.2;  // Line and Rectangle
    QByteArray image;
    QString beforePrint;  // event handler procedure in the template's code
    QString onCalculate;  // Expression: the handler gives the value instead

    bool operator==(const ReportElement&) const = default;
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct ReportBand {
    BandKind kind = BandKind::Detail;
    QString name;
    double height = 10;
    QString group;     // GroupHeader / GroupFooter: the group's name
    QString pipeline;  // Detail: the pipeline it runs over ("DBPipeline" when empty)
    QString beforePrint;
    std::vector<ReportElement> elements;

    bool operator==(const ReportBand&) const = default;
};

// A group breaks the main detail whenever `field` changes value.
struct ReportGroup {
    QString name;
    QString field;
    bool newPage = false;  // each group starts on a new page

    bool operator==(const ReportGroup&) const = default;
};

struct ReportTemplate {
    static constexpr int kFormatVersion = 1;

    QString name;
    PageSetup page;
    std::vector<ReportGroup> groups;  // outermost first
    std::vector<ReportBand> bands;    // in printing order within each kind
    QString code;                     // event handlers, in the script language

    const ReportBand* band(BandKind kind, const QString& group = {}) const;
    // What a reader takes for the report's title: the first fixed text of
    // its title band, else of its page header; "" when neither has one.
    QString title() const;
    const ReportGroup* findGroup(const QString& name) const;

    bool operator==(const ReportTemplate&) const = default;
};

// The fixed pipeline names that templates refer to.
QString mainPipelineName();            // "DBPipeline"
QString linkPipelineName(int number);  // 1..10: "DBPipeLineLink1".."DBPipeLineLink10"
bool isPipelineName(const QString& name);

}  // namespace orvane::reports
