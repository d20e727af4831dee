#include "core/ui/PopupPicker.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

PopupPicker::PopupPicker(QVector<GridColumn> columns, QString keyField, Search search, UiServices& ui,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      ui_(ui),
      keyField_(std::move(keyField)),
      searchFn_(std::move(search)),
      search_(new QLineEdit(this)),
      checks_(new QHBoxLayout),
      grid_(new RecordSetGrid(rows_, std::move(columns), this))
{
    setObjectName(QStringLiteral("PopupPicker"));
    setStyleSheet(
        QStringLiteral("#PopupPicker { background: #FFFFC0; border: 1px solid #A0A000; }"
                       "QTableView { selection-background-color: #FFFF00; selection-color: black; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(search_);
    layout->addLayout(checks_);
    layout->addWidget(grid_, 1);
    checks_->addStretch();
    grid_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    search_->installEventFilter(this);
    grid_->view()->installEventFilter(this);
    connect(search_, &QLineEdit::textChanged, this, guarded(ui_, [this] {
                if (!search_->text().isEmpty())
                    runSearch();
            }));
    connect(grid_, &RecordSetGrid::rowActivated, this, [this] { take(); });
    resize(640, 360);
}

PopupPicker::~PopupPicker() = default;

QCheckBox* PopupPicker::addCheckBox(const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, this);
    box->setChecked(checked);
    box->setFocusPolicy(Qt::NoFocus);
    checks_->insertWidget(checks_->count() - 1, box);
    connect(box, &QCheckBox::toggled, this, guarded(ui_, [this] { runSearch(); }));
    return box;
}

void PopupPicker::setInitialText(const QString& text)
{
    initialText_ = text;
}

void PopupPicker::placeAt(const QWidget& anchor)
{
    move(anchor.mapToGlobal(QPoint(-3, -3)));
}

void PopupPicker::runSearch()
{
    rows_ = searchFn_(search_->text().trimmed());
    grid_->reload();
    if (rows_.rowCount() > 0)
        grid_->setCurrentRow(0);
}

void PopupPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    search_->setEnabled(false);
    search_->setEnabled(true);
    search_->setText(initialText_);
    search_->setFocus();
    search_->end(false);
}

void PopupPicker::take()
{
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    rows_.moveTo(row);
    chosenKey_ = rows_.value(keyField_).toString();
    accept();
}

void PopupPicker::reject()
{
    chosenKey_.clear();
    QDialog::reject();
}

void PopupPicker::moveRow(int delta)
{
    const int count = grid_->model()->rowCount();
    if (count == 0)
        return;
    grid_->setCurrentRow(std::clamp(grid_->currentRow() + delta, 0, count - 1));
}

bool PopupPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == search_) {
        if (enter) {
            take();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            moveRow(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
    } else if (watched == grid_->view()) {
        if (enter) {
            take();
            return true;
        }
        if (key == Qt::Key_Backspace) {
            search_->setFocus();
            search_->end(false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvane
