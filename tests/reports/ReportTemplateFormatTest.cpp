/*
 * Checks that report templates survive being written as XML and read back, and that faulty XML is
 * reported with its position. One large template with many settings covers the round trip, and a
 * short literal covers the defaults. The error cases form a table of input, expected line and
 * message, run by a parameterised test; a separate test covers several problems in one input.
 * Reading reports problems by throwing ReportFormatError, which holds them as a list.
 */
#include "reports/ReportTemplateFormat.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace orvane::reports;

namespace {

// Builds a template whose values mostly differ from plain settings, because a value that was lost
// on writing would go unnoticed if reading filled in the same one. A property added to the format
// should be set here too, or the round trip does not cover it.
ReportTemplate everyKindOfThing()
{
    // The grouped variant is needed because groups[0] is changed at the end.
    ReportTemplate t = test::issueList(true);
    t.page.setPaper(QStringLiteral("A5"));
    t.page.orientation = PageOrientation::Landscape;
    t.page.marginLeft = 12.5;
    // Line breaks, "<" and "&" have to be escaped in XML and must come back unchanged.
    t.code = QStringLiteral("procedure Detail1BeforePrint;\nbegin\n  Label1.Caption := 'x < y & z';\nend;");
    ReportBand title = test::band(BandKind::Title, 30, {});
    ReportElement e = test::element(ElementKind::Expression, 10, 50, 12);
    e.expression = QStringLiteral("FormatThaiDate('d mmmm yyyy', DBPipeline.doc_date)");
    e.font = {QStringLiteral("Garuda"), 16.5, true, true, true};
    e.align = HAlign::Center;
    e.valign = VAlign::Top;
    e.wordWrap = true;
    // One flag differs from the others, so that borders written to the wrong side can show up.
    e.borders = {true, false, true, true, 0.3};
    e.beforePrint = QStringLiteral("TitleBeforePrint");
    e.onCalculate = QStringLiteral("TitleCalc");
    title.elements.push_back(e);
    ReportElement line = test::element(ElementKind::Line, 0, 180, 0);
    line.lineWidth = 0.5;
    title.elements.push_back(line);
    title.elements.push_back(test::element(ElementKind::Rectangle, 0, 180, 25));
    ReportElement image = test::element(ElementKind::Image, 0, 20, 20);
    // The length is given because the data contains zero bytes; without it the array would end at
    // the first one, after 8 bytes. The 17 bytes include the zero that ends the literal.
    image.image = QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 17);
    title.elements.push_back(image);
    ReportElement count = test::element(ElementKind::Count, 0, 20);
    count.resetOn = QStringLiteral("Page");
    count.pipeline = QStringLiteral("DBPipeLineLink3");
    title.elements.push_back(count);
    title.beforePrint = QStringLiteral("TitleBand");
    // The band is copied in here, so it has to be complete by now.
    t.bands.insert(t.bands.begin(), title);
    ReportBand extra = test::band(BandKind::Detail, 6, {test::field(QStringLiteral("name"), 0, 60)});
    extra.pipeline = QStringLiteral("DBPipeLineLink1");
    t.bands.push_back(extra);
    t.groups[0].newPage = true;
    return t;
}

TEST(ReportTemplateFormat, writtenTemplateReadsBackEqual)
{
    const ReportTemplate original = everyKindOfThing();
    const QByteArray text = ReportTemplateFormat::write(original);
    EXPECT_TRUE(text.contains("<report version=\"1\""));
    EXPECT_EQ(ReportTemplateFormat::read(text), original);
    // Writing what was read must give the same bytes, so saving an unchanged template leaves the
    // text as it was.
    EXPECT_EQ(ReportTemplateFormat::write(ReportTemplateFormat::read(text)), text);
}

TEST(ReportTemplateFormat, defaultsAreLeftOutAndFilledInOnReading)
{
    const QByteArray text = R"(<report version="1"><page paper="A4"/>
<band kind="detail" height="7"><field x="0" y="0" width="30" height="7" field="icode"/></band></report>)";
    const ReportTemplate t = ReportTemplateFormat::read(text);
    // The page names only its paper, so equality with a default PageSetup shows that A4 is the
    // default and that the other settings were filled in.
    EXPECT_EQ(t.page, PageSetup());
    ASSERT_EQ(t.bands.size(), 1u);
    const ReportElement& e = t.bands[0].elements.at(0);
    EXPECT_EQ(e.font, ReportFont());
    EXPECT_EQ(e.align, HAlign::Left);
    EXPECT_EQ(e.valign, VAlign::Middle);
}

// One faulty input and what its first problem must say. The line counts from 1, the message need
// only be part of the reported one, and the first member just names the case when reading
// unexpectedly succeeds.
struct BadTemplate {
    const char* what;
    QByteArray text;
    qint64 line;
    const char* message;
};

class ReportTemplateFormatErrors : public testing::TestWithParam<BadTemplate> {};

TEST_P(ReportTemplateFormatErrors, problemIsReportedWithItsLineAndColumn)
{
    const BadTemplate& bad = GetParam();
    try {
        ReportTemplateFormat::read(bad.text);
        // FAIL() records the failure and returns; it does not throw, so the handler below cannot
        // hide it.
        FAIL() << "read " << bad.what;
    } catch (const ReportFormatError& e) {
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(e.problems().empty());
        const FormatProblem& p = e.problems().front();
        EXPECT_EQ(p.line, bad.line) << p.text().toStdString();
        EXPECT_GT(p.column, 0);
        EXPECT_TRUE(p.message.contains(QString::fromUtf8(bad.message))) << p.text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTemplateFormatErrors,
    testing::Values(
        BadTemplate{"not XML", "<report version=\"1\">\n<band", 2, ""},
        BadTemplate{"another version", "<report version=\"2\"/>", 1, "unsupported template version \"2\""},
        BadTemplate{"bad number", "<report version=\"1\">\n<band kind=\"detail\" height=\"ten\"/></report>",
                    2, "\"height\" must be a number, not \"ten\""},
        BadTemplate{"unknown element",
                    "<report version=\"1\">\n\n<band kind=\"detail\" height=\"5\"><label/></band></report>",
                    3, "unknown element <label>"},
        BadTemplate{"unknown attribute",
                    "<report version=\"1\">\n<page paper=\"A4\" colour=\"red\"/></report>", 2,
                    "unknown attribute \"colour\" on <page>"},
        BadTemplate{"unknown pipeline",
                    "<report version=\"1\">\n<band kind=\"detail\" height=\"5\" "
                    "pipeline=\"DBPipeLineLink11\"/></report>",
                    2, "unknown pipeline \"DBPipeLineLink11\""}));

TEST(ReportTemplateFormat, everyProblemIsReportedNotOnlyTheFirst)
{
    const QByteArray text =
        "<report version=\"1\">\n<band kind=\"middle\" height=\"x\">\n"
        "<text x=\"1\" y=\"a\" width=\"2\" height=\"3\"/></band></report>";
    try {
        ReportTemplateFormat::read(text);
        FAIL();
    } catch (const ReportFormatError& e) {
        ASSERT_EQ(e.problems().size(), 3u);
        EXPECT_EQ(e.problems()[0].line, 2);
        EXPECT_EQ(e.problems()[2].line, 3);
        // The exception's own text must reach the later problems too, not just the first.
        EXPECT_NE(std::string(e.what()).find("line 3, column"), std::string::npos);
    }
}

}  // namespace
