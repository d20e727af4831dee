/*
 * Holds a report template being edited, with undo and redo. Edits go through apply, which
 * snapshots the template, runs the change and records a step if something differs; undo and redo
 * swap such snapshots with the current template. Bands and elements are addressed by index, so a
 * reference holds until an insertion or removal shifts what it points to. Loading and saving pass
 * through ReportTemplateFormat.
 */
#include "reports/TemplateDocument.h"

#include "reports/ReportTemplateFormat.h"

#include <algorithm>
#include <cmath>

namespace orvane::reports {

// Ranks the band kinds from top to bottom for addBand; the page header comes before the title.
// Equal ranks mean the same kind, and their order among themselves is left to the caller.
int bandOrder(BandKind kind)
{
    switch (kind) {
        case BandKind::Title:
            return 1;
        case BandKind::PageHeader:
            return 0;
        case BandKind::GroupHeader:
            return 2;
        case BandKind::Detail:
            return 3;
        case BandKind::GroupFooter:
            return 4;
        case BandKind::Summary:
            return 5;
        case BandKind::PageFooter:
            return 6;
    }
    // Reached for a value outside the enumerators, which is then ranked like a detail band.
    return 3;
}

QString bandTitle(const ReportBand& band)
{
    switch (band.kind) {
        case BandKind::Title:
            return QStringLiteral("Title");
        case BandKind::PageHeader:
            return QStringLiteral("Page header");
        case BandKind::GroupHeader:
            return QStringLiteral("Group header: %1").arg(band.group);
        case BandKind::Detail:
            // A detail band without a pipeline is shown under the main pipeline's name.
            return QStringLiteral("Detail: %1")
                .arg(band.pipeline.isEmpty() ? mainPipelineName() : band.pipeline);
        case BandKind::GroupFooter:
            return QStringLiteral("Group footer: %1").arg(band.group);
        case BandKind::Summary:
            return QStringLiteral("Summary");
        case BandKind::PageFooter:
            return QStringLiteral("Page footer");
    }
    return {};
}

TemplateDocument::TemplateDocument(ReportTemplate report) : report_(std::move(report)) {}

// Gives null for a band or element index out of range, which the editing methods use as their
// validity check. The pointer goes into the live template, so it must not be kept across an edit.
const ReportElement* TemplateDocument::element(ElementRef ref) const
{
    if (ref.band < 0 || ref.band >= int(report_.bands.size()))
        return nullptr;
    const auto& elements = report_.bands[ref.band].elements;
    return ref.element >= 0 && ref.element < int(elements.size()) ? &elements[ref.element] : nullptr;
}

// Rounds to the nearest grid line: with a grid of 5, 12.4 becomes 10 and 12.6 becomes 15. With
// snapping on, the grid must not be zero.
double TemplateDocument::snapped(double mm) const
{
    if (!snap_)
        return mm;
    return std::round(mm / grid_) * grid_;
}

// The one path by which edits reach the template and the undo list. A change that leaves the
// template equal returns early: no step is added, the redo list survives and no notification goes
// out.
void TemplateDocument::apply(const QString& label, const QString& mergeKey,
                             const std::function<void(ReportTemplate&)>& change)
{
    ReportTemplate before = report_;
    change(report_);
    if (report_ == before)
        return;
    // A merged edit adds no step, so the older snapshot stands for the whole run: three moves
    // under one key from x 10 to 12, 15 and 20 leave a single step holding 10, and one undo goes
    // back there.
    const bool merge =
        mergeOpen_ && !mergeKey.isEmpty() && !undo_.empty() && undo_.back().mergeKey == mergeKey;
    if (!merge)
        undo_.push_back(Step{label, mergeKey, std::move(before)});
    // An edit without a key closes the run, so the next keyed edit starts a step of its own.
    mergeOpen_ = !mergeKey.isEmpty();
    // Undone steps hold snapshots that no longer follow from the template once a new edit is made.
    redo_.clear();
    changed();
}

// Undo and redo come through here as well, so they too mark the document as modified.
void TemplateDocument::changed()
{
    modified_ = true;
    if (onChanged)
        onChanged();
}

ElementRef TemplateDocument::addElement(int band, ReportElement element)
{
    if (band < 0 || band >= int(report_.bands.size()))
        return {};
    element.x = std::max(0.0, snapped(element.x));
    element.y = std::max(0.0, snapped(element.y));
    // The reference is taken before the insertion: the current count is the index the new element
    // will get.
    ElementRef ref{band, int(report_.bands[band].elements.size())};
    apply(QStringLiteral("Add"), {}, [&](ReportTemplate& t) { t.bands[band].elements.push_back(element); });
    return ref;
}

void TemplateDocument::removeElement(ElementRef ref)
{
    if (!element(ref))
        return;
    apply(QStringLiteral("Delete"), {}, [&](ReportTemplate& t) {
        auto& elements = t.bands[ref.band].elements;
        // Later elements of the band move down by one, so references to them must be renewed.
        elements.erase(elements.begin() + ref.element);
    });
}

// Takes the target position, not a distance. It is snapped first and then kept from going below
// zero.
void TemplateDocument::moveElement(ElementRef ref, double x, double y, const QString& mergeKey)
{
    if (!element(ref))
        return;
    apply(QStringLiteral("Move"), mergeKey, [&](ReportTemplate& t) {
        ReportElement& e = t.bands[ref.band].elements[ref.element];
        e.x = std::max(0.0, snapped(x));
        e.y = std::max(0.0, snapped(y));
    });
}

// The size follows from the snapped edge: with a grid of 5, x 12 and width 20, the right edge 32
// goes to 30 and the width becomes 18. An edge that lands left of or above the origin gives size
// 0.
void TemplateDocument::resizeElement(ElementRef ref, double width, double height, const QString& mergeKey)
{
    if (!element(ref))
        return;
    apply(QStringLiteral("Resize"), mergeKey, [&](ReportTemplate& t) {
        ReportElement& e = t.bands[ref.band].elements[ref.element];
        // Snap the right and bottom edges, not the lengths, so edges line up.
        e.width = std::max(0.0, snapped(e.x + width) - e.x);
        e.height = std::max(0.0, snapped(e.y + height) - e.y);
    });
}

// Shifts the elements by a distance without snapping, so steps finer than the grid work. The whole
// selection makes one undo step.
void TemplateDocument::nudge(const std::vector<ElementRef>& refs, double dx, double dy)
{
    apply(QStringLiteral("Move"), {}, [&](ReportTemplate& t) {
        for (const ElementRef& ref : refs) {
            // Stale references are skipped one by one, so the rest of the selection still moves.
            // The check reads the same template that is being changed, and nudging leaves its
            // indexes as they are.
            if (!element(ref))
                continue;
            ReportElement& e = t.bands[ref.band].elements[ref.element];
            e.x = std::max(0.0, e.x + dx);
            e.y = std::max(0.0, e.y + dy);
        }
    });
}

// Stores the element as given, with no snapping and no lower limit on its position.
void TemplateDocument::setElement(ElementRef ref, const ReportElement& value, const QString& label)
{
    if (!element(ref))
        return;
    apply(label, {}, [&](ReportTemplate& t) { t.bands[ref.band].elements[ref.element] = value; });
}

// The first reference is the anchor and the others follow it, so at least two are needed.
// Positions are compared as stored, with no offset added for elements in different bands.
void TemplateDocument::align(const std::vector<ElementRef>& refs, AlignEdge edge)
{
    if (refs.size() < 2 || !element(refs.front()))
        return;
    // A copy, so the anchor's measures stay fixed while elements are changed.
    const ReportElement anchor = *element(refs.front());
    apply(QStringLiteral("Align"), {}, [&](ReportTemplate& t) {
        for (std::size_t i = 1; i < refs.size(); ++i) {
            if (!element(refs[i]))
                continue;
            ReportElement& e = t.bands[refs[i].band].elements[refs[i].element];
            switch (edge) {
                case AlignEdge::Left:
                    e.x = anchor.x;
                    break;
                case AlignEdge::Right:
                    // The right edges meet: an anchor at x 50 with width 30 puts an element of
                    // width 10 at 70. One too wide to fit stops at 0.
                    e.x = std::max(0.0, anchor.x + anchor.width - e.width);
                    break;
                case AlignEdge::Top:
                    e.y = anchor.y;
                    break;
                case AlignEdge::Bottom:
                    e.y = std::max(0.0, anchor.y + anchor.height - e.height);
                    break;
                case AlignEdge::HorizontalCenter:
                    // Half the difference in width goes on either side: the same anchor, x 50 and
                    // width 30, puts an element of width 10 at 60.
                    e.x = std::max(0.0, anchor.x + (anchor.width - e.width) / 2);
                    break;
                case AlignEdge::VerticalCenter:
                    e.y = std::max(0.0, anchor.y + (anchor.height - e.height) / 2);
                    break;
                case AlignEdge::SameWidth:
                    e.width = anchor.width;
                    break;
                case AlignEdge::SameHeight:
                    e.height = anchor.height;
                    break;
            }
        }
    });
}

// Returns the index at which the band was put.
int TemplateDocument::addBand(ReportBand band)
{
    const int order = bandOrder(band.kind);
    int at = 0;
    for (int i = 0; i < int(report_.bands.size()); ++i) {
        // The last band ranked no higher than the new one decides the place: a group header (2)
        // added to page header, detail and page footer (0, 3, 6) goes to index 1. A second detail
        // band follows the existing one, and with no such band the new one goes first.
        if (bandOrder(report_.bands[i].kind) <= order)
            at = i + 1;
    }
    apply(QStringLiteral("Add band"), {},
          [&](ReportTemplate& t) { t.bands.insert(t.bands.begin() + at, band); });
    return at;
}

void TemplateDocument::removeBand(int band)
{
    if (band < 0 || band >= int(report_.bands.size()))
        return;
    // The band's elements go with it, and later bands move down by one index.
    apply(QStringLiteral("Delete band"), {},
          [&](ReportTemplate& t) { t.bands.erase(t.bands.begin() + band); });
}

void TemplateDocument::setBand(int band, const ReportBand& value, const QString& label)
{
    if (band < 0 || band >= int(report_.bands.size()))
        return;
    apply(label, {}, [&](ReportTemplate& t) { t.bands[band] = value; });
}

void TemplateDocument::setPage(const PageSetup& page)
{
    apply(QStringLiteral("Page setup"), {}, [&](ReportTemplate& t) { t.page = page; });
}

// Calls under one merge key join into a single undo step, so continuous editing need not leave a
// step for each change.
void TemplateDocument::setCode(const QString& code, const QString& mergeKey)
{
    apply(QStringLiteral("Edit code"), mergeKey, [&](ReportTemplate& t) { t.code = code; });
}

void TemplateDocument::undo()
{
    if (undo_.empty())
        return;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // After the swap the step holds the state being left, which is what redo needs: going from A
    // to B stores A, and undo brings A back while the step keeps B.
    std::swap(step.before, report_);
    redo_.push_back(std::move(step));
    // Ends the run, so that a following edit with the same key records its own step instead of
    // joining one from before the undo.
    mergeOpen_ = false;
    changed();
}

// The mirror of undo: the same swap puts the earlier state back into the step before it returns to
// the undo list.
void TemplateDocument::redo()
{
    if (redo_.empty())
        return;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    std::swap(step.before, report_);
    undo_.push_back(std::move(step));
    mergeOpen_ = false;
    changed();
}

QByteArray TemplateDocument::save() const
{
    return ReportTemplateFormat::write(report_);
}

// The document starts with no steps to undo; a format error from the reader passes to the caller.
TemplateDocument TemplateDocument::load(const QByteArray& text)
{
    return TemplateDocument(ReportTemplateFormat::read(text));
}

}  // namespace orvane::reports
