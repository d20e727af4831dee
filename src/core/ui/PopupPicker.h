#pragma once

#include "core/data/RecordSet.h"
#include "core/ui/GridColumn.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QHBoxLayout;

namespace orvane {

class RecordSetGrid;
class UiServices;

// The borderless yellow pop-up with a search box over a read-only grid that
// the item pickers share. Each change of a non-empty search text (and each
// click of one of its check boxes) runs the search and shows its rows.
//
// Keys: in the search box Enter takes the current row and closes with OK,
// Down/Up move the grid's row; in the grid Enter or a double click takes the
// current row, Backspace puts the focus back into the search box with the
// caret at the end; Escape anywhere clears the chosen key and closes.
// The selected row is painted yellow.
class PopupPicker : public QDialog {
    Q_OBJECT
public:
    using Search = std::function<RecordSet(const QString& text)>;

    // `ui` shows what a search throws and must outlive the picker.
    PopupPicker(QVector<GridColumn> columns, QString keyField, Search search, UiServices& ui,
                QWidget* parent = nullptr);
    ~PopupPicker() override;

    // A check box under the search box; toggling it searches again.
    QCheckBox* addCheckBox(const QString& caption, bool checked = false);
    // Put into the search box when shown (the caret goes to its end).
    void setInitialText(const QString& text);
    // Places the top-left corner 3 pixels left of and above the anchor.
    void placeAt(const QWidget& anchor);

    // The key field of the row taken; "" when cancelled.
    QString chosenKey() const { return chosenKey_; }
    // The rows found; after OK their cursor is on the row taken.
    const RecordSet& rows() const { return rows_; }
    QLineEdit* searchBox() const { return search_; }
    RecordSetGrid* grid() const { return grid_; }

    void runSearch();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void take();
    void moveRow(int delta);

    UiServices& ui_;
    QString keyField_;
    Search searchFn_;
    RecordSet rows_;
    QString chosenKey_;
    QString initialText_;
    QLineEdit* search_;
    QHBoxLayout* checks_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
