/*
 * Turns a report template into indented XML and back. Writer walks the model and leaves out many
 * values that equal their defaults; Reader walks the elements with a pull parser and fills in
 * defaults for what is absent, so the two must change together. Both translate enums through the
 * same name tables. Reader collects problems in a list instead of stopping at the first bad name
 * or number, and throws them together at the end, so a caller gets either a template or the list
 * of problems.
 */
#include "reports/ReportTemplateFormat.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>
#include <span>

namespace orvane::reports {

namespace {

// A table row that pairs an enum value with its spelling in the XML. The tables serve both
// directions, so a changed spelling makes templates already stored unreadable, and a new enum
// value needs a row.
template <typename E>
struct NameOf {
    E value;
    const char* name;
};

constexpr NameOf<BandKind> kBandNames[] = {
    {BandKind::Title, "title"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::GroupHeader, "groupHeader"},
    {BandKind::Detail, "detail"},
    {BandKind::GroupFooter, "groupFooter"},
    {BandKind::Summary, "summary"},
    {BandKind::PageFooter, "pageFooter"},
};
constexpr NameOf<ElementKind> kElementNames[] = {
    {ElementKind::Text, "text"},
    {ElementKind::Field, "field"},
    {ElementKind::Expression, "expression"},
    {ElementKind::Line, "line"},
    {ElementKind::Rectangle, "rect"},
    {ElementKind::Image, "image"},
    {ElementKind::PageNumber, "pageNumber"},
    {ElementKind::Sum, "sum"},
    {ElementKind::Count, "count"},
};
constexpr NameOf<HAlign> kAlignNames[] = {
    {HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}};
constexpr NameOf<VAlign> kVAlignNames[] = {
    {VAlign::Top, "top"}, {VAlign::Middle, "middle"}, {VAlign::Bottom, "bottom"}};
constexpr NameOf<PageOrientation> kOrientationNames[] = {{PageOrientation::Portrait, "portrait"},
                                                         {PageOrientation::Landscape, "landscape"}};

// Gives an empty string for a value without a row; for a band that would write an empty kind,
// which the reader reports as unknown. Callers name E themselves because it cannot be deduced when
// a plain array is converted to a span.
template <typename E>
QString nameOf(std::span<const NameOf<E>> table, E value)
{
    for (const auto& row : table) {
        if (row.value == value) {
            return QLatin1String(row.name);
        }
    }
    return {};
}

template <typename E>
std::optional<E> valueOf(std::span<const NameOf<E>> table, QStringView name)
{
    for (const auto& row : table) {
        if (name == QLatin1String(row.name)) {
            return row.value;
        }
    }
    return std::nullopt;
}

// Ten significant digits, no trailing zeros and a decimal point whatever the locale: 215.9 gives
// "215.9" and 14.0 gives "14".
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// ---------------------------------------------------------------- writing

class Writer {
public:
    explicit Writer(QByteArray* out) : xml_(out) { xml_.setAutoFormatting(true); }

    void write(const ReportTemplate& r)
    {
        xml_.writeStartDocument();
        xml_.writeStartElement("report");
        xml_.writeAttribute("version", QString::number(ReportTemplate::kFormatVersion));
        text("name", r.name, {});
        writePage(r.page);
        for (const ReportGroup& g : r.groups) {
            xml_.writeStartElement("group");
            xml_.writeAttribute("name", g.name);
            xml_.writeAttribute("field", g.field);
            flag("newPage", g.newPage);
            xml_.writeEndElement();
        }
        for (const ReportBand& b : r.bands) {
            writeBand(b);
        }
        // Code goes into a CDATA section so that its angle brackets and ampersands stay readable;
        // Qt splits the section where the code contains the end mark of one. Without code the
        // element is left out, which reads back as an empty string.
        if (!r.code.isEmpty()) {
            xml_.writeStartElement("code");
            xml_.writeCDATA(r.code);
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    // An attribute equal to def is not written, so def must be what the reader assumes for a
    // missing attribute, or the value changes on the way back. Null and empty QStrings compare
    // equal, so {} covers both.
    void text(const char* key, const QString& v, const QString& def)
    {
        if (v != def) {
            xml_.writeAttribute(QLatin1String(key), v);
        }
    }
    void num(const char* key, double v, double def)
    {
        if (v != def) {
            xml_.writeAttribute(QLatin1String(key), number(v));
        }
    }
    // False is left out because the reader's boolAttr calls all pass false as their default.
    void flag(const char* key, bool v)
    {
        if (v) {
            xml_.writeAttribute(QLatin1String(key), QStringLiteral("true"));
        }
    }

    void writePage(const PageSetup& p)
    {
        const PageSetup def;
        xml_.writeStartElement("page");
        xml_.writeAttribute("paper", p.paper);
        // The size is written when the paper is not in the table or differs from it. "A5" at 148
        // by 210 needs just its name, since readPage takes the size from setPaper; "A5" at 150 by
        // 210 is written with both lengths, which then override the table.
        PageSetup named;
        if (!named.setPaper(p.paper) || named.width != p.width || named.height != p.height) {
            xml_.writeAttribute("width", number(p.width));
            xml_.writeAttribute("height", number(p.height));
        }
        // The literal stands for the model's default orientation, as "left" and "middle" do for
        // the alignments in writeElement; they must follow if those defaults change.
        text("orientation", nameOf<PageOrientation>(kOrientationNames, p.orientation), "portrait");
        num("marginLeft", p.marginLeft, def.marginLeft);
        num("marginTop", p.marginTop, def.marginTop);
        num("marginRight", p.marginRight, def.marginRight);
        num("marginBottom", p.marginBottom, def.marginBottom);
        xml_.writeEndElement();
    }

    void writeBand(const ReportBand& b)
    {
        xml_.writeStartElement("band");
        xml_.writeAttribute("kind", nameOf<BandKind>(kBandNames, b.kind));
        text("name", b.name, {});
        xml_.writeAttribute("height", number(b.height));
        text("group", b.group, {});
        text("pipeline", b.pipeline, {});
        text("beforePrint", b.beforePrint, {});
        for (const ReportElement& e : b.elements) {
            writeElement(e);
        }
        xml_.writeEndElement();
    }

    void writeElement(const ReportElement& e)
    {
        const ReportElement def;
        xml_.writeStartElement(nameOf<ElementKind>(kElementNames, e.kind));
        text("name", e.name, {});
        xml_.writeAttribute("x", number(e.x));
        xml_.writeAttribute("y", number(e.y));
        xml_.writeAttribute("width", number(e.width));
        xml_.writeAttribute("height", number(e.height));
        text("pipeline", e.pipeline, {});
        text("field", e.field, {});
        text("format", e.format, {});
        text("resetOn", e.resetOn, {});
        text("font", e.font.family, def.font.family);
        num("size", e.font.size, def.font.size);
        flag("bold", e.font.bold);
        flag("italic", e.font.italic);
        flag("underline", e.font.underline);
        text("align", nameOf<HAlign>(kAlignNames, e.align), "left");
        text("valign", nameOf<VAlign>(kVAlignNames, e.valign), "middle");
        flag("wrap", e.wordWrap);
        // Borders become one letter per side in a fixed order: left and right give "lr", and no
        // border leaves the attribute out.
        QString sides;
        sides += e.borders.left ? "l" : "";
        sides += e.borders.top ? "t" : "";
        sides += e.borders.right ? "r" : "";
        sides += e.borders.bottom ? "b" : "";
        text("border", sides, {});
        num("borderWidth", e.borders.width, def.borders.width);
        num("lineWidth", e.lineWidth, def.lineWidth);
        text("beforePrint", e.beforePrint, {});
        text("onCalculate", e.onCalculate, {});
        // The element's content has one meaning per kind: base64 for an image, the formula for an
        // expression, otherwise the text. readElement makes the same choice by kind. Base64 is
        // plain ASCII, so fromLatin1 loses nothing.
        if (e.kind == ElementKind::Image) {
            xml_.writeCharacters(QString::fromLatin1(e.image.toBase64()));
        } else if (e.kind == ElementKind::Expression) {
            xml_.writeCharacters(e.expression);
        } else if (!e.text.isEmpty()) {
            xml_.writeCharacters(e.text);
        }
        xml_.writeEndElement();
    }

    QXmlStreamWriter xml_;
};

// ---------------------------------------------------------------- reading

class Reader {
public:
    explicit Reader(const QByteArray& text) : xml_(text) {}

    ReportTemplate read()
    {
        ReportTemplate r;
        if (!xml_.readNextStartElement()) {
            problem(QStringLiteral("no <report> element"));
        } else if (xml_.name() != QLatin1String("report")) {
            problem(QStringLiteral("the root element must be <report>, not <%1>").arg(xml_.name()));
        } else {
            readReport(r);
        }
        // Broken XML is noted by the stream reader itself and ends the loops, since
        // readNextStartElement then returns false; it is added here after the problems found
        // before it. An empty text thus yields two problems, the missing root element and the
        // parser's own.
        if (xml_.hasError() && xml_.error() != QXmlStreamReader::CustomError) {
            problem(xml_.errorString());
        }
        if (!problems_.empty()) {
            throw ReportFormatError(problems_);
        }
        return r;
    }

private:
    // The position is where the parser stands now, so this should be called while it is still on
    // the offending start tag; later it would point further on.
    void problem(const QString& message)
    {
        problems_.push_back({xml_.lineNumber(), xml_.columnNumber(), message});
    }

    void readReport(ReportTemplate& r)
    {
        // Checked before anything else, and another version ends the reading here, because the
        // names and rules below hold for this version and would report misleading problems for
        // another.
        const QString version = xml_.attributes().value("version").toString();
        if (version != QString::number(ReportTemplate::kFormatVersion)) {
            problem(QStringLiteral("unsupported template version \"%1\" (this program reads version %2)")
                        .arg(version)
                        .arg(ReportTemplate::kFormatVersion));
            return;
        }
        checkAttributes({"version", "name"});
        r.name = xml_.attributes().value("name").toString();
        while (xml_.readNextStartElement()) {
            const auto tag = xml_.name();
            if (tag == QLatin1String("page")) {
                readPage(r.page);
            } else if (tag == QLatin1String("group")) {
                checkAttributes({"name", "field", "newPage"});
                ReportGroup g;
                g.name = attr("name");
                g.field = attr("field");
                g.newPage = boolAttr("newPage", false);
                if (g.name.isEmpty() || g.field.isEmpty()) {
                    problem(QStringLiteral("a group needs a name and a field"));
                }
                r.groups.push_back(g);
                // Moves to the end of the group. Otherwise the loop's next readNextStartElement
                // would meet that end tag, return false and stop before the elements that follow.
                xml_.skipCurrentElement();
            } else if (tag == QLatin1String("band")) {
                r.bands.push_back(readBand());
            } else if (tag == QLatin1String("code")) {
                r.code = xml_.readElementText();
            } else {
                // The message is built before the skip because tag refers to the parser's current
                // element. Skipping drops the element with its children, and reading goes on with
                // the next sibling.
                problem(QStringLiteral("unknown element <%1>").arg(tag));
                xml_.skipCurrentElement();
            }
        }
        for (const ReportBand& b : r.bands) {
            if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) &&
                !r.findGroup(b.group)) {
                problems_.push_back(
                    {0, 0,
                     QStringLiteral("band \"%1\" names the unknown group \"%2\"").arg(b.name, b.group)});
            }
        }
    }

    void readPage(PageSetup& p)
    {
        checkAttributes({"paper", "width", "height", "orientation", "marginLeft", "marginTop", "marginRight",
                         "marginBottom"});
        // The paper goes first because setPaper sets width and height, which then serve as
        // defaults for the two attributes. An unknown name such as "Custom" is kept as it is, and
        // without lengths the sheet keeps the model's 210 by 297.
        const QString paper = attr("paper");
        if (!paper.isEmpty() && !p.setPaper(paper)) {
            p.paper = paper;
        }
        p.width = numAttr("width", p.width);
        p.height = numAttr("height", p.height);
        p.orientation = enumAttr<PageOrientation>("orientation", kOrientationNames, p.orientation);
        p.marginLeft = numAttr("marginLeft", p.marginLeft);
        p.marginTop = numAttr("marginTop", p.marginTop);
        p.marginRight = numAttr("marginRight", p.marginRight);
        p.marginBottom = numAttr("marginBottom", p.marginBottom);
        xml_.skipCurrentElement();
    }

    // Expects the parser on the band's start tag and leaves it on the end tag, as readReport's
    // loop needs. The band's attributes are read first, because they are out of reach once the
    // parser moves to a child.
    ReportBand readBand()
    {
        checkAttributes({"kind", "name", "height", "group", "pipeline", "beforePrint"});
        ReportBand b;
        const auto kind = valueOf<BandKind>(kBandNames, xml_.attributes().value("kind"));
        // A bad kind leaves the band at Detail, so that its elements are still read and their
        // problems reported too.
        if (!kind) {
            problem(QStringLiteral("unknown band kind \"%1\"").arg(attr("kind")));
        } else {
            b.kind = *kind;
        }
        b.name = attr("name");
        b.height = numAttr("height", b.height);
        b.group = attr("group");
        b.pipeline = attr("pipeline");
        b.beforePrint = attr("beforePrint");
        if (!b.pipeline.isEmpty() && !isPipelineName(b.pipeline)) {
            problem(QStringLiteral("unknown pipeline \"%1\"").arg(b.pipeline));
        }
        while (xml_.readNextStartElement()) {
            const auto elementKind = valueOf<ElementKind>(kElementNames, xml_.name());
            if (!elementKind) {
                problem(QStringLiteral("unknown element <%1>").arg(xml_.name()));
                xml_.skipCurrentElement();
                continue;
            }
            b.elements.push_back(readElement(*elementKind));
        }
        return b;
    }

    ReportElement readElement(ElementKind kind)
    {
        checkAttributes({"name",        "x",         "y",           "width",      "height", "pipeline",
                         "field",       "format",    "resetOn",     "font",       "size",   "bold",
                         "italic",      "underline", "align",       "valign",     "wrap",   "border",
                         "borderWidth", "lineWidth", "beforePrint", "onCalculate"});
        ReportElement e;
        e.kind = kind;
        e.name = attr("name");
        e.x = numAttr("x", 0);
        e.y = numAttr("y", 0);
        e.width = numAttr("width", 0);
        e.height = numAttr("height", 0);
        e.pipeline = attr("pipeline");
        e.field = attr("field");
        e.format = attr("format");
        e.resetOn = attr("resetOn");
        // Tests for presence because attr gives an empty string both for a missing and for an
        // empty attribute: a missing one keeps the default family, an empty one sets an empty
        // family.
        if (xml_.attributes().hasAttribute("font")) {
            e.font.family = attr("font");
        }
        e.font.size = numAttr("size", e.font.size);
        e.font.bold = boolAttr("bold", false);
        e.font.italic = boolAttr("italic", false);
        e.font.underline = boolAttr("underline", false);
        e.align = enumAttr<HAlign>("align", kAlignNames, e.align);
        e.valign = enumAttr<VAlign>("valign", kVAlignNames, e.valign);
        e.wordWrap = boolAttr("wrap", false);
        const QString sides = attr("border");
        // Letters may come in any order or repeat. A problem is added for each wrong letter, so
        // "lxy" sets the left side and reports twice.
        for (QChar c : sides) {
            switch (c.unicode()) {
                case 'l':
                    e.borders.left = true;
                    break;
                case 't':
                    e.borders.top = true;
                    break;
                case 'r':
                    e.borders.right = true;
                    break;
                case 'b':
                    e.borders.bottom = true;
                    break;
                default:
                    problem(
                        QStringLiteral("border sides are written with l, t, r and b, not \"%1\"").arg(sides));
            }
        }
        e.borders.width = numAttr("borderWidth", e.borders.width);
        e.lineWidth = numAttr("lineWidth", e.lineWidth);
        e.beforePrint = attr("beforePrint");
        e.onCalculate = attr("onCalculate");
        if (!e.pipeline.isEmpty() && !isPipelineName(e.pipeline)) {
            problem(QStringLiteral("unknown pipeline \"%1\"").arg(e.pipeline));
        }
        if ((kind == ElementKind::Field || kind == ElementKind::Sum) && e.field.isEmpty()) {
            problem(QStringLiteral("a <%1> needs a field").arg(xml_.name()));
        }
        // Saved because readElementText moves the parser to the end tag, while a missing
        // expression should be reported at the start of its element. A child element inside the
        // text is an error for the parser and ends the reading, unlike the problems collected
        // above.
        const qint64 line = xml_.lineNumber();
        const qint64 column = xml_.columnNumber();
        const QString content = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (kind == ElementKind::Image) {
            e.image = QByteArray::fromBase64(content.trimmed().toLatin1());
        } else if (kind == ElementKind::Expression) {
            e.expression = content;
            if (content.trimmed().isEmpty()) {
                problems_.push_back(
                    {line, column, QStringLiteral("an <expression> needs its expression text")});
            }
        } else {
            e.text = content;
        }
        return e;
    }

    // Attributes outside the list are reported, so a misspelt name is not silently read as a
    // default. An attribute added to Writer must join the matching list too, or templates written
    // with it cannot be read.
    void checkAttributes(std::initializer_list<const char*> known)
    {
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            bool found = false;
            for (const char* k : known) {
                found = found || a.name() == QLatin1String(k);
            }
            if (!found) {
                problem(QStringLiteral("unknown attribute \"%1\" on <%2>").arg(a.name(), xml_.name()));
            }
        }
    }

    QString attr(const char* key) const { return xml_.attributes().value(QLatin1String(key)).toString(); }

    // A missing attribute gives def without a problem; a text that is not a number gives def and a
    // problem. The decimal sign is a point in any locale, so "12,5" is rejected.
    double numAttr(const char* key, double def)
    {
        if (!xml_.attributes().hasAttribute(QLatin1String(key))) {
            return def;
        }
        bool ok = false;
        const double v = attr(key).toDouble(&ok);
        if (!ok) {
            problem(QStringLiteral("\"%1\" must be a number, not \"%2\"").arg(key, attr(key)));
            return def;
        }
        return v;
    }

    // Accepts exactly "true" and "false"; another text, "1" included, is reported and read as
    // false whatever def is.
    bool boolAttr(const char* key, bool def)
    {
        if (!xml_.attributes().hasAttribute(QLatin1String(key))) {
            return def;
        }
        const QString v = attr(key);
        if (v == QLatin1String("true")) {
            return true;
        }
        if (v != QLatin1String("false")) {
            problem(QStringLiteral("\"%1\" must be true or false, not \"%2\"").arg(key, v));
        }
        return false;
    }

    template <typename E>
    E enumAttr(const char* key, std::span<const NameOf<E>> table, E def)
    {
        if (!xml_.attributes().hasAttribute(QLatin1String(key))) {
            return def;
        }
        const auto v = valueOf<E>(table, xml_.attributes().value(QLatin1String(key)));
        if (!v) {
            problem(QStringLiteral("unknown %1 \"%2\"").arg(key, attr(key)));
            return def;
        }
        return *v;
    }

    QXmlStreamReader xml_;
    std::vector<FormatProblem> problems_;
};

QString joined(const std::vector<FormatProblem>& problems)
{
    QStringList lines;
    for (const FormatProblem& p : problems) {
        lines << p.text();
    }
    return lines.join('\n');
}

}  // namespace

QString FormatProblem::text() const
{
    if (line == 0) {
        return message;
    }
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}

// The base class is initialised first, so joined reads the list before it is moved into problems_.
ReportFormatError::ReportFormatError(std::vector<FormatProblem> problems)
    : std::runtime_error(joined(problems).toStdString()), problems_(std::move(problems))
{}

ReportTemplate ReportTemplateFormat::read(const QByteArray& text)
{
    return Reader(text).read();
}

QByteArray ReportTemplateFormat::write(const ReportTemplate& report)
{
    QByteArray out;
    Writer(&out).write(report);
    return out;
}

}  // namespace orvane::reports
