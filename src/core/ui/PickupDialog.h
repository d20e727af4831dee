#pragma once

#include <QDialog>

class QComboBox;

namespace orvane {

// The modal pick-list dialog "กรุณาเลือกรายการ": a fixed drop-down of texts
// (no free typing) with "ตกลง" and "ยกเลิก".
class PickupDialog : public QDialog {
    Q_OBJECT
public:
    PickupDialog(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int chosenIndex() const;  // -1 when nothing is chosen

private:
    QComboBox* list_;
};

}  // namespace orvane
