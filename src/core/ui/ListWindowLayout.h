#pragma once

#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QSplitter;
class QWidget;

namespace orvane {

class BuddhistDateEdit;

// The documents grid over the lines grid of a list window, each in its group
// box ("รายละเอียด" for the lines), split so the user can move the border.
QSplitter* makeDocumentsOverLines(const QString& documentsTitle, QWidget* documents, QWidget* lines,
                                  QWidget* parent);

// A list window's search box "ค้นหา", added to `windowLayout`: "วันที่ระหว่างวันที่"
// from "ถึง" to. Returns its row for the window's own controls.
QHBoxLayout* addDateRangeSearch(QBoxLayout& windowLayout, BuddhistDateEdit& from, BuddhistDateEdit& to,
                                QWidget* parent);

// A list window's date range: the last seven days, today included.
void setLastSevenDays(BuddhistDateEdit& from, BuddhistDateEdit& to);

}  // namespace orvane
