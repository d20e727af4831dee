#include "core/ui/BuddhistDateEdit.h"

#include "core/ui/BuddhistDateText.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>

namespace orvane {

BuddhistDateEdit::BuddhistDateEdit(QWidget* parent, Mode mode)
    : QWidget(parent), mode_(mode), edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    edit_->setPlaceholderText(mode_ == Mode::Date ? QStringLiteral("วว/ดด/ปปปป")
                                                  : QStringLiteral("วว/ดด/ปปปป ชช:นน:วว"));
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::editingFinished, this, [this] {
        commitText();
        emit editingFinished();
    });
    connect(button_, &QToolButton::clicked, this, &BuddhistDateEdit::openCalendar);
    setDateTime(QDateTime(QDate::currentDate(), mode_ == Mode::Date ? QTime(0, 0) : QTime::currentTime()));
}

void BuddhistDateEdit::setDate(const QDate& date)
{
    setDateTime(date.isValid() ? QDateTime(date, mode_ == Mode::Date ? QTime(0, 0) : value_.time())
                               : QDateTime());
}

void BuddhistDateEdit::setDateTime(const QDateTime& dateTime)
{
    const bool changed = dateTime != value_;
    value_ = dateTime;
    showText();
    if (changed)
        emit dateTimeChanged(value_);
}

void BuddhistDateEdit::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
    button_->setEnabled(!readOnly);
}

QSize BuddhistDateEdit::sizeHint() const
{
    const QString sample =
        mode_ == Mode::Date ? QStringLiteral("00/00/00000") : QStringLiteral("00/00/00000 00:00:000");
    const int width = edit_->fontMetrics().horizontalAdvance(sample) + button_->sizeHint().width() + 12;
    return {width, edit_->sizeHint().height()};
}

void BuddhistDateEdit::showText()
{
    edit_->setText(mode_ == Mode::Date ? BuddhistDateText::fromDate(value_.date())
                                       : BuddhistDateText::fromDateTime(value_));
}

void BuddhistDateEdit::commitText()
{
    const QString text = edit_->text().trimmed();
    if (text.isEmpty() && allowNull_) {
        setDateTime({});
        return;
    }
    if (mode_ == Mode::Date) {
        if (const auto date = BuddhistDateText::toDate(text)) {
            setDateTime(QDateTime(*date, QTime(0, 0)));
            return;
        }
    } else if (const auto dateTime = BuddhistDateText::toDateTime(text)) {
        setDateTime(*dateTime);
        return;
    }
    // Say why, where the user looks, before the good value comes back.
    refusal_ = BuddhistDateText::refusal(text, mode_ == Mode::DateTime);
    QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), refusal_, edit_);
    emit inputRefused(refusal_);
    showText();
}

void BuddhistDateEdit::stepDays(int days)
{
    commitText();
    if (value_.isValid())
        setDateTime(value_.addDays(days));
}

bool BuddhistDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress && !edit_->isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            openCalendar();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepDays(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BuddhistDateEdit::openCalendar()
{
    commitText();
    auto* calendar = new QCalendarWidget;
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setGridVisible(true);
    calendar->setLocale(QLocale(QLocale::Thai, QLocale::Thailand));
    if (value_.isValid())
        calendar->setSelectedDate(value_.date());
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate& date) {
        setDate(date);
        calendar->close();
        emit editingFinished();
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate& date) {
        setDate(date);
        calendar->close();
        emit editingFinished();
    });
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

}  // namespace orvane
