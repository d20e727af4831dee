/*
 * Lets a user be picked on the left and sub-stocks be granted to or revoked from that user on the
 * right. permissions_ holds the users, the departments and the chosen user's grants, and the two
 * grids display its record sets. Choosing, granting and revoking each go to permissions_ first and
 * then redraw the granted grid. The save button calls save() and closes the window; the close
 * button closes it without that call.
 */
#include "substock/ui/PermissionSubStockForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

// links.local and links.ui are both dereferenced here, so neither may be null.
PermissionSubStockForm::PermissionSubStockForm(SubStockLinks links, QWidget* parent)
    : QWidget(parent), links_(links), permissions_(*links.local), department_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("สิทธิ์การใช้งาน"));
    // The form deletes itself when closed, so it must be created with new, and no member may be
    // used once it is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to precede the grids and the combo box, which take their users, grants and departments
    // from it.
    permissions_.open();
    users_ = new RecordSetGrid(permissions_.users(),
                               {GridColumn::field(QStringLiteral("ชื่อผู้ใช้"), QStringLiteral("name")).width(30),
                                GridColumn::field(QStringLiteral("loginname"), QStringLiteral("loginname"))},
                               this);
    granted_ = new RecordSetGrid(
        permissions_.granted(),
        {GridColumn::field(QStringLiteral("แผนก"), QStringLiteral("department_name")).width(36),
         GridColumn::field(QStringLiteral("department_id"), QStringLiteral("department_id"))},
        this);
    users_->setObjectName(QStringLiteral("users"));
    granted_->setObjectName(QStringLiteral("granted"));
    // Only the name from column 1 is kept in the combo box, with no id beside it, which is why
    // grant() is given a name.
    const RecordSet& departments = permissions_.departments();
    for (int r = 0; r < departments.rowCount(); ++r)
        department_->addItem(departments.valueAt(r, 1).toString());
    // Starts with no sub-stock chosen; currentText() is empty until the user picks one.
    department_->setCurrentIndex(-1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการจ่าย"), this));
    auto* body = new QHBoxLayout;
    auto* left = new QGroupBox(QStringLiteral("ชื่อผู้ใช้"), this);
    (new QVBoxLayout(left))->addWidget(users_);
    auto* right = new QGroupBox(QStringLiteral("คลังย่อย"), this);
    auto* rightLayout = new QVBoxLayout(right);
    auto* addRow = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่ม"), this);
    addRow->addWidget(department_, 1);
    addRow->addWidget(add);
    rightLayout->addLayout(addRow);
    rightLayout->addWidget(granted_, 1);
    body->addWidget(left, 1);
    body->addWidget(right, 1);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 600);

    UiServices& ui = *links_.ui;
    // Row numbers of the grid are used directly as rows of users(), whose column 0 identifies the
    // user. A row outside the record set, such as -1 for no selection, leaves the chosen user as
    // it was.
    connect(users_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this](int row) {
                const RecordSet& u = permissions_.users();
                if (row >= 0 && row < u.rowCount())
                    permissions_.chooseUser(u.valueAt(row, 0).toString());
                showGranted();
            }));
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] {
                permissions_.grant(department_->currentText());
                showGranted();
            }));
    // The row is checked against granted() before its column 0 is read as the id to revoke, so the
    // menu does nothing but redraw when no row is selected.
    addMenuItem(granted_, QStringLiteral("ลบ"), ui, [this] {
        const int row = granted_->currentRow();
        const RecordSet& g = permissions_.granted();
        if (row >= 0 && row < g.rowCount())
            permissions_.revoke(g.valueAt(row, 0).toLongLong());
        showGranted();
    });
    // The window closes only after save() returns; if it throws, closeWindow() is skipped and the
    // grants stay on screen.
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                permissions_.save();
                closeWindow(this);
            }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Redraws the right grid alone, so the user list keeps its current row.
void PermissionSubStockForm::showGranted()
{
    granted_->reload();
}

}  // namespace orvane
