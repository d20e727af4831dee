#pragma once

#include "reports/TemplateDocument.h"

#include <QWidget>

#include <vector>

namespace orvane::reports {

// The page being designed: the bands one under another, each with its
// caption strip, and their elements at their real size times the zoom.
// Click selects (Shift adds), dragging moves, the corner handle resizes;
// arrow keys move by the grid (Ctrl: by 0.1 mm), Shift+arrows resize, Delete
// removes. Palette items and pipeline fields are dropped onto a band.
// Every change goes through the document, so it can be undone.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    // Drag data: "element:<Kind>" from the palette, "field:<pipeline>:<field>" from the field tree.
    static constexpr const char* kMimeType = "application/x-orvane-report-element";

    explicit DesignCanvas(TemplateDocument& document, QWidget* parent = nullptr);

    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    const std::vector<ElementRef>& selection() const { return selection_; }
    void select(std::vector<ElementRef> refs);
    // The band whose caption strip was clicked last (-1 when an element was).
    int selectedBand() const { return band_; }
    // After the document changed outside the canvas (undo, properties).
    void documentChanged();

    QSize sizeHint() const override;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { None, Move, Resize };

    double pixelsPerMm() const;
    int bandTop(int band) const;  // top of the band's area, below its strip
    int bandAt(int y) const;      // the band whose strip or area holds y; -1 below the last
    QRectF elementRect(ElementRef ref) const;
    ElementRef elementAt(const QPoint& pos) const;
    QRectF handleRect(ElementRef ref) const;
    void paintElement(QPainter& p, const ReportElement& e, const QRectF& r) const;

    TemplateDocument& doc_;
    double zoom_ = 1.0;
    std::vector<ElementRef> selection_;
    int band_ = -1;
    Drag drag_ = Drag::None;
    QPointF pressMm_;
    std::vector<QPointF> startPositions_;
    QSizeF startSize_;
};

// The pieces of an element dropped from the palette or the field tree.
ReportElement droppedElement(const QString& dragData, const ReportBand& band);
QString elementKindName(ElementKind kind);

}  // namespace orvane::reports
