/*
 * Edits one receipt: its header fields above a grid of lines, all kept in editor_. Header changes
 * are posted at once through setHeader(), while line edits go through the grid's model into the
 * record set. After any change made by editor_ itself the grid is reloaded, because the grid does
 * not learn of it otherwise here. The event filter turns keys and focus in the grid into new lines
 * or into the item picker, which ends in editor_.pickItem().
 */
#include "substock/ui/SubStockInEditForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "substock/ui/ProductSubSelectForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Positions in the constructor's column list, counted from 0 with the row number: name is 1, icode
// 2, sum_price 3 and qty_in 4. Moving a column there means changing these as well.
constexpr int kNameColumn = 1;
constexpr int kQtyColumn = 4;
const QString kMoney = QStringLiteral(",0.00;-,0.00");

// Posts each change straight away, so no header edit is left pending between signals. edit() is
// called only from Browse, since a record already being edited or inserted can take the value as
// it is.
void setHeader(RecordSet& h, QStringView field, const QVariant& value)
{
    if (h.state() == RecordSet::State::Browse)
        h.edit();
    h.setValue(field, value);
    h.post();
}

}  // namespace

SubStockInEditForm::SubStockInEditForm(SubStockLinks links, qint64 receiptId, QWidget* parent)
    : EditorDialog(*links.ui, parent),
      links_(links),
      editor_(*links.local, *links.session, *links.ui),
      docNo_(new QLineEdit(this)),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime))
{
    setWindowTitle(QStringLiteral("รายการรับเข้า"));
    // Loads the header and lines that the grid, the number box and the date box read below.
    editor_.open(receiptId);
    grid_ = new RecordSetGrid(
        editor_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("รหัส"), QStringLiteral("icode")),
         GridColumn::field(QStringLiteral("ราคารับรวม"), QStringLiteral("sum_price"))
             .format(kMoney)
             .editable()
             .sum(),
         GridColumn::field(QStringLiteral("จำนวนรับเข้า"), QStringLiteral("qty_in"))
             .format(QStringLiteral(",0"))
             .editable(),
         GridColumn::field(QStringLiteral("แถม"), QStringLiteral("qty_free"))
             .format(QStringLiteral(",0"))
             .editable(),
         GridColumn::field(QStringLiteral("ราคาทุนต่อหน่วย"), QStringLiteral("in_price"))
             .format(kMoney)
             .editable(),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")).editable(),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")).editable()},
        this);

    RecordSet& header = editor_.header();
    docNo_->setText(header.value(u"ds_doc_no").toString());
    date_->setDateTime(header.value(u"ds_substockin_date").toDateTime());
    date_->setMinimumWidth(180);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรับเข้า"), this));
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("เลขที่ใบส่งของ"), docNo_);
    head->addRow(QStringLiteral("วันที่รับเข้า"), date_);
    layout->addLayout(head);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึก"), this);
    auto* costs = new QPushButton(QStringLiteral("คานวณภาษี"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(save);
    buttons->addWidget(costs);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1100, 620);

    UiServices& ui = *links_.ui;
    connect(docNo_, &QLineEdit::textEdited, this,
            [this](const QString& text) { setHeader(editor_.header(), u"ds_doc_no", text); });
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& when) { setHeader(editor_.header(), u"ds_substockin_date", when); });
    // The signal covers edits in the other columns too, so the current column decides whether the
    // quantity step runs. The record set's cursor is moved to the grid's row first, because qty_in
    // is read from the current record.
    connect(grid_->model(), &GridModel::recordsEdited, this, guarded(ui, [this] {
                if (grid_->view()->currentIndex().column() != kQtyColumn)
                    return;
                editor_.lines().moveTo(grid_->currentRow());
                editor_.setQuantity(int(editor_.lines().value(u"qty_in").toLongLong()));
                grid_->reload();
            }));
    connect(grid_, &RecordSetGrid::rowActivated, this, guarded(ui, [this] {
                if (grid_->view()->currentIndex().column() == kNameColumn)
                    pickItem(QString());
            }));
    // Installed after grid_ is set, since eventFilter() dereferences it for each event it
    // receives.
    grid_->view()->installEventFilter(this);
    connect(costs, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.computeUnitCosts();
                grid_->reload();
            }));
    // When the save does not succeed the dialog stays open, and the reload shows the lines as
    // editor_ now holds them.
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
                else
                    grid_->reload();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

SubStockInEditForm::~SubStockInEditForm()
{
    // The base class destroys date_ after editor_, so a signal during teardown would otherwise
    // reach a header that no longer exists.
    disconnect(date_, nullptr, this, nullptr);
}

bool SubStockInEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->view()) {
        // Focus entering an empty grid gives the user a line to type in. The event still goes on
        // to the base class, unlike the handled keys below, which return true and never reach the
        // table.
        if (event->type() == QEvent::FocusIn && editor_.lines().isEmpty()) {
            addLine();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int column = grid_->view()->currentIndex().column();
            // With three lines the last row is 2, so Down on row 2 appends a line, while on row 1
            // it moves the cursor as usual.
            if (key->key() == Qt::Key_Down && grid_->currentRow() == editor_.lines().rowCount() - 1) {
                addLine();
                return true;
            }
            // Cursor keys carry no text, trimmed() rules out space, Tab and Enter, and isPrint()
            // rejects control characters such as Escape. The emptiness test has to come before
            // at(0), which needs at least one character.
            if (column == kNameColumn && !key->text().trimmed().isEmpty() && key->text().at(0).isPrint()) {
                pickItem(key->text());
                return true;
            }
        }
    }
    return EditorDialog::eventFilter(watched, event);
}

void SubStockInEditForm::addLine()
{
    editor_.addLine();
    grid_->reload();
    grid_->setCurrentRow(editor_.lines().rowCount() - 1);
}

void SubStockInEditForm::pickItem(const QString& text)
{
    if (editor_.lines().isEmpty())
        addLine();
    // The row is remembered before the dialog opens, and a grid without a current row (-1) falls
    // back to row 0, which exists because of the step above.
    const int row = std::max(0, grid_->currentRow());
    ProductSubSelectForm picker(*links_.local, *links_.ui, false, this);
    picker.setInitialText(text);
    picker.placeAt(*grid_->view()->viewport());
    picker.exec();
    // Any edit pending in the lines is posted before the cursor moves, then the picked item goes
    // to the remembered row. The result of exec() is not consulted, so editor_.pickItem() also
    // runs after a cancelled picker, with whatever icode() and name() return.
    editor_.lines().post();
    editor_.lines().moveTo(row);
    editor_.pickItem(picker.icode(), picker.name());
    grid_->reload();
    grid_->setCurrentRow(row);
}

}  // namespace orvane
