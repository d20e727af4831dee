/*
 * Queries the data centre each time the panel is shown and turns the result into button captions
 * and a stacked bar chart. The constructor lays out empty widgets and reads nothing; showEvent
 * calls refresh, which fills counts_, redraws the chart and then rewrites the captions from
 * counts_. A database error is caught inside refresh, so it does not leave the event handler.
 */
#include "online/ui/UnitDashboardPanel.h"

#include "core/db/DatabaseError.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace orvane {

UnitDashboardPanel::UnitDashboardPanel(DataSource& dw, qint64 departmentId, QWidget* parent)
    : HomePanel(parent),
      dashboard_(dw, departmentId),
      problem_(new QLabel(this)),
      chart_(new QChartView(this))
{
    setObjectName(QStringLiteral("UnitDashboardPanel"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>ภาพรวมคลังของหน่วยบริการ</b>"), this);
    layout->addWidget(title);
    for (int i = 0; i < UnitDashboard::CountKinds; ++i) {
        const auto count = UnitDashboard::Count(i);
        auto* button = new QPushButton(this);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
        // The lambda copies count, since the loop variable is gone by the time of a click. The
        // panel runs nothing itself; it emits the command id for its owner to handle.
        connect(button, &QPushButton::clicked, this,
                [this, count] { emit commandRequested(UnitDashboard::commandId(count)); });
        buttons_[count] = button;
        layout->addWidget(button);
    }
    problem_->setWordWrap(true);
    problem_->hide();
    layout->addWidget(problem_);
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(300);
    layout->addWidget(chart_, 1);
}

void UnitDashboardPanel::showEvent(QShowEvent* event)
{
    HomePanel::showEvent(event);
    refresh();
}

void UnitDashboardPanel::refresh()
{
    // Both reads share one try block: if dispensing() fails after counts() succeeded, the fresh
    // counts are dropped too, and the chart drawn earlier stays.
    try {
        counts_ = dashboard_.counts();
        showChart(dashboard_.dispensing());
        problem_->hide();
    } catch (const DatabaseError& e) {
        counts_ = {};
        problem_->setText(QStringLiteral("อ่านข้อมูลจาก DW ไม่ได้: ") + e.message());
        problem_->show();
    }
    // Runs after success and failure alike, so the captions never keep figures from an earlier
    // read.
    for (int i = 0; i < UnitDashboard::CountKinds; ++i) {
        const auto count = UnitDashboard::Count(i);
        // The count is padded to four places: 7 becomes three spaces and "7".
        buttons_[count]->setText(
            QStringLiteral("%1    %2").arg(counts_[count], 4).arg(UnitDashboard::caption(count)));
    }
}

void UnitDashboardPanel::showChart(const UnitDashboard::Chart& chart)
{
    auto* series = new QStackedBarSeries;
    for (const UnitDashboard::Series& item : chart.items) {
        auto* set = new QBarSet(item.name.isEmpty() ? item.icode : item.name);
        for (int qty : item.perMonth)
            *set << qty;
        series->append(set);
    }
    auto* view = new QChart;
    view->setTitle(QStringLiteral("จ่าย HOSxP 12 เดือน (10 รายการสูงสุด)"));
    view->addSeries(series);
    QStringList months;
    // The last two characters and the third and fourth make the label: "202401" becomes "01/24".
    for (const QString& period : chart.months)
        months << period.right(2) + QLatin1Char('/') + period.mid(2, 2);
    auto* x = new QBarCategoryAxis;
    x->append(months);
    x->setLabelsAngle(-90);
    x->setLabelsFont(QFont(x->labelsFont().family(), 7));
    // An axis has to belong to the chart before a series can be attached to it.
    view->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    view->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // Rounds the range that attaching the series has given the axis, so it must come after
    // attachAxis.
    y->applyNiceNumbers();
    view->legend()->setAlignment(Qt::AlignBottom);
    view->legend()->setFont(QFont(view->legend()->font().family(), 7));
    // setChart hands the previous chart back to the caller, so it is deleted here, with its series
    // and axes; without this every refresh would leak one.
    QChart* old = chart_->chart();
    chart_->setChart(view);
    delete old;
}

}  // namespace orvane
