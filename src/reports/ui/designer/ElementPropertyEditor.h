#pragma once

#include "reports/TemplateDocument.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace orvane::reports {

// The properties of the selected element (or, with a band chosen, the
// band's height and pipeline): text, field, format, font, alignment,
// borders, position and size in millimetres. Each edit is one undoable
// change of the document.
class ElementPropertyEditor : public QWidget {
    Q_OBJECT
public:
    explicit ElementPropertyEditor(TemplateDocument& document, QWidget* parent = nullptr);

    // Shows the element (or the band when ref is invalid and band >= 0).
    void showElement(ElementRef ref, int band = -1);
    void refresh() { showElement(ref_, band_); }

private:
    void commit();
    void commitBand();
    QDoubleSpinBox* millimetres(double maximum);

    TemplateDocument& doc_;
    ElementRef ref_;
    int band_ = -1;
    bool loading_ = false;
    QWidget* elementBox_;
    QGroupBox* bandBox_;
    QLabel* kind_;
    QLineEdit* name_;
    QLineEdit* text_;
    QLineEdit* pipeline_;
    QLineEdit* field_;
    QLineEdit* expression_;
    QLineEdit* format_;
    QFontComboBox* font_;
    QDoubleSpinBox* size_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QCheckBox* underline_;
    QComboBox* align_;
    QComboBox* valign_;
    QCheckBox* wrap_;
    QCheckBox* borderLeft_;
    QCheckBox* borderTop_;
    QCheckBox* borderRight_;
    QCheckBox* borderBottom_;
    QDoubleSpinBox* x_;
    QDoubleSpinBox* y_;
    QDoubleSpinBox* width_;
    QDoubleSpinBox* height_;
    QLineEdit* beforePrint_;
    QDoubleSpinBox* bandHeight_;
    QLineEdit* bandPipeline_;
    QLineEdit* bandBeforePrint_;
};

}  // namespace orvane::reports
