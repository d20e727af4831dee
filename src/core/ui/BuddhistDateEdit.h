#pragma once

#include <QDateTime>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace orvane {

// A date (or date-and-time) box that shows and takes Buddhist-era years
// ("31/01/2567") while its value is the Gregorian date. The drop-down button
// opens a month calendar. Up/Down change the day. A text that is not a date
// is put back to the last good value when the box loses the focus, and the
// box says why it refused it (beside the box, and inputRefused). The value
// may be null (an empty box) when allowNull is set.
class BuddhistDateEdit : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Date, DateTime };

    explicit BuddhistDateEdit(QWidget* parent = nullptr, Mode mode = Mode::Date);

    QDate date() const { return value_.date(); }
    QDateTime dateTime() const { return value_; }
    void setDate(const QDate& date);
    void setDateTime(const QDateTime& dateTime);
    void setAllowNull(bool allow) { allowNull_ = allow; }
    void setReadOnly(bool readOnly);
    QLineEdit* lineEdit() const { return edit_; }
    // Why the last refused text was refused ("" before any).
    QString lastRefusal() const { return refusal_; }

    QSize sizeHint() const override;

signals:
    void dateTimeChanged(const QDateTime& value);
    void editingFinished();
    void inputRefused(const QString& why);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitText();
    void showText();
    void stepDays(int days);
    void openCalendar();

    Mode mode_;
    QDateTime value_;
    bool allowNull_ = false;
    QString refusal_;
    QLineEdit* edit_;
    QToolButton* button_;
};

}  // namespace orvane
