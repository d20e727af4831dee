#include "core/ui/PasswordFixForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace orvane {

PasswordFixForm::PasswordFixForm(PasswordRepair repair, UiServices& ui, QWidget* parent)
    : QDialog(parent),
      repair_(std::move(repair)),
      grid_(new RecordSetGrid(repair_.users(),
                              {GridColumn::field(QStringLiteral("loginname"), QStringLiteral("loginname"))},
                              this)),
      loginName_(new QLineEdit(this)),
      newPassword_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("PasswordFixForm"));
    repair_.reload();
    grid_->reload();
    grid_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    loginName_->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("loginname"), loginName_);
    form->addRow(QStringLiteral("กำหนด รหัสผ่าน"), newPassword_);
    auto* update = new QPushButton(QStringLiteral("Update Password"), this);
    form->addRow(QString(), update);
    // Without a window manager there is no close box: the window closes here.
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    form->addRow(QString(), close);
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(form, 1);
    resize(720, 420);

    connect(grid_, &RecordSetGrid::currentRowChanged, this, &PasswordFixForm::showSelected);
    connect(update, &QPushButton::clicked, this, guarded(ui, [this] { updatePassword(); }));
    grid_->setCurrentRow(0);
    showSelected();
    setTabOrder(grid_->view(), newPassword_);
    setTabOrder(newPassword_, update);
}

void PasswordFixForm::showSelected()
{
    RecordSet& users = repair_.users();
    loginName_->setText(users.isEmpty() ? QString() : users.value(u"loginname").toString());
}

void PasswordFixForm::updatePassword()
{
    const QString loginName = loginName_->text();
    if (loginName.isEmpty())
        return;
    repair_.setPassword(loginName, newPassword_->text());
    grid_->reload();
    RecordSet& users = repair_.users();
    if (users.locate(u"loginname", loginName))
        grid_->setCurrentRow(users.position());
    showSelected();
}

}  // namespace orvane
