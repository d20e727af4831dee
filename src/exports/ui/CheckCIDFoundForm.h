#pragma once

#include "exports/CheckCIDFound.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class RecordSetGrid;

// The population check "ตรวจสอบประชากร" (a maximised child window): a
// workbook's rows in a grid (invalid numbers marked), and the numbers the
// population register holds in the memo.
class CheckCIDFoundForm : public QWidget {
    Q_OBJECT
public:
    CheckCIDFoundForm(DataSource& his, UiServices& ui, QWidget* parent = nullptr);

    CheckCIDFound& check() { return check_; }
    QLineEdit* fileName() const { return fileName_; }
    QPlainTextEdit* memo() const { return memo_; }

private:
    void openFile();
    void findCids();

    UiServices& ui_;
    CheckCIDFound check_;
    QLineEdit* fileName_;
    RecordSetGrid* grid_;
    QPlainTextEdit* memo_;
};

}  // namespace orvane
