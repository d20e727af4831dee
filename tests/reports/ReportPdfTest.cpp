/*
 * Checks the PDF files that ReportPdfWriter produces by reading them back with outside tools and
 * helpers rather than by comparing bytes. Word positions are measured against the same layout
 * painted by ReportRenderer through Qt's PDF engine, so the two ways of output have to agree.
 * Fonts and images are inspected with the command line programs pdffonts and pdfimages, which must
 * be installed for those tests to pass. The last test runs the whole path, from template and rows
 * through the layout engine to text extracted from the file. Files go to a temporary directory
 * that is removed when its test ends.
 */
#include "reports/ReportLayoutEngine.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportPipeline.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTextMetrics.h"

#include "GuiEnvironment.h"
#include "PdfText.h"
#include "ReportFixtures.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;
using namespace orvane::reports;
using test::comparable;
using test::pdfText;
using test::pdfWordBoxes;

namespace {

// Builds a text cell with a thin border on all sides. The rectangle is in millimetres from the
// page's top left corner, and the defaults give a single line, left aligned and centred
// vertically.
LayoutItem textItem(const QRectF& mm, const QString& text, HAlign align = HAlign::Left,
                    VAlign valign = VAlign::Middle, bool wordWrap = false)
{
    LayoutItem item;
    item.rect = mm;
    item.text = text;
    item.align = align;
    item.valign = valign;
    item.wordWrap = wordWrap;
    item.borders = Borders{true, true, true, true, 0.2};
    return item;
}

// A page of what reports print: every alignment, wrapped and overflowing
// text, several lines, spaces at the ends and a tab, other sizes, styles and
// families, Thai marks above and below, lines and a rectangle.
ReportLayout samplePage()
{
    ReportLayout layout;
    layout.name = QStringLiteral("ตัวอย่าง");
    layout.pages.resize(1);
    // The reference stays valid because the page list is not resized again.
    auto& items = layout.pages[0].items;
    // Running vertical position. The nine combinations of alignment take 11 mm each, so the loop
    // leaves it at 10 + 9 * 11 = 109.
    double y = 10;
    for (const HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        for (const VAlign valign : {VAlign::Top, VAlign::Middle, VAlign::Bottom}) {
            items.push_back(
                textItem(QRectF(15, y, 90, 10), QStringLiteral("ที่ สั่ง ปู่ ญี่ปุ่น ฐาน น้ำ ฝั่ง ผึ้ง"), align, valign));
            items.push_back(
                textItem(QRectF(110, y, 80, 10), QStringLiteral("Lot AB-123/45 1,234.50"), align, valign));
            y += 11;
        }
    }
    items.push_back(textItem(QRectF(15, y, 60, 30),
                             QStringLiteral("ยาพาราเซตามอล 500 มก. สำหรับบรรเทาอาการปวด ลดไข้ ใช้ครั้งละ 1-2 เม็ด"),
                             HAlign::Center, VAlign::Top, true));
    items.push_back(textItem(QRectF(80, y, 50, 30),
                             QStringLiteral("A long English text that wraps onto lines"), HAlign::Right,
                             VAlign::Bottom, true));
    // Too long for its 20 mm box and not wrapped, so the text has to run over the edge in the same
    // way in both outputs.
    items.push_back(textItem(QRectF(135, y, 20, 6), QStringLiteral("ข้อความยาวเกินกล่อง"), HAlign::Left));
    items.push_back(textItem(QRectF(160, y, 30, 20), QStringLiteral("บรรทัดหนึ่ง\nบรรทัดสอง"), HAlign::Center));
    // Spaces at the end of right aligned text, and on both sides of centred text below, show
    // whether they count towards the width that is aligned. Dropping them in one output would
    // shift the word.
    items.push_back(textItem(QRectF(15, y + 31, 60, 8), QStringLiteral("ขวา   "), HAlign::Right));
    items.push_back(textItem(QRectF(80, y + 31, 60, 8), QStringLiteral("  กลาง  "), HAlign::Center));
    items.push_back(
        textItem(QRectF(140, y + 31, 50, 4), QStringLiteral("a & b\tc"), HAlign::Left, VAlign::Top, true));
    y += 45;
    // Larger sizes, styles and another family are set on the item after it is built, since the
    // helper leaves the font at its defaults.
    LayoutItem styled = textItem(QRectF(15, y, 80, 10), QStringLiteral("ขีดเส้นใต้ underline ตัวเอียง"));
    styled.font.underline = true;
    styled.font.italic = true;
    styled.font.size = 16;
    items.push_back(styled);
    LayoutItem bold = textItem(QRectF(100, y, 90, 10), QStringLiteral("ตัวหนา Bold 18 ที่ปุ่ม"));
    bold.font.bold = true;
    bold.font.size = 18;
    items.push_back(bold);
    LayoutItem other = textItem(QRectF(15, y + 12, 90, 10), QStringLiteral("Garuda ฟอนต์อื่น ที่ปู่"));
    other.font.family = QStringLiteral("Garuda");
    items.push_back(other);
    LayoutItem line;
    line.kind = LayoutItem::Kind::Line;
    line.rect = QRectF(15, y + 25, 175, 0);
    items.push_back(line);
    LayoutItem rectangle;
    rectangle.kind = LayoutItem::Kind::Rectangle;
    rectangle.rect = QRectF(60, y + 27, 40, 20);
    rectangle.lineWidth = 1;
    items.push_back(rectangle);
    return layout;
}

// The page as a printer gets it: ReportRenderer on Qt's own PDF engine.
void paintPdf(const ReportLayout& layout, const QString& path)
{
    // The resolution set here and the one handed to the renderer must be the same, or the drawing
    // would be scaled against the page.
    QPdfWriter writer(path);
    writer.setResolution(int(ReportTextMetrics::kDotsPerInch));
    // ExactMatch keeps the layout's own dimensions instead of snapping to a standard paper of
    // nearly the same size.
    writer.setPageSize(QPageSize(QSizeF(layout.page.pageWidth(), layout.page.pageHeight()),
                                 QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // Without margins the painter's origin is the corner of the paper, which is where the layout
    // measures from.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after the writer, so it is destroyed first and finishes the document. The file is
    // complete once this function returns.
    QPainter painter(&writer);
    ReportRenderer::paintPage(painter, layout, 0, ReportTextMetrics::kDotsPerInch);
}

TEST(ReportPdf, placesEveryWordWhereThePainterDoes)
{
    const ReportLayout layout = samplePage();
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("written.pdf"));
    const QString painted = dir.filePath(QStringLiteral("painted.pdf"));
    ReportPdfWriter::write(layout, written);
    paintPdf(layout, painted);
    const std::vector<QRectF> words = pdfWordBoxes(written);
    const std::vector<QRectF> expected = pdfWordBoxes(painted);
    // Guards against a comparison of two empty lists, which would pass without checking a word.
    ASSERT_GT(expected.size(), 60u);
    // Words are paired by index below, so both files must yield the same number of them; a word
    // split or joined differently stops the test here.
    ASSERT_EQ(words.size(), expected.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Across, to a few hundredths of a point; the height of a word's box
        // comes from the font's ascent and descent, which the two files state
        // differently, so downwards its top is compared.
        EXPECT_NEAR(words[i].left(), expected[i].left(), 0.05) << i;
        EXPECT_NEAR(words[i].right(), expected[i].right(), 0.05) << i;
        EXPECT_NEAR(words[i].top(), expected[i].top(), 0.3) << i;
    }
}

TEST(ReportPdf, embedsEachFaceOnceAsASubsetThatGivesItsTextBack)
{
    ReportLayout layout = samplePage();
    layout.pages.push_back(layout.pages.front());  // the same faces again on a second page
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
    ReportPdfWriter::write(layout, path);
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {path});
    // This fails if the program cannot be started as well as if it takes longer than 30 seconds.
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Laksaman regular (at three sizes), italic and bold, and Garuda: four faces.
    ASSERT_EQ(lines.size(), 2 + 4) << lines.join(u'\n').toStdString();
    for (const QString& line : lines.mid(2)) {
        // The three "yes" columns of pdffonts say that the font is embedded, that it is a subset
        // and that it has a map to Unicode. The last is what lets text be copied and searched.
        EXPECT_TRUE(line.contains(
            QRegularExpression(QStringLiteral(R"(CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)"))))
            << line.toStdString();
    }
}

TEST(ReportPdf, anImageGoesInOnceWithItsTransparencyAndFillsItsBox)
{
    QImage logo(64, 32, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    // Only the left half is painted, the right half stays transparent. The painter is a temporary
    // that ends with this statement, so the image is finished before it is saved.
    QPainter(&logo).fillRect(0, 0, 32, 32, Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    LayoutItem image;
    image.kind = LayoutItem::Kind::Image;
    image.rect = QRectF(20, 20, 40.64, 20.32);  // 1.6 by 0.8 inches: 40 pixels an inch
    image.image = png;
    ReportLayout layout;
    // The same picture on two pages, to see whether its data is shared.
    layout.pages = {LayoutPage{{image}}, LayoutPage{{image}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.pdf"));
    ReportPdfWriter::write(layout, path);

    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines, then a picture and its transparency mask for each of the two pages.
    ASSERT_EQ(lines.size(), 2 + 4) << lines.join(u'\n').toStdString();
    QSet<QString> objects;
    for (int i = 2; i < lines.size(); ++i) {
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi
        const QStringList f = lines[i].simplified().split(u' ');
        EXPECT_EQ(f[0].toInt(), i < 4 ? 1 : 2);
        EXPECT_EQ(f[2], i % 2 == 0 ? QStringLiteral("image") : QStringLiteral("smask"));
        EXPECT_EQ(f[3] + 'x' + f[4], QStringLiteral("64x32"));
        // 64 pixels over 1.6 inches and 32 over 0.8 both give 40, so the picture fills its box
        // without distortion.
        EXPECT_EQ(f[12] + 'x' + f[13], QStringLiteral("40x40"));
        objects.insert(f[10]);
    }
    // All four entries carry one object number: the mask is listed under its picture's number, and
    // the second page refers to the object of the first.
    EXPECT_EQ(objects.size(), 1);
}

TEST(ReportPdf, aFileThatCannotBeWrittenIsAnError)
{
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be opened. An exception derived from
    // std::runtime_error is accepted too.
    EXPECT_THROW(ReportPdfWriter::write(samplePage(), dir.filePath(QStringLiteral("no/such/folder/x.pdf"))),
                 std::runtime_error);
}

TEST(ReportPdf, issueNoteInThaiCarriesItsLinesTotalsAndPageNumbers)
{
    ReportTemplate t = test::issueList(true);
    // A field in the page header takes its value from the first row. The year is printed in the
    // Buddhist era: 2024 + 543 = 2567.
    t.bands[0].elements.push_back(
        test::field(QStringLiteral("doc_date"), 120, 60, QStringLiteral("d mmmm yyyy")));
    // The first two rows share a department: 350 + 1234.5 = 1584.50. With 160.25 for the other one
    // the grand total is 1744.75, whose satang part also tests the amount in words.
    const RecordSet rows = test::issueLines({
        {QStringLiteral("คลังยาย่อย รพ.สต.บ้านนา"), QStringLiteral("ยาพาราเซตามอล 500 มก."), qint64(1000), 350.0,
         QDate(2024, 1, 31)},
        {QStringLiteral("คลังยาย่อย รพ.สต.บ้านนา"), QStringLiteral("ยาธาตุน้ำขาว"), qint64(12), 1234.5,
         QDate(2024, 1, 31)},
        {QStringLiteral("งานทันตกรรม"), QStringLiteral("ถุงมือยาง ไซซ์ M"), qint64(2), 160.25,
         QDate(2024, 1, 31)},
    });
    ReportData data;
    data.bind(mainPipelineName(), rows);
    const ReportLayout layout =
        ReportLayoutEngine(t, data, DateFormatSettings::fromLocale(QLocale(QLocale::Thai))).run();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("issue.pdf"));
    ReportPdfWriter::write(layout, path);
    // The extracted text and the expected strings go through the same comparable() step, so that
    // they are matched in one form.
    const QString text = comparable(pdfText(path));
    for (const char* expected : {
             "ใบเบิกจ่ายยา 31 มกราคม 2567",
             "คลังยาย่อย รพ.สต.บ้านนา",
             "ยาพาราเซตามอล 500 มก. 1,000 350.00",
             "ยาธาตุน้ำขาว 12 1,234.50",
             "รวมหน่วยงาน 1,584.50",
             "ถุงมือยาง ไซซ์ M 2 160.25",
             "รวมหน่วยงาน 160.25",
             "รวมทั้งสิ้น 1,744.75",
             "(หนึ่งพันเจ็ดร้อยสี่สิบสี่บาทเจ็ดสิบห้าสตางค์)",
             "หน้า 1/1",
         }) {
        EXPECT_TRUE(text.contains(comparable(QString::fromUtf8(expected)))) << expected << "\n--- in ---\n"
                                                                            << text.toStdString();
    }
}

}  // namespace
