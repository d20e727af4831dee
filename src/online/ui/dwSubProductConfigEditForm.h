#pragma once

#include "online/DwSubProductConfigEditor.h"

#include "core/ui/EditorDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orvane {

// The item editor window of the online product setup, over a
// DwSubProductConfigEditor. Fields are written to the item when saved.
class dwSubProductConfigEditForm : public EditorDialog {
    Q_OBJECT
public:
    dwSubProductConfigEditForm(DataSource& dw, DataSource& local, UiServices& ui, qint64 departmentId,
                               const QString& icode, QWidget* parent = nullptr);

    // An existing item: "สร้างรหัส" off, the copy panel hidden, and the icode
    // locked when the item came from the HIS.
    void lockExisting(bool lockIcode);

    DwSubProductConfigEditor& editor() { return editor_; }

private:
    void showItem();
    void takeFields();
    void copyFromStore();
    void matchPcu();

    DataSource& dw_;
    DataSource& local_;
    UiServices& ui_;
    DwSubProductConfigEditor editor_;
    QLineEdit* icode_;
    QPushButton* makeCode_;
    QLineEdit* name_;
    QLineEdit* units_;
    QLineEdit* packName_;
    QSpinBox* packQty_;
    QSpinBox* qtyPerPack_;
    QSpinBox* packRatio_;
    QLineEdit* strength_;
    QLineEdit* dosageForm_;
    QComboBox* group_;
    QSpinBox* itemMax_;
    QSpinBox* itemMin_;
    QCheckBox* inUse_;
    QGroupBox* copyPanel_;
    QComboBox* store_;
    QLineEdit* pcuIcode_;
    QLabel* pcuName_;
};

}  // namespace orvane
