#pragma once

#include "reports/TemplateDocument.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;

namespace orvane {
class RecordSet;
}

namespace orvane::reports {

class DesignCanvas;
class ElementPropertyEditor;

// The layout designer: the page with its bands in the middle, the palette
// and the pipelines' fields on the left (dragged onto a band), the selected
// element's properties on the right, the template's event code on its own
// tab, undo and redo, alignment and the snapping grid, and a preview on the
// current rows. It edits the document only; the caller saves it.
class ReportLayoutDesigner : public QDialog {
    Q_OBJECT
public:
    // `rows` lists the fields of "DBPipeline" (may be null); `preview` lays
    // the document out on the current data and shows it.
    ReportLayoutDesigner(TemplateDocument& document, const RecordSet* rows, std::function<void()> preview,
                         QWidget* parent = nullptr);
    ~ReportLayoutDesigner() override;

    DesignCanvas* canvas() const { return canvas_; }

private:
    void documentChanged();
    void selectionChanged();
    void alignSelection(AlignEdge edge);

    TemplateDocument& doc_;
    std::function<void()> previousHook_;
    DesignCanvas* canvas_;
    ElementPropertyEditor* properties_;
    QPlainTextEdit* code_;
    QAction* undo_;
    QAction* redo_;
    QLabel* status_;
    bool codeLoading_ = false;
};

}  // namespace orvane::reports
