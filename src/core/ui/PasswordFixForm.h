#pragma once

#include "core/app/PasswordRepair.h"

#include <QDialog>

class QLineEdit;

namespace orvane {

class RecordSetGrid;
class UiServices;

// "PasswordFixForm": the HIS's users, and a new password for the one
// selected ("Update Password"). Modal, for one use. The list is read when
// the window is made (DatabaseError when it cannot be).
class PasswordFixForm : public QDialog {
    Q_OBJECT
public:
    PasswordFixForm(PasswordRepair repair, UiServices& ui, QWidget* parent = nullptr);

private:
    void showSelected();
    void updatePassword();

    PasswordRepair repair_;
    RecordSetGrid* grid_;
    QLineEdit* loginName_;
    QLineEdit* newPassword_;
};

}  // namespace orvane
