/*
 * Assembles the report design dialog: a toolbar, a palette and field tree to drag from, the canvas
 * beside an event code editor, and the property form. Edits from these parts go to one shared
 * TemplateDocument. Its onChanged hook leads to documentChanged, which brings the canvas, form,
 * code text and undo buttons back in line with it. Selection takes a separate path, from the
 * canvas through selectionChanged to the form and the status line. The dialog owns the hook only
 * while it exists and puts the earlier one back when destroyed.
 */
#include "reports/ui/designer/ReportLayoutDesigner.h"

#include "core/data/RecordSet.h"
#include "reports/ui/designer/DesignCanvas.h"
#include "reports/ui/designer/ElementPropertyEditor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane::reports {

namespace {

// A small picture of what the element prints, for the palette.
QIcon kindIcon(ElementKind kind)
{
    // The drawing coordinates below are fixed for this 22 by 22 size, with box leaving a margin of
    // one pixel. A kind without a case in the switch gets a blank icon.
    QPixmap pixmap(22, 22);
    // A new pixmap has undefined contents, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0B, 0x4F, 0x9C), 1.6));
    QFont font = p.font();
    font.setBold(true);
    // A pixel size, unlike a point size, does not grow with the screen's DPI, so the letters keep
    // fitting the fixed box.
    font.setPixelSize(13);
    p.setFont(font);
    const QRect box(1, 1, 20, 20);
    switch (kind) {
        case ElementKind::Text:
            p.drawText(box, Qt::AlignCenter, QStringLiteral("A"));
            break;
        case ElementKind::Field:
            p.drawText(box, Qt::AlignCenter, QStringLiteral("[ ]"));
            break;
        case ElementKind::Expression:
            p.drawText(box, Qt::AlignCenter, QStringLiteral("fx"));
            break;
        case ElementKind::Sum:
            p.drawText(box, Qt::AlignCenter, QStringLiteral("Σ"));
            break;
        case ElementKind::Count:
            p.drawText(box, Qt::AlignCenter, QStringLiteral("#"));
            break;
        case ElementKind::PageNumber:
            p.drawText(box, Qt::AlignCenter, QStringLiteral("1/2"));
            break;
        case ElementKind::Line:
            p.drawLine(3, 11, 19, 11);
            break;
        case ElementKind::Rectangle:
            p.drawRect(4, 5, 14, 12);
            break;
        case ElementKind::Image:
            p.drawRect(3, 4, 16, 14);
            p.drawLine(5, 16, 10, 10);
            p.drawLine(10, 10, 17, 16);
            break;
    }
    return QIcon(pixmap);
}

// Wraps the text as UTF-8 under the canvas's own MIME type. Empty text gives null, and Qt's item
// views start no drag without data, which is how items without a payload stay put. The caller
// takes ownership of the result.
QMimeData* dragData(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(DesignCanvas::kMimeType, text.toUtf8());
    return data;
}

// The palette: each item drags its element kind to the canvas.
class PaletteList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Only the first item counts, so one drag carries one element kind.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        return items.isEmpty() ? nullptr : dragData(items.front()->data(Qt::UserRole).toString());
    }
};

// The pipelines' fields: each field drags itself to the canvas.
class FieldTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // The pipeline's heading has no user data, so its text comes out empty and it cannot be
    // dragged. Only the field rows below it can.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        return items.isEmpty() ? nullptr : dragData(items.front()->data(0, Qt::UserRole).toString());
    }
};

}  // namespace

// The earlier onChanged hook is copied here, before the body replaces it. rows is used only during
// construction to list field names and may be null; preview may be empty. The document must
// outlive the dialog, because the destructor still writes to it.
ReportLayoutDesigner::ReportLayoutDesigner(TemplateDocument& document, const RecordSet* rows,
                                           std::function<void()> preview, QWidget* parent)
    : QDialog(parent), doc_(document), previousHook_(document.onChanged)
{
    setWindowTitle(QStringLiteral("ออกแบบรายงาน - %1").arg(document.report().name));
    resize(1280, 760);
    auto* layout = new QVBoxLayout(this);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    undo_ = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("เลิกทำ"),
                             [this] { doc_.undo(); });
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("ทำซ้ำ"),
                             [this] { doc_.redo(); });
    redo_->setShortcut(QKeySequence::Redo);
    tools->addSeparator();
    // Sends the canvas the same key press as the Delete key, so button and key share one deletion
    // path. sendEvent returns only after the event is handled, which is why the event can live on
    // the stack. canvas_ is created further down but is read only on a click.
    tools->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("ลบ"), [this] {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas_, &del);
    });
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral(" จัดแนว: "), tools));
    const std::pair<QString, AlignEdge> aligns[] = {{QStringLiteral("ซ้าย"), AlignEdge::Left},
                                                    {QStringLiteral("ขวา"), AlignEdge::Right},
                                                    {QStringLiteral("บน"), AlignEdge::Top},
                                                    {QStringLiteral("ล่าง"), AlignEdge::Bottom},
                                                    {QStringLiteral("กึ่งกลาง"), AlignEdge::HorizontalCenter},
                                                    {QStringLiteral("กว้างเท่ากัน"), AlignEdge::SameWidth},
                                                    {QStringLiteral("สูงเท่ากัน"), AlignEdge::SameHeight}};
    // edge is captured by value because the aligns array is gone once the constructor returns,
    // while the actions live on.
    for (const auto& [text, edge] : aligns) {
        QAction* a = tools->addAction(text, [this, edge] { alignSelection(edge); });
        a->setToolTip(QStringLiteral("จัดองค์ประกอบที่เลือกให้ตรงกับตัวแรกที่เลือก"));
    }
    tools->addSeparator();
    auto* snap = new QCheckBox(QStringLiteral("ยึดกริด"), tools);
    // The state is set before the connection is made, so opening the dialog does not write the
    // setting back to the document.
    snap->setChecked(doc_.snapping());
    connect(snap, &QCheckBox::toggled, this, [this](bool on) { doc_.setSnapping(on); });
    tools->addWidget(snap);
    auto* grid = new QDoubleSpinBox(tools);
    grid->setRange(0.5, 10);
    grid->setSingleStep(0.5);
    grid->setDecimals(1);
    grid->setSuffix(QStringLiteral(" มม."));
    grid->setValue(doc_.gridSize());
    tools->addWidget(grid);
    tools->addSeparator();
    auto* zoom = new QComboBox(tools);
    // Each item carries its factor as data, so 75 is stored as 0.75 and the label is never parsed.
    // Dividing by 100.0 matters: integer division would give 0 for 75.
    for (int percent : {75, 100, 125, 150, 200})
        zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 1 is 100%, which equals the canvas's initial zoom of 1.0, so no setZoom call is needed
    // here. The two must be changed together.
    zoom->setCurrentIndex(1);
    tools->addWidget(zoom);
    tools->addSeparator();
    // The callback is moved into the action and lives as long as it does. An empty function would
    // throw when called, hence the test.
    QAction* previewAction = tools->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                              QStringLiteral("แสดงตัวอย่าง"), [preview = std::move(preview)] {
                                                  if (preview)
                                                      preview();
                                              });
    previewAction->setShortcut(QKeySequence(Qt::Key_F9));
    layout->addWidget(tools);

    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("<b>เครื่องมือ</b> (ลากไปวางบนแถบ)"), left));
    auto* palette = new PaletteList(left);
    palette->setDragEnabled(true);
    const std::pair<QString, ElementKind> kinds[] = {{QStringLiteral("ข้อความ"), ElementKind::Text},
                                                     {QStringLiteral("ฟิลด์ข้อมูล"), ElementKind::Field},
                                                     {QStringLiteral("นิพจน์"), ElementKind::Expression},
                                                     {QStringLiteral("ผลรวม (Sum)"), ElementKind::Sum},
                                                     {QStringLiteral("นับแถว (Count)"), ElementKind::Count},
                                                     {QStringLiteral("เลขหน้า"), ElementKind::PageNumber},
                                                     {QStringLiteral("เส้น"), ElementKind::Line},
                                                     {QStringLiteral("กรอบสี่เหลี่ยม"), ElementKind::Rectangle},
                                                     {QStringLiteral("รูปภาพ"), ElementKind::Image}};
    for (const auto& [text, kind] : kinds) {
        auto* item = new QListWidgetItem(kindIcon(kind), text, palette);
        // The payload is the element prefix plus the kind's name, the form documented at
        // kMimeType. The visible label is separate and can be translated freely.
        item->setData(Qt::UserRole, QStringLiteral("element:") + elementKindName(kind));
    }
    // Makes the list just tall enough for its rows, taking the first row's height for all of them.
    // With rows of 24 pixels, nine items and a frame of 1, that is 216 + 2 + 2 = 220. It must run
    // after the items are added, as an empty list has no row to measure.
    palette->setFixedHeight(palette->sizeHintForRow(0) * palette->count() + 2 * palette->frameWidth() + 2);
    leftLayout->addWidget(palette);
    leftLayout->addWidget(new QLabel(QStringLiteral("<b>ฟิลด์ของ Pipeline</b>"), left));
    auto* fields = new FieldTree(left);
    fields->setHeaderHidden(true);
    fields->setDragEnabled(true);
    auto* main = new QTreeWidgetItem(fields, {mainPipelineName()});
    // Without rows the tree still shows the pipeline's heading, but with no fields under it.
    if (rows) {
        for (const FieldDef& f : rows->fields()) {
            auto* item = new QTreeWidgetItem(main, {f.name});
            // A field AMOUNT in a pipeline called Main would give field:Main:AMOUNT. Passing both
            // names in one arg call fills the markers together, so a percent sign and digit inside
            // the first name is not taken for a marker.
            item->setData(0, Qt::UserRole, QStringLiteral("field:%1:%2").arg(mainPipelineName(), f.name));
        }
    }
    main->setExpanded(true);
    leftLayout->addWidget(fields, 1);
    split->addWidget(left);

    auto* tabs = new QTabWidget(split);
    // Created without a parent because setWidget below makes the scroll area its owner.
    canvas_ = new DesignCanvas(doc_);
    auto* scroll = new QScrollArea(tabs);
    scroll->setWidget(canvas_);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Mid);
    // The scroll area is not set to resize its widget, so the canvas keeps this size and the area
    // scrolls when it does not fit.
    canvas_->resize(canvas_->sizeHint());
    tabs->addTab(scroll, QStringLiteral("หน้ารายงาน"));
    code_ = new QPlainTextEdit(tabs);
    code_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    code_->setPlaceholderText(QStringLiteral("procedure DetailBeforePrint;\nbegin\nend;"));
    // Loaded before textChanged is connected, so the initial text is not reported as an edit.
    code_->setPlainText(doc_.report().code);
    tabs->addTab(code_, QStringLiteral("โค้ดเหตุการณ์ (Events)"));
    split->addWidget(tabs);

    auto* propertyScroll = new QScrollArea(split);
    properties_ = new ElementPropertyEditor(doc_);
    propertyScroll->setWidget(properties_);
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar off, anything wider than the panel would be out of reach, so the
    // minimum follows the form. A form needing 300 pixels gives 340 and the floor of 360 applies;
    // one needing 350 gives 390.
    propertyScroll->setMinimumWidth(std::max(360, properties_->minimumSizeHint().width() + 40));
    split->addWidget(propertyScroll);
    split->setStretchFactor(0, 0);
    // Only the middle pane has a stretch factor, so extra width from enlarging the dialog goes to
    // the canvas and code tabs.
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({200, 780, 380});
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    bottom->addWidget(status_, 1);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(grid, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        doc_.setGridSize(mm);
        canvas_->update();
    });
    connect(zoom, &QComboBox::currentIndexChanged, this,
            [this, zoom](int) { canvas_->setZoom(zoom->currentData().toDouble()); });
    connect(code_, &QPlainTextEdit::textChanged, this, [this] {
        // Text put in by documentChanged is already in the document. Passing it back would turn an
        // undo of the code into a new edit.
        if (!codeLoading_)
            doc_.setCode(code_->toPlainText(), QStringLiteral("code"));
    });
    connect(canvas_, &DesignCanvas::selectionChanged, this, &ReportLayoutDesigner::selectionChanged);
    // The hook is set once all the widgets documentChanged uses exist, and the direct call below
    // then fills them for the first time. It replaces the earlier hook and does not call it.
    doc_.onChanged = [this] { documentChanged(); };
    documentChanged();
}

// The hook captures this, so it must be gone before the dialog is. The body runs before the base
// class deletes the child widgets, so no notification can reach a deleted canvas or form.
ReportLayoutDesigner::~ReportLayoutDesigner()
{
    doc_.onChanged = previousHook_;
}

// Brings every view in line with the document after a change from any source, including the
// dialog's own widgets, so it must not cause edits itself. The form guards against that with its
// loading flag and the code editor with codeLoading_.
void ReportLayoutDesigner::documentChanged()
{
    // The canvas goes first because the next statement reads its selection and band.
    canvas_->documentChanged();
    properties_->showElement(canvas_->selection().size() == 1 ? canvas_->selection().front() : ElementRef{},
                             canvas_->selectedBand());
    // While the user types, the document already holds the same text and the editor is left alone.
    // Setting it again would move the cursor to the start and clear the editor's own undo history
    // on each key.
    if (code_->toPlainText() != doc_.report().code) {
        codeLoading_ = true;
        code_->setPlainText(doc_.report().code);
        codeLoading_ = false;
    }
    undo_->setEnabled(doc_.canUndo());
    redo_->setEnabled(doc_.canRedo());
    undo_->setToolTip(QStringLiteral("เลิกทำ: ") + doc_.undoText());
    redo_->setToolTip(QStringLiteral("ทำซ้ำ: ") + doc_.redoText());
}

// The form edits a single element. With three selected it gets an empty reference, so its element
// fields are disabled and an edit cannot land on just one of them.
void ReportLayoutDesigner::selectionChanged()
{
    const auto& selection = canvas_->selection();
    properties_->showElement(selection.size() == 1 ? selection.front() : ElementRef{},
                             canvas_->selectedBand());
    status_->setText(selection.empty() ? QStringLiteral("ลากเครื่องมือหรือฟิลด์มาวางบนแถบ; ลูกศรเลื่อน, "
                                                        "Shift+ลูกศรย่อ/ขยาย, Ctrl+ลูกศรเลื่อนละเอียด")
                                       : QStringLiteral("เลือก %1 องค์ประกอบ").arg(selection.size()));
}

// Passes the selection on in the canvas's order, which matters because the first element selected
// is the one the others are matched to, as the toolbar's tooltip tells the user.
void ReportLayoutDesigner::alignSelection(AlignEdge edge)
{
    doc_.align(canvas_->selection(), edge);
}

}  // namespace orvane::reports
