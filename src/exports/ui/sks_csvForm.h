#pragma once

#include "exports/SksBillGroup.h"

#include <QWidget>

namespace orvane {

class RecordSetGrid;

// The billing-group window "จัดการหมวด สกส." (a maximised child window,
// freed when closed): the billable items with their office groups, exported
// and kept for the claim documents.
class sks_csvForm : public QWidget {
    Q_OBJECT
public:
    sks_csvForm(DataSource& his, UiServices& ui, QDir clientFolder, QWidget* parent = nullptr);

    SksBillGroup& groups() { return groups_; }

private:
    UiServices& ui_;
    SksBillGroup groups_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
