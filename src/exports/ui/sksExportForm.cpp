/*
 * Joins the entry fields and grids of the claim window to an exporter that holds all the record
 * sets. An admission number typed by the user is passed to the exporter, and the form then copies
 * the results into labels, PPA fields and grids. Grids without fixed columns are rebuilt through
 * replaceGrid() after a load, so their members must take the returned pointer. PPA input goes the
 * other way: takePpaFields() moves it into the exporter's row before a save or an export.
 */
#include "exports/ui/sksExportForm.h"

#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/BuddhistDateText.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/RecordSetGrid.h"
#include "exports/ui/ExportButton.h"
#include "exports/ui/RecordSetColumns.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The field name doubles as the caption, so it must be spelled as in the record set.
GridColumn text(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return GridColumn::field(name, name);
}

// A fixed block of the claim document, shown as it is written.
QWidget* fixedBlock(const QStringList& lines)
{
    auto* view = new QPlainTextEdit(lines.join(u'\n'));
    view->setReadOnly(true);
    return view;
}

}  // namespace

// The exporter is built before the grids, which refer to its record sets. The entry fields are
// created here and placed by the build functions, whose layouts move them into their boxes.
sksExportForm::sksExportForm(DataSource& his, const SessionState& session, UiServices& ui, QDir clientFolder,
                             QWidget* parent)
    : QWidget(parent),
      ui_(ui),
      exporter_(his, session, ui, std::move(clientFolder)),
      an_(new QLineEdit(this)),
      name_(new QLabel(this)),
      admit_(new QLabel(this)),
      discharge_(new QLabel(this)),
      ppaCode_(new QLineEdit(this)),
      ppaDateTime_(new BuddhistDateEdit(this, BuddhistDateEdit::Mode::DateTime)),
      log_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("ส่งออก"));
    // Lets the reply date stay blank; takePpaFields() stores a blank date as null.
    ppaDateTime_->setAllowNull(true);
    log_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildPatientBox(), 3);
    top->addWidget(buildPpaBox(), 2);
    layout->addLayout(top);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(buildTabs());
    split->addWidget(log_);
    split->setSizes({460, 200});
    layout->addWidget(split, 1);
    auto* bottom = new QHBoxLayout;
    auto* exportButton = makeExportButton(QStringLiteral("Export"), this);
    auto* values = makeExportButton(QStringLiteral("แสดงค่า"), this);
    bottom->addStretch();
    bottom->addWidget(values);
    bottom->addWidget(exportButton);
    layout->addLayout(bottom);
    connect(values, &QPushButton::clicked, this, guarded(ui_, [this] { showValues(); }));
    connect(exportButton, &QPushButton::clicked, this, guarded(ui_, [this] { exportDocument(); }));
    resize(1200, 760);
}

QWidget* sksExportForm::buildPatientBox()
{
    auto* box = new QGroupBox(QStringLiteral("ข้อมูลผู้ป่วย"), this);
    auto* form = new QFormLayout(box);
    auto* anRow = new QHBoxLayout;
    auto* show = makeExportButton(QStringLiteral("แสดงข้อมูล"), box);
    anRow->addWidget(an_);
    anRow->addWidget(show);
    form->addRow(QStringLiteral("AN"), anRow);
    form->addRow(QStringLiteral("ชื่อ"), name_);
    form->addRow(QStringLiteral("Admit"), admit_);
    form->addRow(QStringLiteral("จำหน่าย"), discharge_);
    connect(show, &QPushButton::clicked, this, guarded(ui_, [this] { showAdmission(); }));
    connect(an_, &QLineEdit::returnPressed, this, guarded(ui_, [this] { showAdmission(); }));
    return box;
}

QWidget* sksExportForm::buildPpaBox()
{
    auto* box = new QGroupBox(QStringLiteral("ข้อมูล PAA"), this);
    auto* form = new QFormLayout(box);
    auto* save = makeExportButton(QStringLiteral("บันทึก PPA"), box);
    form->addRow(QStringLiteral("เลขที่ตอบกลับ"), ppaCode_);
    form->addRow(QStringLiteral("วันที่ตอบกลับ PAA"), ppaDateTime_);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(save);
    saveRow->addStretch();
    form->addRow(QString(), saveRow);
    // The typed values must reach the PPA row first, since savePpa() is given no values of its
    // own.
    connect(save, &QPushButton::clicked, this, guarded(ui_, [this] {
                takePpaFields();
                exporter_.savePpa();
            }));
    return box;
}

// Creates the four grids that the other methods replace or reload, so it has to run in the
// constructor before a button can be pressed.
QWidget* sksExportForm::buildTabs()
{
    ipadt_ = new RecordSetGrid(exporter_.ipadt(), {}, this);
    ipdxop_ = new RecordSetGrid(exporter_.ipdxop(), {}, this);
    // This grid has fixed columns, unlike the other three, so showValues() can reload it and need
    // not replace it. That also keeps the connection to currentRowChanged below, which would be
    // lost with a new grid.
    invoices_ = new RecordSetGrid(exporter_.invoices(),
                                  {text("debt_doc_id"), text("InvNumber"), text("finance_number"),
                                   text("InvDT"), text("InvTotal").format(QStringLiteral(",0.00")),
                                   text("InvAddDiscount").format(QStringLiteral(",0.00"))},
                                  this);
    items_ = new RecordSetGrid(exporter_.items(), {}, this);
    auto* invoicePage = new QSplitter(Qt::Vertical, this);
    invoicePage->addWidget(invoices_);
    invoicePage->addWidget(items_);
    // Selecting an invoice loads its items and rebuilds the lower grid. The lambda reads items_
    // through the form at call time, because the pointer changes with each replacement. The grid
    // sits directly in the splitter, so replaceGrid() puts the new one in the same pane.
    connect(invoices_, &RecordSetGrid::currentRowChanged, this, guarded(ui_, [this](int row) {
                exporter_.showInvoiceItems(row);
                items_ = replaceGrid(items_, exporter_.items());
            }));

    auto* tabs = new QTabWidget(this);
    // The holder is the tab's page and gives replaceGrid() a layout to work in: the grid inside
    // can be swapped while the tab and its title stay. It is made without a parent because
    // addTab() takes it over.
    const auto page = [](QWidget* grid) {
        auto* holder = new QWidget;
        (new QVBoxLayout(holder))->addWidget(grid);
        return holder;
    };
    tabs->addTab(page(ipadt_), QStringLiteral("IPADT"));
    tabs->addTab(page(ipdxop_), QStringLiteral("IPDxOP"));
    tabs->addTab(invoicePage, QStringLiteral("Invoice"));
    // These three blocks are constants that do not depend on the admission, so no method refreshes
    // them.
    tabs->addTab(fixedBlock(ClaimDocument::kCipnClaim), QStringLiteral("CIPNCliam"));
    tabs->addTab(fixedBlock(ClaimDocument::kCoInsurance), QStringLiteral("CoInsurance"));
    tabs->addTab(fixedBlock(ClaimDocument::kPatCopay), QStringLiteral("PatCopay"));
    return tabs;
}

// Loads the admission typed in the AN field and shows its head data and PPA reply. The claim rows
// are left to showValues().
void sksExportForm::showAdmission()
{
    exporter_.showAdmission(an_->text());
    RecordSet& admission = exporter_.admission();
    // With no admission found the labels are cleared, so the name and dates of the one shown
    // before do not stay beside the new number.
    const bool found = !admission.isEmpty();
    name_->setText(found ? admission.value(u"ptname").toString() : QString());
    admit_->setText(found ? BuddhistDateText::fromDate(admission.value(u"regdate").toDate()) : QString());
    discharge_->setText(found ? BuddhistDateText::fromDate(admission.value(u"dchdate").toDate()) : QString());
    RecordSet& ppa = exporter_.ppa();
    ppaCode_->setText(ppa.value(u"ppa_code").toString());
    ppaDateTime_->setDateTime(ppa.value(u"ppa_datetime").toDateTime());
}

// The PPA fields are bound to the PPA row: what is typed is the row's value.
void sksExportForm::takePpaFields()
{
    RecordSet& ppa = exporter_.ppa();
    // Without a PPA row there is nothing to write to, and what was typed stays in the fields
    // alone.
    if (ppa.isEmpty())
        return;
    // A row already being edited or inserted keeps its state; edit() is called just for one that
    // is merely being browsed.
    if (ppa.state() == RecordSet::State::Browse)
        ppa.edit();
    ppa.setValue(u"ppa_code", ppaCode_->text().trimmed());
    // A blank date gives an invalid QDateTime, which is stored as null, so clearing the field also
    // clears the row's value.
    const QDateTime when = ppaDateTime_->dateTime();
    ppa.setValue(u"ppa_datetime", when.isValid() ? QVariant(when) : QVariant());
}

void sksExportForm::showValues()
{
    // Fills the exporter's sets first; the grids below take their columns and rows from them.
    exporter_.showValues(an_->text());
    ipadt_ = replaceGrid(ipadt_, exporter_.ipadt());
    ipdxop_ = replaceGrid(ipdxop_, exporter_.ipdxop());
    invoices_->reload();
    items_ = replaceGrid(items_, exporter_.items());
}

void sksExportForm::exportDocument()
{
    // Puts typed but unsaved PPA values in the row before the exporter runs.
    takePpaFields();
    // An empty result adds nothing to the log. A document is appended below the earlier ones, so
    // the log grows over several exports.
    if (const std::optional<QString> text =
            exporter_.exportDocument(an_->text(), QDateTime::currentDateTime()))
        log_->appendPlainText(*text);
}

// Inside an MDI area the close is refused and the window minimised; with any other parent, or
// none, the form closes as usual.
void sksExportForm::closeEvent(QCloseEvent* event)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // QMdiSubWindow asks its inner widget to close first and stays open when that widget
        // ignores the event.
        event->ignore();
        sub->showMinimized();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace orvane
