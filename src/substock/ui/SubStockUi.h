#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

#include <functional>

class QComboBox;
class QWidget;

namespace orvane {

class RecordSet;

// What a local sub-stock window works with; all of it outlives the window.
struct SubStockLinks {
    DataSource* local = nullptr;
    SessionState* session = nullptr;
    UiServices* ui = nullptr;
    bool isAdmin = false;
};

// A pop-up menu entry of `widget` running `action` through the error guard.
void addMenuItem(QWidget* widget, const QString& caption, UiServices& ui, std::function<void()> action);
// "Excel": asks for a file (filter "XLS|*.XLS") and writes the rows to it.
void exportRows(UiServices& ui, const RecordSet& rows);
// A report combo ("ฟอร์ม") filled with the stored reports of the pattern,
// the first chosen.
void fillReports(QComboBox* combo, DataSource& source, const QString& pattern);
// Prints a stored report of the local database with the values given.
void printLocal(const SubStockLinks& links, const QString& report, const QStringList& values,
                QWidget* parent);

}  // namespace orvane
