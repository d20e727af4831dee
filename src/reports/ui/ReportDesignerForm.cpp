/*
 * Shows a list of reports and lets the user edit, run, design, print and save the chosen one. The
 * widgets hold little state of their own: actions go to editor_, and the form then redraws from
 * what editor_ returns. Choosing a row loads the report into the fields, the SQL text and the
 * parameter table. Typed SQL goes back to editor_ through textChanged, after which recolour()
 * marks the parameter ranges again. The recolouring_ flag keeps the form's own changes to the text
 * out of that loop.
 */
#include "reports/ui/ReportDesignerForm.h"

#include "core/source/DataSource.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/BusyGuard.h"
#include "core/util/UiServices.h"
#include "reports/StoredReport.h"
#include "reports/ui/ReportPrinting.h"
#include "reports/ui/designer/ReportLayoutDesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvane::reports {

namespace {

// A key that changes the editor's text, and so moves the stored offsets:
// a typed character, or cut, paste, undo and redo. Copying and moving the
// caret leave the parameter list alone.
bool changesText(const QKeyEvent& key)
{
    // These are tested before the modifiers, because paste and its like usually come with Ctrl
    // held and would otherwise be turned away below.
    if (key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Paste) ||
        key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo))
        return true;
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    // Arrow keys carry no text and drop out here. Backspace carries a control character and counts
    // as a change; Escape carries one too, so it is excluded by name.
    return !key.text().isEmpty() && key.key() != Qt::Key_Escape;
}

}  // namespace

// work_ copies workFolder while editor_ moves from it, so work_ has to be declared ahead of
// editor_ in the class: members are initialised in declaration order.
ReportDesignerForm::ReportDesignerForm(DataSource& source, UiServices& ui, QDir clientFolder, QDir workFolder,
                                       bool online, QWidget* parent)
    : QDialog(parent),
      source_(source),
      ui_(ui),
      work_(workFolder),
      editor_(source, ui, std::move(clientFolder), std::move(workFolder), online),
      printing_(std::make_unique<ReportPrinting>(source, source, ui, online, this))
{
    const QString title = online ? QStringLiteral("Dw Report Designer") : QStringLiteral("Report Designer");
    setWindowTitle(title);
    setModal(true);
    // Closing the window only hides it, so its lifetime stays with the code that created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1240, 760);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(title, this));
    auto* split = new QSplitter(this);
    split->addWidget(buildReportList(online, split));
    split->addWidget(buildDetail(online, split));
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({330, 900});
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("ปิด"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Connects widgets from both the SQL area and the detail panel, so it has to follow their
    // construction.
    connectEditing();
    runGuarded(ui_, [this, online] {
        if (moduleFilter_) {
            // Filling the box would otherwise emit currentTextChanged and start a search.
            const QSignalBlocker block(moduleFilter_);
            // The blank first entry leaves the module text empty until the user picks one.
            moduleFilter_->addItem(QString());
            moduleFilter_->addItems(editor_.modules());
        }
        // Online, the list is filled at once; the local designer waits for a search or a change of
        // module.
        if (online)
            search();
    });
}

ReportDesignerForm::~ReportDesignerForm() = default;

// The row must already belong to a widget's layout, since parentWidget() supplies the button's
// parent. An empty action leaves the button unconnected.
QPushButton* ReportDesignerForm::addButton(QBoxLayout* row, QStyle::StandardPixmap icon, const QString& text,
                                           std::function<void()> action)
{
    auto* button = new QPushButton(style()->standardIcon(icon), text, row->parentWidget());
    row->addWidget(button);
    if (action)
        connect(button, &QPushButton::clicked, this, guarded(ui_, std::move(action)));
    return button;
}

// The left side: add / import / remove, the search, the module filter of the
// local designer, and the report list.
QWidget* ReportDesignerForm::buildReportList(bool online, QWidget* parent)
{
    reportBox_ = new QGroupBox(QStringLiteral("รายงาน"), parent);
    auto* left = new QVBoxLayout(reportBox_);
    auto* actions = new QHBoxLayout;
    left->addLayout(actions);
    addButton(actions, QStyle::SP_FileIcon, QStringLiteral("เพิ่ม"), [this] { addReport(); });
    addButton(actions, QStyle::SP_DialogOpenButton, QStringLiteral("นำเข้า"), [this] { importReport(); });
    addButton(actions, QStyle::SP_TrashIcon, QStringLiteral("ลบ"), [this] { removeReport(); });
    auto* searchRow = new QHBoxLayout;
    left->addLayout(searchRow);
    searchText_ = new QLineEdit(reportBox_);
    searchText_->setPlaceholderText(QStringLiteral("ค้นหา"));
    searchRow->addWidget(searchText_, 1);
    addButton(searchRow, QStyle::SP_FileDialogContentsView, QString(), [this] {
        search();
    })->setToolTip(QStringLiteral("ค้นหา"));
    connect(searchText_, &QLineEdit::returnPressed, this, guarded(ui_, [this] { search(); }));
    // moduleFilter_ and all_ are created only for the local designer, so code that uses them has
    // to test them first.
    if (!online) {
        auto* filter = new QHBoxLayout;
        filter->addWidget(new QLabel(QStringLiteral("Module"), reportBox_));
        moduleFilter_ = new QComboBox(reportBox_);
        moduleFilter_->setEditable(true);
        filter->addWidget(moduleFilter_, 1);
        all_ = new QCheckBox(QStringLiteral("ALL"), reportBox_);
        filter->addWidget(all_);
        left->addLayout(filter);
        // The box is editable, so each change of its text searches again. ALL has no connection of
        // its own and counts from the next search.
        connect(moduleFilter_, &QComboBox::currentTextChanged, this, guarded(ui_, [this] { search(); }));
    }
    QVector<GridColumn> columns{GridColumn::field(QStringLiteral("รายงาน"), QStringLiteral("name"))};
    if (online)
        columns << GridColumn::field(QStringLiteral("Module"), QStringLiteral("module"));
    // The name has to stay in column 0, where the row handler below reads it.
    list_ = RecordSet({FieldDef{QStringLiteral("name"), FieldType::String},
                       FieldDef{QStringLiteral("sqltext"), FieldType::Text},
                       FieldDef{QStringLiteral("module"), FieldType::String}});
    reportGrid_ = new RecordSetGrid(list_, columns, reportBox_);
    left->addWidget(reportGrid_, 1);
    connect(reportGrid_, &RecordSetGrid::currentRowChanged, this, guarded(ui_, [this](int row) {
                // A row outside the list, such as -1 for no current row, chooses nothing.
                if (row >= 0 && row < list_.rowCount())
                    chooseReport(list_.valueAt(row, 0).toString());
            }));
    return reportBox_;
}

// The right side: the report's actions, its file name and module, and below
// them the SQL, the parameter list and the result of "View Result".
QWidget* ReportDesignerForm::buildDetail(bool online, QWidget* parent)
{
    auto* detail = new QGroupBox(QStringLiteral("Pipeline Detail"), parent);
    auto* right = new QVBoxLayout(detail);
    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    addButton(buttons, QStyle::SP_FileDialogDetailedView, QStringLiteral("Design "), [this] { design(); });
    save_ = addButton(buttons, QStyle::SP_DialogSaveButton, QStringLiteral("Save"), [this] { saveReport(); });
    // Only design() can enable Save again; editing the name, the module or the SQL does not.
    save_->setEnabled(false);
    addButton(buttons, QStyle::SP_MediaPlay, QStringLiteral("View Result"), [this] { viewResult(); });
    addButton(buttons, QStyle::SP_ArrowUp, QStringLiteral("ส่งออก"), [this] { exportReport(); });
    addButton(buttons, QStyle::SP_FileDialogContentsView, QStringLiteral("Print"), [this] { printReport(); });
    if (online) {
        // Kept where the data-centre window has it; it has no action.
        buttons->addWidget(new QPushButton(QStringLiteral("SQL Center"), detail));
    }
    buttons->addStretch();
    auto* names = new QFormLayout;
    fileName_ = new QLineEdit(detail);
    module_ = new QLineEdit(detail);
    names->addRow(QStringLiteral("ชื่อไฟล์"), fileName_);
    names->addRow(QStringLiteral("Module"), module_);
    right->addLayout(names);
    auto* sqlHeader = new QHBoxLayout;
    sqlHeader->addWidget(new QLabel(QStringLiteral("<b>Current SQL Statement</b>"), detail));
    sqlHeader->addStretch();
    addParam_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown),
                                QStringLiteral("Add to Parameter List"), detail);
    // Clicking it must not take the focus: leaving the editor disables it.
    addParam_->setFocusPolicy(Qt::NoFocus);
    addParam_->setEnabled(false);
    sqlHeader->addWidget(addParam_);
    right->addLayout(sqlHeader);
    right->addWidget(buildSqlArea(detail), 1);
    status_ = new QStatusBar(detail);
    status_->setSizeGripEnabled(false);
    right->addWidget(status_);
    return detail;
}

QWidget* ReportDesignerForm::buildSqlArea(QWidget* parent)
{
    lower_ = new QSplitter(Qt::Vertical, parent);
    sql_ = new QTextEdit(lower_);
    // Pasted text loses its formatting, so the only colours in the editor are those recolour()
    // sets.
    sql_->setAcceptRichText(false);
    sql_->setLineWrapMode(QTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A 9 point system font is raised to 11 and a 13 point one is kept. A font sized in pixels
    // reports -1 and also gets 11.
    mono.setPointSizeF(std::max(11.0, mono.pointSizeF()));
    sql_->setFont(mono);
    sql_->installEventFilter(this);
    lower_->addWidget(sql_);
    params_ = new QTableWidget(0, 3, lower_);
    params_->setHorizontalHeaderLabels(
        {QStringLiteral("Caption"), QStringLiteral("Position"), QStringLiteral("Value")});
    params_->horizontalHeader()->setStretchLastSection(true);
    params_->verticalHeader()->setVisible(false);
    params_->setSelectionBehavior(QAbstractItemView::SelectRows);
    params_->setSelectionMode(QAbstractItemView::SingleSelection);
    params_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    params_->setContextMenuPolicy(Qt::CustomContextMenu);
    lower_->addWidget(params_);
    // viewResult() finds this holder as widget(2) of the splitter, so it must remain the third
    // pane.
    auto* resultHolder = new QWidget(lower_);
    resultHolder->setLayout(new QVBoxLayout);
    resultHolder->layout()->setContentsMargins(0, 0, 0, 0);
    lower_->addWidget(resultHolder);
    lower_->setSizes({280, 140, 180});
    return lower_;
}

// The edits of the SQL text and of the parameter list, which touch only the
// editor's memory (no guard needed).
void ReportDesignerForm::connectEditing()
{
    // textEdited fires for the user's typing but not for setText(), so filling the fields in
    // chooseReport() does not write back to the editor.
    connect(fileName_, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.setFileName(t); });
    connect(module_, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.setModule(t); });
    connect(addParam_, &QPushButton::clicked, this, [this] {
        const QTextCursor c = sql_->textCursor();
        // The editor wants a start and a length: a selection from 10 to 15 is passed as 10 and 5,
        // whichever way it was dragged.
        editor_.addParameter(c.selectionStart(), c.selectionEnd() - c.selectionStart());
        showParameters();
        recolour();
    });
    connect(params_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // rowAt() gives -1 below the last row, where no menu opens.
        const int row = params_->rowAt(pos.y());
        if (row < 0)
            return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("Delete Param"), this, [this, row] {
            editor_.deleteParameter(row);
            showParameters();
            recolour();
        });
        menu.exec(params_->viewport()->mapToGlobal(pos));
    });
    connect(sql_, &QTextEdit::textChanged, this, [this] {
        // A change of format also emits textChanged. Without this test recolour() would set itself
        // off again, and loading a report would count as an edit.
        if (recolouring_)
            return;
        editor_.setSqlText(sql_->toPlainText());
        recolour();
    });
    connect(sql_, &QTextEdit::cursorPositionChanged, this,
            [this] { status_->showMessage(editor_.caretText(sql_->textCursor().position())); });
    // The focus test keeps the button disabled when the selection changes while the user is
    // elsewhere.
    connect(sql_, &QTextEdit::selectionChanged, this,
            [this] { addParam_->setEnabled(sql_->hasFocus() && sql_->textCursor().hasSelection()); });
}

void ReportDesignerForm::setSearchText(const QString& text)
{
    // Fills the box without searching, as setText() does not emit returnPressed.
    searchText_->setText(text);
}

void ReportDesignerForm::search()
{
    // Online there is no module box or ALL check, so the search gets an empty module and false.
    editor_.search(searchText_->text(), moduleFilter_ ? moduleFilter_->currentText() : QString(),
                   all_ && all_->isChecked());
    reloadReports();
}

void ReportDesignerForm::reloadReports()
{
    list_ = editor_.reports();
    reportGrid_->reload();
}

// The editor switches reports first, and every widget is then filled from it. Save goes off until
// the report has been through design().
void ReportDesignerForm::chooseReport(const QString& name)
{
    editor_.choose(name);
    save_->setEnabled(false);
    fileName_->setText(editor_.fileName());
    module_->setText(editor_.module());
    // While the flag is set, textChanged does not send the loaded text back to the editor. The
    // handler's recolouring is skipped too, hence the explicit call at the end.
    recolouring_ = true;
    sql_->setPlainText(editor_.sqlText());
    recolouring_ = false;
    showParameters();
    recolour();
}

bool ReportDesignerForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sql_) {
        if (event->type() == QEvent::KeyPress && changesText(*static_cast<QKeyEvent*>(event))) {
            // The filter runs before the text edit handles the key, so the editor hears of typing
            // while the text is still unchanged. The new text follows through textChanged.
            editor_.typed();
            showParameters();
        } else if (event->type() == QEvent::FocusOut) {
            addParam_->setEnabled(false);
        } else if (event->type() == QEvent::FocusIn) {
            // A selection can survive a loss of focus, and its return emits no selectionChanged,
            // so the button is set here.
            addParam_->setEnabled(sql_->textCursor().hasSelection());
        }
    }
    // The event is passed on, not consumed, so the key still reaches the text edit.
    return QDialog::eventFilter(watched, event);
}

// Table row i shows entry i, which "Delete Param" relies on when it passes the row number to the
// editor. setRowCount() drops surplus rows, and setItem() deletes the item it replaces.
void ReportDesignerForm::showParameters()
{
    const auto& entries = editor_.parameters();
    params_->setRowCount(int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        params_->setItem(i, 0, new QTableWidgetItem(entries[i].caption));
        params_->setItem(i, 1, new QTableWidgetItem(entries[i].position));
        params_->setItem(i, 2, new QTableWidgetItem(entries[i].value));
    }
    params_->resizeColumnsToContents();
}

void ReportDesignerForm::recolour()
{
    recolouring_ = true;
    QTextCursor all(sql_->document());
    // The whole text goes back to black first, so a range that is no longer a parameter loses its
    // blue. Merging leaves the font family and size as they were.
    all.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    black.setFontWeight(QFont::Normal);
    all.mergeCharFormat(black);
    QTextCharFormat blue;
    blue.setForeground(QColor(0x00, 0x40, 0xE0));
    blue.setFontWeight(QFont::Bold);
    for (const auto& [start, length] : editor_.parameterRanges()) {
        QTextCursor range(sql_->document());
        // The first call sets the anchor and the second extends the selection: start 10 and length
        // 5 colour the characters 10 to 14.
        range.setPosition(start);
        range.setPosition(start + length, QTextCursor::KeepAnchor);
        range.mergeCharFormat(blue);
    }
    recolouring_ = false;
}

void ReportDesignerForm::viewResult()
{
    {
        // The inner block limits the busy state to running the query; the grid is built after it.
        BusyGuard busy(ui_);
        result_ = editor_.viewResult();
    }
    QVector<GridColumn> columns;
    // Columns come from the result itself, since each statement can return other fields.
    for (const FieldDef& f : result_.fields())
        columns << GridColumn::field(f.name, f.name);
    QWidget* holder = lower_->widget(2);
    // The old grid goes before a new one is built for the new columns; on the first run there is
    // none and deleting null does nothing.
    delete resultGrid_;
    resultGrid_ = new RecordSetGrid(result_, columns, holder);
    holder->layout()->addWidget(resultGrid_);
    status_->showMessage(QStringLiteral("%1 แถว").arg(result_.rowCount()));
}

void ReportDesignerForm::addReport()
{
    // The list is re-read without a new search, whereas importing and removing search again with
    // the current filter. When the editor returns false, the list is left alone.
    if (editor_.add(searchText_->text()))
        reloadReports();
}

void ReportDesignerForm::importReport()
{
    if (editor_.importFile())
        search();
}

void ReportDesignerForm::removeReport()
{
    if (editor_.removeChosen())
        search();
}

void ReportDesignerForm::exportReport()
{
    editor_.exportChosen();
}

// The previous printing object is destroyed here. The new one must not be null, as printing and
// previewing use it without a test.
void ReportDesignerForm::setPrinting(std::unique_ptr<ReportPrinting> printing)
{
    printing_ = std::move(printing);
}

void ReportDesignerForm::printReport()
{
    if (editor_.chosen().isEmpty())
        return;
    printing_->showReport(editor_.chosen());
}

void ReportDesignerForm::design()
{
    // When the editor declines to begin, no designer opens and Save keeps its state.
    if (!editor_.beginDesign()) {
        return;
    }
    // The designer works on the editor's own document, and its callback can preview that document
    // while the window is still open.
    ReportLayoutDesigner designer(editor_.document(), &editor_.designRows(),
                                  guarded(ui_, [this] { preview(); }), this);
    designer.exec();
    // Runs however the designer was closed; only then is the editor asked whether Save applies.
    editor_.finishDesign();
    save_->setEnabled(editor_.saveEnabled());
}

// Assembles a report from the editor's present state, so the preview includes changes not yet
// saved. printReport() instead passes just the chosen name.
void ReportDesignerForm::preview()
{
    StoredReport report;
    report.name = editor_.fileName();
    report.templateText = editor_.document().save();
    report.sqltext = editor_.sqlText();
    report.sqlparam = editor_.sqlparam();
    printing_->preview(report, editor_.parameterValues());
}

void ReportDesignerForm::saveReport()
{
    editor_.setFileName(fileName_->text());
    editor_.setModule(module_->text());
    // A successful save closes the form as accepted. Otherwise it stays open with Save still
    // enabled, so the user can try again.
    if (editor_.save()) {
        save_->setEnabled(false);
        accept();
    }
}

}  // namespace orvane::reports
