/*
 * Paints column totals in a strip that follows a table view. It stores no totals: each paint has
 * the model add the columns up again through textOf, and signals from the view and the model
 * merely ask for a repaint. The view and the model are held by reference, so both must still exist
 * whenever the strip paints.
 */
#include "core/ui/GridFooter.h"

#include "core/ui/GridModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace orvane {

GridFooter::GridFooter(QTableView& view, GridModel& model, QWidget* parent)
    : QWidget(parent), view_(view), model_(model)
{
    // update() only queues a paint, so a burst of signals is merged into few repaints.
    const auto refresh = [this] { update(); };
    connect(view_.horizontalHeader(), &QHeaderView::sectionResized, this, refresh);
    connect(view_.horizontalHeader(), &QHeaderView::sectionMoved, this, refresh);
    connect(view_.horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(&model_, &QAbstractItemModel::modelReset, this, refresh);
    connect(&model_, &QAbstractItemModel::dataChanged, this, refresh);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, refresh);
}

QString GridFooter::textOf(int column) const
{
    if (!model_.column(column).hasFooterSum)
        return {};
    return model_.formatNumber(column, model_.columnSum(column));
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawLine(0, 0, width(), 0);
    // The footer is the view's sibling: compare both on the screen.
    const int offset = view_.viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().text().color());
    for (int column = 0; column < model_.columnCount(); ++column) {
        const QString text = textOf(column);
        if (text.isEmpty() || view_.isColumnHidden(column))
            continue;
        // The view's position already includes scrolling but counts from the viewport's edge: a
        // column at 120 in a viewport 30 pixels right of the strip starts at 150.
        const int x = view_.columnViewportPosition(column) + offset;
        // Leaves 2 pixels free on the left and 4 on the right.
        const QRect cell(x + 2, 1, view_.columnWidth(column) - 6, height() - 2);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

}  // namespace orvane
