#pragma once

#include "reports/ReportLayout.h"

#include <QDialog>

class QLabel;
class QScrollArea;

namespace orvane::reports {

// The preview of a laid-out report: pages one at a time at a chosen zoom,
// paging, printing on a chosen printer and saving as a PDF file. The window
// owns its copy of the layout.
class ReportPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewForm(ReportLayout layout, QWidget* parent = nullptr);

    int page() const { return page_; }
    double zoom() const { return zoom_; }
    void showPage(int page);
    void setZoom(double zoom);  // 1.0 = the sheet's real size on a 96 dpi screen

private:
    void print();
    void saveAsPdf();
    void render();

    ReportLayout layout_;
    int page_ = 0;
    double zoom_ = 1.0;
    QScrollArea* scroll_;
    QLabel* sheet_;
    QLabel* pageLabel_;
};

}  // namespace orvane::reports
