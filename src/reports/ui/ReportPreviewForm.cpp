/*
 * Shows a finished report layout one page at a time and sends the same layout to a printer or a
 * PDF file. Paging and zooming set page_ or zoom_ within their limits and then call render, which
 * draws the current page into the label inside the scroll area. Preview and printer share
 * ReportRenderer::paintPage and differ in the dpi they pass. Pages count from 0 inside and from 1
 * in the label and the print dialog.
 */
#include "reports/ui/ReportPreviewForm.h"

#include "core/ui/ErrorBox.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportRenderer.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace orvane::reports {

namespace {
constexpr double kScreenDpi = 96;
}

ReportPreviewForm::ReportPreviewForm(ReportLayout layout, QWidget* parent)
    : QDialog(parent),
      layout_(std::move(layout)),
      scroll_(new QScrollArea),
      sheet_(new QLabel),
      pageLabel_(new QLabel)
{
    // Reads layout_, because the parameter has already been moved from.
    setWindowTitle(!layout_.title.isEmpty() ? layout_.title
                   : layout_.name.isEmpty() ? QStringLiteral("Preview")
                                            : layout_.name);
    auto* bar = new QHBoxLayout;
    // Each button also has keys, so that a long report pages by keyboard.
    auto button = [&](const QString& text, QList<QKeySequence> keys, auto slot) {
        auto* b = new QPushButton(text);
        // Without focus, a button just clicked is not pressed again by the space bar.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, slot);
        for (const QKeySequence& key : keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this, slot);
        // The tip names the first key only; + also answers to Ctrl and =.
        if (!keys.isEmpty())
            b->setToolTip(keys.front().toString(QKeySequence::NativeText));
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("|<"), {Qt::Key_Home}, [this] { showPage(0); });
    button(QStringLiteral("<"), {Qt::Key_PageUp}, [this] { showPage(page_ - 1); });
    bar->addWidget(pageLabel_);
    button(QStringLiteral(">"), {Qt::Key_PageDown}, [this] { showPage(page_ + 1); });
    button(QStringLiteral(">|"), {Qt::Key_End}, [this] { showPage(int(layout_.pages.size()) - 1); });
    button(QStringLiteral("-"), {QKeySequence::ZoomOut}, [this] { setZoom(zoom_ / 1.25); });
    button(QStringLiteral("+"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           [this] { setZoom(zoom_ * 1.25); });
    button(QStringLiteral("100%"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { setZoom(1.0); });
    bar->addStretch();
    button(QStringLiteral("พิมพ์"), {QKeySequence::Print}, [this] { print(); });
    button(QStringLiteral("บันทึกเป็น PDF"), {QKeySequence::Save}, [this] { saveAsPdf(); });
    button(QStringLiteral("ปิด"), {}, [this] { reject(); });

    sheet_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(sheet_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(bar);
    layoutBox->addWidget(scroll_, 1);
    // The whole width of an A4 sheet where the screen allows; never larger
    // than the screen (a unit's laptop is often 1366 x 768).
    QSize size(900, 1000);
    // On a 1366 x 768 screen with nothing reserved the limit is 1229 x 691, so the window opens at
    // 900 x 691.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.9);
    resize(size);
    render();
}

void ReportPreviewForm::showPage(int page)
{
    const int last = int(layout_.pages.size()) - 1;
    // With no pages last is -1; raising it to 0 keeps the bounds of clamp in order, and page_
    // becomes 0.
    page_ = std::clamp(page, 0, std::max(0, last));
    render();
}

void ReportPreviewForm::setZoom(double zoom)
{
    // Seven steps of 1.25 up from 1.0 would give 4.77 and stop at 4.0, so one step back lands on
    // 3.2, not on 3.81.
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    render();
}

void ReportPreviewForm::render()
{
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(page_ + 1).arg(layout_.pages.size()));
    if (layout_.pages.empty()) {
        sheet_->clear();
        return;
    }
    // The image is made in device pixels and later marked with the same ratio, so it keeps its
    // size but stays sharp on scaled screens. A sheet 210 mm wide at zoom 1 takes 794 pixels at
    // ratio 1, and 1587 at ratio 2.
    const double dpi = kScreenDpi * zoom_ * devicePixelRatioF();
    const QSize size(int(std::lround(layout_.page.pageWidth() / 25.4 * dpi)),
                     int(std::lround(layout_.page.pageHeight() / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportRenderer::paintPage(painter, layout_, page_, dpi);
    // The painter has to let go of the image before it is converted.
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    sheet_->setPixmap(pixmap);
}

void ReportPreviewForm::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QSizeF(layout_.page.width, layout_.page.height), QPageSize::Millimeter));
    printer.setPageOrientation(layout_.page.orientation == PageOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    // Puts the origin at the paper's corner instead of the printable area's, matching the preview,
    // whose image covers the whole sheet.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, int(layout_.pages.size()));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        showErrorBox(this, QStringLiteral("Cannot print to %1").arg(printer.printerName()));
        return;
    }
    // Both page numbers are 0 when no range was chosen, which prints the whole report. A choice of
    // 2 to 4 gives from 1 and to 3: three pages, with newPage before the second and the third,
    // since begin has already opened the first.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? printer.toPage() - 1 : int(layout_.pages.size()) - 1;
    for (int p = from; p <= to; ++p) {
        if (p > from) {
            printer.newPage();
        }
        ReportRenderer::paintPage(painter, layout_, p, printer.resolution());
    }
}

void ReportPreviewForm::saveAsPdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("บันทึกเป็น PDF"), layout_.fileName(),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // This runs directly from a Qt signal, which an exception must not pass through, so a failed
    // write ends here in an error box.
    try {
        ReportPdfWriter::write(layout_, path);
    } catch (const std::exception& e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
    }
}

}  // namespace orvane::reports
