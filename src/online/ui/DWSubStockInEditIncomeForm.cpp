/*
 * Shows one stock receipt for adding or viewing, with its header fields above a grid of lines. The
 * data lives in editor_: header widgets write each change straight into its header record, and the
 * grid displays its lines. Whether the receipt is new is settled once on opening and decides if
 * lines can be added, removed or changed. Line handlers move the record set to the grid's row
 * before acting and reload the grid afterwards, since the two keep separate positions.
 */
#include "online/ui/DWSubStockInEditIncomeForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/LookupCombo.h"
#include "core/ui/RecordSetGrid.h"
#include "online/ui/DwProductSubSelectForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {
// Position of the drug_name column in the grid's column list, counted from 0 after the row number.
// It has to follow any reordering of that list, or activating the item cell would no longer open
// the picker.
constexpr int kItemColumn = 1;
}  // namespace

DWSubStockInEditIncomeForm::DWSubStockInEditIncomeForm(DataSource& dw, const SessionState& session,
                                                       UiServices& ui, qint64 departmentId, qint64 receiptId,
                                                       QWidget* parent)
    : EditorDialog(ui, parent),
      dw_(dw),
      ui_(ui),
      editor_(dw, session, ui),
      docNo_(new QLineEdit(this)),
      date_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      type_(new LookupCombo(this)),
      sourceLabel_(new QLabel(QStringLiteral("รับเข้าจาก"), this)),
      source_(new LookupCombo(this))
{
    setWindowTitle(QStringLiteral("รายการรับเข้า"));
    // The editor must be open before anything below, as isNew(), the lines, the header and the
    // lookup lists all come from it.
    editor_.open(departmentId, receiptId);
    // Fixed for the life of the dialog. It governs the lines only; the header fields and the save
    // button work for an existing receipt too.
    const bool adding = editor_.isNew();
    grid_ = new RecordSetGrid(
        editor_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("drug_name")).width(44),
         GridColumn::field(QString(), QStringLiteral("icode")),
         GridColumn::field(QStringLiteral("จำนวนรับเข้า"), QStringLiteral("qty_in"))
             .format(QStringLiteral(",0"))
             .editable(adding),
         GridColumn::field(QStringLiteral("ราคาทุนต่อหน่วย"), QStringLiteral("in_price"))
             .format(QStringLiteral(",0.00;-,0.00"))
             .editable(adding),
         GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")).editable(adding),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")).editable(adding)},
        this);

    RecordSet& header = editor_.header();
    docNo_->setText(header.value(u"ds_doc_no").toString());
    date_->setDateTime(header.value(u"ds_substockin_date").toDateTime());
    type_->setItems(editor_.types(), QStringLiteral("ds_substockin_type_code"), QStringLiteral("name"));
    // A receipt without a type shows an empty combo box rather than the first type in the list,
    // which would look like a choice already made.
    if (header.value(u"ds_substockin_type_code").isNull())
        type_->setCurrentIndex(-1);
    else
        type_->setCurrentKey(header.value(u"ds_substockin_type_code"));
    source_->setItems(editor_.sources(), QStringLiteral("ds_substockin_from_code"), QStringLiteral("name"));
    source_->setCurrentKey(header.value(u"ds_substockin_from_code"));
    // On opening, the stored type decides whether a source is shown. After that chooseType()
    // decides it from the editor's answer, so the two must agree on which type needs one.
    const bool needsSource =
        header.value(u"ds_substockin_type_code").toString() == DwSubStockInIncomeEditor::kSourceType;
    sourceLabel_->setVisible(needsSource);
    source_->setVisible(needsSource);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการรับเข้า"), this));
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("เลขที่อ้างอิง"), docNo_);
    head->addRow(QStringLiteral("วันที่รับเข้า"), date_);
    head->addRow(QStringLiteral("ประเภทรับเข้า"), type_);
    head->addRow(sourceLabel_, source_);
    layout->addLayout(head);
    layout->addWidget(new QLabel(QStringLiteral("รายละเอียด"), this));
    auto* lineButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการ"), this);
    auto* remove = new QPushButton(QStringLiteral("ลบรายการ"), this);
    add->setEnabled(adding);
    remove->setEnabled(adding);
    lineButtons->addWidget(add);
    lineButtons->addWidget(remove);
    lineButtons->addStretch();
    layout->addLayout(lineButtons);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึก"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1000, 600);

    // The connections come after the fields are filled. Made earlier, loading the stored type
    // could run chooseType(), which clears the source just restored.
    connect(docNo_, &QLineEdit::textEdited, this,
            [this](const QString& text) { setHeader(u"ds_doc_no", text); });
    connect(date_, &BuddhistDateEdit::dateTimeChanged, this,
            [this](const QDateTime& when) { setHeader(u"ds_substockin_date", when); });
    connect(type_, &LookupCombo::keyChanged, this, guarded(ui, [this] { chooseType(); }));
    connect(source_, &LookupCombo::keyChanged, this,
            guarded(ui, [this] { editor_.chooseSource(source_->currentText()); }));
    // The order matters: pickItem() works on the grid's current row, so the new line has to be
    // posted, shown and made current before the picker opens for it.
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.appendLine();
                editor_.lines().post();
                grid_->reload();
                grid_->setCurrentRow(editor_.lines().rowCount() - 1);
                pickItem();
            }));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (editor_.lines().isEmpty())
            return;
        // remove() acts on the record set's own position, which does not follow the grid's
        // selection, so it is moved there first.
        editor_.lines().moveTo(grid_->currentRow());
        editor_.lines().remove();
        grid_->reload();
    });
    // Activating any other column does nothing here, and lines of an existing receipt never open
    // the picker.
    connect(grid_, &RecordSetGrid::rowActivated, this, guarded(ui, [this, adding] {
                if (adding && grid_->view()->currentIndex().column() == kItemColumn)
                    pickItem();
            }));
    // A save that returns false keeps the dialog open with the entries in place, and the reload
    // shows the lines as the editor left them.
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                if (editor_.save())
                    accept();
                else
                    grid_->reload();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

// Called for each change of a header widget. Only a record in the Browse state needs edit() first;
// in any other state the value is set directly, so a series of keystrokes doesn't restart the
// edit.
void DWSubStockInEditIncomeForm::setHeader(QStringView field, const QVariant& value)
{
    RecordSet& header = editor_.header();
    if (header.state() == RecordSet::State::Browse)
        header.edit();
    header.setValue(field, value);
}

// The editor is told of the type first, because the source list is read from it afterwards. The
// source is then deselected so that one belonging to the previous type doesn't stay on show.
void DWSubStockInEditIncomeForm::chooseType()
{
    const bool needsSource = editor_.chooseType(type_->currentText());
    source_->setItems(editor_.sources(), QStringLiteral("ds_substockin_from_code"), QStringLiteral("name"));
    source_->setCurrentIndex(-1);
    sourceLabel_->setVisible(needsSource);
    source_->setVisible(needsSource);
}

// Fills the current line from the item picker, for both the add button and activation of the item
// cell. If there are no lines yet, one is appended to receive the item.
void DWSubStockInEditIncomeForm::pickItem()
{
    if (editor_.lines().isEmpty())
        editor_.appendLine();
    // currentRow() is negative when nothing is selected; -1 becomes 0, the first line. The row is
    // remembered because both the record set and the grid are put back on it below.
    const int row = std::max(0, grid_->currentRow());
    editor_.lines().post();
    editor_.lines().moveTo(row);
    DwProductSubSelectForm picker(dw_, ui_, editor_.departmentId(), this);
    picker.placeAt(*grid_->view()->viewport());
    picker.exec();
    // The modal picker runs its own event loop, so the position is set again before the item is
    // written to the line.
    editor_.lines().moveTo(row);
    editor_.pickItem({picker.icode(), picker.name()});
    grid_->reload();
    grid_->setCurrentRow(row);
}

// The child widgets are deleted by the base class, after editor_ has already been destroyed. A
// date change signalled by date_ during that time would reach setHeader() and use the dead editor,
// so its connections to this dialog are cut first.
DWSubStockInEditIncomeForm::~DWSubStockInEditIncomeForm()
{
    disconnect(date_, nullptr, this, nullptr);
}

}  // namespace orvane
