#pragma once

#include <QDate>
#include <QDialog>

namespace orvane {
class BuddhistDateEdit;
}

namespace orvane::reports {

// The date-range dialog "Choose Date": two dates without time, "ตกลง" and
// "ยกเลิก". It does not check that the first date precedes the second.
class DateRangeInputForm : public QDialog {
    Q_OBJECT
public:
    DateRangeInputForm(const QDate& first, const QDate& second, QWidget* parent = nullptr);
    QDate first() const;
    QDate second() const;

private:
    BuddhistDateEdit* first_;
    BuddhistDateEdit* second_;
};

}  // namespace orvane::reports
