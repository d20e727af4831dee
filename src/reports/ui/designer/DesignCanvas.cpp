/*
 * Draws a report template's bands and elements and turns mouse, keyboard and drop input into edits
 * of the TemplateDocument. Positions and sizes live in the document in millimetres; the canvas
 * keeps the zoom, the selection and the state of a running drag. Painting, hit testing and
 * dropping share pixelsPerMm and bandTop, so what is drawn and what is clicked stay aligned.
 * documentChanged has to follow a change of the document, because it drops selected references
 * that no longer exist and fits the widget to the new size.
 */
#include "reports/ui/designer/DesignCanvas.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace orvane::reports {

namespace {

// These sizes, like the handle's, are pixels and do not grow with the zoom, unlike band heights
// and elements.
constexpr int kLeft = 12;   // canvas margin left of the page
constexpr int kTop = 12;    // above the first strip
constexpr int kStrip = 22;  // a band's caption strip
constexpr double kHandle = 7;

const QColor kStripColour(0xE3, 0xEA, 0xF4);
const QColor kSelection(0x1F, 0x6F, 0xEB);

}  // namespace

// droppedElement finds a kind by comparing drag data with these names, so they are part of the
// drag format and not just labels.
QString elementKindName(ElementKind kind)
{
    switch (kind) {
        case ElementKind::Text:
            return QStringLiteral("Text");
        case ElementKind::Field:
            return QStringLiteral("Field");
        case ElementKind::Expression:
            return QStringLiteral("Expression");
        case ElementKind::Line:
            return QStringLiteral("Line");
        case ElementKind::Rectangle:
            return QStringLiteral("Rectangle");
        case ElementKind::Image:
            return QStringLiteral("Image");
        case ElementKind::PageNumber:
            return QStringLiteral("PageNumber");
        case ElementKind::Sum:
            return QStringLiteral("Sum");
        case ElementKind::Count:
            return QStringLiteral("Count");
    }
    return {};
}

// Reads either "field:pipeline:name" or, after any other first part, the name of an element kind.
// "field:items:qty" dropped on a band with pipeline "items" gives a Field with an empty pipeline
// and field "qty". The caller sets the position.
ReportElement droppedElement(const QString& dragData, const ReportBand& band)
{
    ReportElement e;
    e.width = 30;
    e.height = 6;
    const QStringList parts = dragData.split(':');
    if (parts.value(0) == QLatin1String("field")) {
        e.kind = ElementKind::Field;
        const QString pipeline = parts.value(1);
        // A band without a pipeline counts as one on the main pipeline.
        const QString bandPipeline = band.pipeline.isEmpty() ? mainPipelineName() : band.pipeline;
        // Left empty when it equals the band's own; only a different pipeline is stored by name.
        e.pipeline = pipeline == bandPipeline ? QString() : pipeline;
        e.field = parts.value(2);
        return e;
    }
    const QString kind = parts.value(1);
    // A name that matches none of these leaves the element's default kind.
    for (ElementKind k : {ElementKind::Text, ElementKind::Field, ElementKind::Expression, ElementKind::Line,
                          ElementKind::Rectangle, ElementKind::Image, ElementKind::PageNumber,
                          ElementKind::Sum, ElementKind::Count}) {
        if (elementKindName(k) == kind)
            e.kind = k;
    }
    switch (e.kind) {
        case ElementKind::Text:
            e.text = QStringLiteral("ข้อความ");
            break;
        case ElementKind::Line:
            e.width = 60;
            // Height 0 makes a level line; paintElement tests for it.
            e.height = 0;
            break;
        case ElementKind::Rectangle:
            e.height = 15;
            break;
        case ElementKind::Image:
            e.height = 20;
            e.width = 20;
            break;
        case ElementKind::PageNumber:
            e.text = QStringLiteral("หน้า {page}/{pages}");
            break;
        case ElementKind::Sum:
        case ElementKind::Count:
            e.align = HAlign::Right;
            e.format = QStringLiteral(",0");
            break;
        default:
            break;
    }
    return e;
}

// The document is held by reference and must outlive the canvas.
DesignCanvas::DesignCanvas(TemplateDocument& document, QWidget* parent) : QWidget(parent), doc_(document)
{
    // Without a focus policy the arrow keys and Delete would not reach the canvas.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Delivers moves with no button pressed too, which the cursor change over elements and the
    // handle needs.
    setMouseTracking(true);
    setBackgroundRole(QPalette::Mid);
    setAutoFillBackground(true);
}

void DesignCanvas::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.5, 3.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

// Selecting elements and selecting a band exclude each other, so the band is reset. The signal is
// sent even when the selection is the same as before.
void DesignCanvas::select(std::vector<ElementRef> refs)
{
    selection_ = std::move(refs);
    band_ = -1;
    update();
    emit selectionChanged();
}

void DesignCanvas::documentChanged()
{
    const auto gone = [this](ElementRef r) { return doc_.element(r) == nullptr; };
    // Worked out before the erase, since afterwards nothing shows whether a reference was dropped.
    const bool lost = std::any_of(selection_.begin(), selection_.end(), gone);
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(), gone), selection_.end());
    if (band_ >= int(doc_.report().bands.size()))
        band_ = -1;
    updateGeometry();
    resize(sizeHint());
    update();
    if (lost)
        emit selectionChanged();
}

// Zoom 1 gives 96 / 25.4 = 3.78 pixels per millimetre, zoom 2 gives 7.56.
double DesignCanvas::pixelsPerMm() const
{
    return zoom_ * 96.0 / 25.4;
}

QSize DesignCanvas::sizeHint() const
{
    const PageSetup& page = doc_.report().page;
    const double width = page.pageWidth() - page.marginLeft - page.marginRight;
    // Only the space between the page margins is shown: 210 mm less two margins of 10 mm is 718
    // pixels at zoom 1, plus 24 at the sides. bandTop of the band count is where one more band
    // would start, which leaves a strip's height free below the last.
    return QSize(int(width * pixelsPerMm()) + 2 * kLeft, bandTop(int(doc_.report().bands.size())) + kTop);
}

// Gives the y of a band's body, just below its caption strip. At zoom 1 with a first band of 20
// mm, band 0 starts at 12 + 22 = 34 and band 1 at 34 + 75.6 + 22, cut to 131. The sum stays a
// double until the end, so rounding does not add up from band to band.
int DesignCanvas::bandTop(int band) const
{
    double y = kTop + kStrip;
    const auto& bands = doc_.report().bands;
    for (int i = 0; i < band && i < int(bands.size()); ++i)
        y += bands[i].height * pixelsPerMm() + kStrip;
    return int(y);
}

// Takes the first band whose bottom lies below y, so a caption strip belongs to the band under it,
// and the margin at the top to the first band. Below the last band it gives -1.
int DesignCanvas::bandAt(int y) const
{
    const auto& bands = doc_.report().bands;
    for (int i = 0; i < int(bands.size()); ++i) {
        if (y < bandTop(i) + bands[i].height * pixelsPerMm())
            return i;
    }
    return -1;
}

QRectF DesignCanvas::elementRect(ElementRef ref) const
{
    const ReportElement* e = doc_.element(ref);
    if (!e)
        return {};
    const double k = pixelsPerMm();
    // At least 2 pixels each way, so that a line of height 0 can still be seen and clicked.
    return QRectF(kLeft + e->x * k, bandTop(ref.band) + e->y * k, std::max(e->width * k, 2.0),
                  std::max(e->height * k, 2.0));
}

QRectF DesignCanvas::handleRect(ElementRef ref) const
{
    const QRectF r = elementRect(ref);
    return QRectF(r.right() - kHandle / 2, r.bottom() - kHandle / 2, kHandle, kHandle);
}

// Searches backwards through the paint order, so the element drawn on top is found first. The 2
// extra pixels around each one make thin lines easier to hit; a miss gives a reference that is not
// valid.
ElementRef DesignCanvas::elementAt(const QPoint& pos) const
{
    const auto& bands = doc_.report().bands;
    for (int b = int(bands.size()) - 1; b >= 0; --b) {
        for (int i = int(bands[b].elements.size()) - 1; i >= 0; --i) {
            if (elementRect({b, i}).adjusted(-2, -2, 2, 2).contains(pos))
                return {b, i};
        }
    }
    return {};
}

void DesignCanvas::paintElement(QPainter& p, const ReportElement& e, const QRectF& r) const
{
    const double k = pixelsPerMm();
    p.save();
    switch (e.kind) {
        case ElementKind::Line:
            p.setPen(QPen(Qt::black, std::max(1.0, e.lineWidth * k)));
            // r is at least 2 pixels high, so its diagonal would tilt a line meant to be level.
            p.drawLine(r.topLeft(), e.height <= 0 ? QPointF(r.right(), r.top()) : r.bottomRight());
            p.restore();
            return;
        case ElementKind::Rectangle:
            p.setPen(QPen(Qt::black, std::max(1.0, e.lineWidth * k)));
            p.drawRect(r);
            p.restore();
            return;
        default:
            break;
    }
    p.setPen(QPen(QColor(0xB0, 0xB8, 0xC4), 1, Qt::DotLine));
    p.drawRect(r);
    QString text;
    switch (e.kind) {
        case ElementKind::Text:
            text = e.text;
            break;
        case ElementKind::Field:
            text = QStringLiteral("[%1]").arg(e.field);
            break;
        case ElementKind::Expression:
            text = QStringLiteral("= ") + e.expression;
            break;
        case ElementKind::Image:
            text = QStringLiteral("รูปภาพ");
            break;
        case ElementKind::PageNumber:
            text = e.text.isEmpty() ? QStringLiteral("หน้า {page}/{pages}") : e.text;
            break;
        case ElementKind::Sum:
            text = QStringLiteral("Σ %1").arg(e.field);
            break;
        case ElementKind::Count:
            text = QStringLiteral("Count");
            break;
        default:
            break;
    }
    QFont font(e.font.family);
    // Points become millimetres and then pixels, so text follows the zoom: 10 pt is 3.53 mm, or 13
    // pixels at zoom 1. The minimum keeps the pixel size valid, as Qt needs it above zero.
    font.setPixelSize(std::max(4, int(e.font.size * 25.4 / 72.0 * k)));
    font.setBold(e.font.bold);
    font.setItalic(e.font.italic);
    font.setUnderline(e.font.underline);
    p.setFont(font);
    p.setPen(e.kind == ElementKind::Text || e.kind == ElementKind::PageNumber ? Qt::black
                                                                              : QColor(0x0B, 0x4F, 0x9C));
    int flags = e.align == HAlign::Left     ? Qt::AlignLeft
                : e.align == HAlign::Center ? Qt::AlignHCenter
                                            : Qt::AlignRight;
    flags |= e.valign == VAlign::Top      ? Qt::AlignTop
             : e.valign == VAlign::Middle ? Qt::AlignVCenter
                                          : Qt::AlignBottom;
    if (e.wordWrap)
        flags |= Qt::TextWordWrap;
    p.setClipRect(r.adjusted(-1, -1, 1, 1));
    p.drawText(r.adjusted(2, 0, -2, 0), flags, text);
    // Border lines lie on the edge, so a thick one would be cut by the text's clip. restore brings
    // the band's clip back.
    p.setClipping(false);
    p.setPen(QPen(Qt::black, std::max(1.0, e.borders.width * k)));
    if (e.borders.left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (e.borders.top)
        p.drawLine(r.topLeft(), r.topRight());
    if (e.borders.right)
        p.drawLine(r.topRight(), r.bottomRight());
    if (e.borders.bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    p.restore();
}

void DesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double k = pixelsPerMm();
    const auto& bands = doc_.report().bands;
    // Taken from sizeHint, so the bands keep the page's width even if the widget is wider.
    const int width = sizeHint().width() - 2 * kLeft;
    for (int b = 0; b < int(bands.size()); ++b) {
        const int top = bandTop(b);
        const QRect strip(kLeft, top - kStrip, width, kStrip);
        p.fillRect(strip, b == band_ ? kSelection.lighter(170) : kStripColour);
        p.setPen(QColor(0x45, 0x55, 0x6B));
        QFont caption = font();
        caption.setBold(true);
        p.setFont(caption);
        p.drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, bandTitle(bands[b]));
        p.setFont(font());
        p.drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 mm").arg(bands[b].height, 0, 'f', 1));
        const QRect area(kLeft, top, width, int(bands[b].height * k));
        p.fillRect(area, Qt::white);
        const double step = doc_.gridSize() * k;
        // Dots closer than 4 pixels are left out: a 1 mm grid is hidden at zoom 1 (3.78) and shown
        // at 1.25 (4.72). The test also keeps a grid size of 0 from looping forever.
        if (step >= 4) {
            p.setPen(QColor(0xD5, 0xDB, 0xE3));
            for (double x = area.left(); x < area.right(); x += step) {
                for (double y = area.top(); y < area.bottom(); y += step)
                    p.drawPoint(QPointF(x, y));
            }
        }
        // Elements are cut off at their band; the extra pixel keeps lines lying on its right and
        // bottom edges.
        p.setClipRect(area.adjusted(0, 0, 1, 1));
        for (int i = 0; i < int(bands[b].elements.size()); ++i)
            paintElement(p, bands[b].elements[i], elementRect({b, i}));
        p.setClipping(false);
    }
    // Drawn after all bands and without a clip, so frames and handles stay visible where they
    // reach past a band.
    for (const ElementRef& ref : selection_) {
        p.setPen(QPen(kSelection, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(elementRect(ref).adjusted(-1, -1, 1, 1));
        p.fillRect(handleRect(ref), kSelection);
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const double k = pixelsPerMm();
    // Neither the canvas margin nor the band's top is taken off, because moves use only the
    // difference from this point.
    pressMm_ = QPointF(event->position().x() / k, event->position().y() / k);
    // Tested before the elements: the handle overlaps its own element and may cover another, and a
    // press there has to resize.
    if (selection_.size() == 1 &&
        handleRect(selection_.front()).adjusted(-2, -2, 2, 2).contains(event->position())) {
        drag_ = Drag::Resize;
        const ReportElement* e = doc_.element(selection_.front());
        startSize_ = QSizeF(e->width, e->height);
        return;
    }
    const ElementRef hit = elementAt(event->pos());
    if (!hit.valid()) {
        selection_.clear();
        const int band = bandAt(event->pos().y());
        // bandAt also answers for a band's body, so y is compared with its top. With the first
        // body starting at 34, a press at 20 selects band 0, while one at 40 on an empty spot just
        // clears the selection.
        band_ = band >= 0 && event->pos().y() < bandTop(band) ? band : -1;
        drag_ = Drag::None;
        update();
        emit selectionChanged();
        return;
    }
    const bool selected = std::find(selection_.begin(), selection_.end(), hit) != selection_.end();
    // Shift adds or removes the element. Without it, pressing an element already selected keeps
    // the whole group, so that it can be dragged together.
    if (event->modifiers() & Qt::ShiftModifier) {
        if (selected)
            selection_.erase(std::find(selection_.begin(), selection_.end(), hit));
        else
            selection_.push_back(hit);
    } else if (!selected) {
        selection_ = {hit};
    }
    band_ = -1;
    drag_ = Drag::Move;
    // Kept in the order of selection_, as mouseMoveEvent pairs them by index. Each reference must
    // still exist in the document, since the pointer is used unchecked.
    startPositions_.clear();
    for (const ElementRef& ref : selection_)
        startPositions_.emplace_back(doc_.element(ref)->x, doc_.element(ref)->y);
    update();
    emit selectionChanged();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const double k = pixelsPerMm();
    if (drag_ == Drag::None) {
        const bool onHandle =
            selection_.size() == 1 && handleRect(selection_.front()).contains(event->position());
        setCursor(onHandle                          ? Qt::SizeFDiagCursor
                  : elementAt(event->pos()).valid() ? Qt::SizeAllCursor
                                                    : Qt::ArrowCursor);
        return;
    }
    const QPointF delta = QPointF(event->position().x() / k, event->position().y() / k) - pressMm_;
    if (drag_ == Drag::Resize) {
        // Counted from the size at the press and the whole distance moved, so small steps do not
        // pile up errors. The width stays at 1 mm or more, while the height may reach 0 for a
        // level line.
        doc_.resizeElement(selection_.front(), std::max(1.0, startSize_.width() + delta.x()),
                           std::max(0.0, startSize_.height() + delta.y()), QStringLiteral("resize"));
        return;
    }
    for (std::size_t i = 0; i < selection_.size() && i < startPositions_.size(); ++i) {
        doc_.moveElement(selection_[i], startPositions_[i].x() + delta.x(),
                         startPositions_[i].y() + delta.y(), QStringLiteral("drag"));
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*)
{
    drag_ = Drag::None;
    // Ends the run of edits named "drag" or "resize", so the next gesture does not join this one.
    doc_.closeMerge();
}

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !selection_.empty()) {
        std::vector<ElementRef> refs = selection_;
        // Later elements first, so the earlier indexes stay right.
        std::sort(refs.begin(), refs.end(), [](ElementRef a, ElementRef b) {
            return a.band != b.band ? a.band > b.band : a.element > b.element;
        });
        // Emptied before the first removal, so that nothing running in between meets references to
        // removed elements.
        selection_.clear();
        for (const ElementRef& ref : refs)
            doc_.removeElement(ref);
        emit selectionChanged();
        return;
    }
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            // Other keys go to the base class, which lets the parent widgets handle them.
            QWidget::keyPressEvent(event);
            return;
    }
    if (selection_.empty())
        return;
    // Ctrl gives a fine step of 0.1 mm instead of one grid step. It combines with Shift, which
    // resizes instead of moving: Ctrl, Shift and Right widen by 0.1 mm.
    const double step = event->modifiers() & Qt::ControlModifier ? 0.1 : doc_.gridSize();
    if (event->modifiers() & Qt::ShiftModifier) {
        for (const ElementRef& ref : selection_) {
            const ReportElement* e = doc_.element(ref);
            // Edits a copy, because the document hands out a const element and takes changes
            // through its own calls.
            ReportElement sized = *e;
            sized.width = std::max(1.0, e->width + dx * step);
            sized.height = std::max(0.0, e->height + dy * step);
            doc_.setElement(ref, sized, QStringLiteral("Resize"));
        }
        return;
    }
    doc_.nudge(selection_, dx * step, dy * step);
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the later move and drop events only if the enter event was accepted.
    if (event->mimeData()->hasFormat(kMimeType))
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(kMimeType) && bandAt(event->position().toPoint().y()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int band = bandAt(pos.y());
    if (band < 0)
        return;
    const QString data = QString::fromUtf8(event->mimeData()->data(kMimeType));
    ReportElement e = droppedElement(data, doc_.report().bands[band]);
    const double k = pixelsPerMm();
    // Reverses elementRect: at zoom 1 a drop at x 87 lies (87 - 12) / 3.78 = 19.8 mm from the
    // left. A drop on the margin or the caption strip would come out negative and is set to 0.
    e.x = std::max(0.0, (pos.x() - kLeft) / k);
    e.y = std::max(0.0, (pos.y() - bandTop(band)) / k);
    const ElementRef ref = doc_.addElement(band, e);
    event->acceptProposedAction();
    select({ref});
    // Focus moves here from the drag's origin, so the arrow keys and Delete act on the new element
    // at once.
    setFocus();
}

}  // namespace orvane::reports
