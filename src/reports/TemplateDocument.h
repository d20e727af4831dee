#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace orvane::reports {

// Where an element sits: its band's index and its index within the band.
struct ElementRef {
    int band = -1;
    int element = -1;

    bool valid() const { return band >= 0 && element >= 0; }
    bool operator==(const ElementRef&) const = default;
};

enum class AlignEdge { Left, Right, Top, Bottom, HorizontalCenter, VerticalCenter, SameWidth, SameHeight };

// A template being designed: every change is one undoable step (the whole
// template before and after it; templates are small). Consecutive changes
// with the same merge key (one mouse drag) form a single step until
// closeMerge(). Positions are millimetres within the element's band; an
// element never leaves its band's top-left corner, and with snapping on
// moved and resized edges land on the grid.
class TemplateDocument {
public:
    explicit TemplateDocument(ReportTemplate report = {});

    const ReportTemplate& report() const { return report_; }
    const ReportElement* element(ElementRef ref) const;

    // Grid for snapping, in millimetres.
    double gridSize() const { return grid_; }
    void setGridSize(double mm) { grid_ = mm > 0 ? mm : grid_; }
    bool snapping() const { return snap_; }
    void setSnapping(bool on) { snap_ = on; }
    double snapped(double mm) const;

    // Edits. `mergeKey` joins a change with the previous one of that key.
    ElementRef addElement(int band, ReportElement element);
    void removeElement(ElementRef ref);
    void moveElement(ElementRef ref, double x, double y, const QString& mergeKey = {});
    void resizeElement(ElementRef ref, double width, double height, const QString& mergeKey = {});
    // Moves by a step without snapping (the arrow keys).
    void nudge(const std::vector<ElementRef>& refs, double dx, double dy);
    void setElement(ElementRef ref, const ReportElement& element, const QString& label);
    void align(const std::vector<ElementRef>& refs, AlignEdge edge);  // to the first of refs
    int addBand(ReportBand band);                                     // placed in printing order; its index
    void removeBand(int band);
    void setBand(int band, const ReportBand& value, const QString& label);
    void setPage(const PageSetup& page);
    void setCode(const QString& code, const QString& mergeKey = {});
    void closeMerge() { mergeOpen_ = false; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    QString undoText() const { return canUndo() ? undo_.back().label : QString(); }
    QString redoText() const { return canRedo() ? redo_.back().label : QString(); }
    void undo();
    void redo();

    bool isModified() const { return modified_; }
    void markSaved() { modified_ = false; }

    // The template text (ReportTemplateFormat); load throws ReportFormatError.
    QByteArray save() const;
    static TemplateDocument load(const QByteArray& text);

    // Called after every change, undo and redo.
    std::function<void()> onChanged;

private:
    struct Step {
        QString label;
        QString mergeKey;
        ReportTemplate before;
    };
    ReportElement* mutableElement(ElementRef ref);
    void apply(const QString& label, const QString& mergeKey,
               const std::function<void(ReportTemplate&)>& change);
    void changed();

    ReportTemplate report_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool mergeOpen_ = false;
    bool modified_ = false;
    double grid_ = 1.0;
    bool snap_ = true;
};

// Bands in the order they print: title, page header, group headers, details,
// group footers, summary, page footer.
int bandOrder(BandKind kind);
QString bandTitle(const ReportBand& band);

}  // namespace orvane::reports
