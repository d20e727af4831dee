#pragma once

#include <QDialog>

namespace orvane {

class UiServices;

// A modal editor that does not lose typed work silently: once the user has
// typed into one of its fields, closing it without saving ("ปิด", Escape,
// the close box) asks kDiscardQuestion first. A save that closes the editor
// (accept()) never asks.
class EditorDialog : public QDialog {
    Q_OBJECT
public:
    static const QString kDiscardQuestion;

    EditorDialog(UiServices& ui, QWidget* parent = nullptr);
    ~EditorDialog() override;

    bool hasTypedWork() const { return typed_; }
    // After a save that leaves the editor open.
    void markSaved() { typed_ = false; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UiServices& ui_;
    bool typed_ = false;
};

}  // namespace orvane
