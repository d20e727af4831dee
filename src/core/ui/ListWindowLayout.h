#pragma once

#include <QString>

class QSplitter;
class QWidget;

namespace orvane {

class BuddhistDateEdit;

// The documents grid over the lines grid of a list window, each in its group
// box ("รายละเอียด" for the lines), split so the user can move the border.
QSplitter* makeDocumentsOverLines(const QString& documentsTitle, QWidget* documents, QWidget* lines,
                                  QWidget* parent);

// A list window's date range: the last seven days, today included.
void setLastSevenDays(BuddhistDateEdit& from, BuddhistDateEdit& to);

}  // namespace orvane
