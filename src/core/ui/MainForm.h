#pragma once

#include <QMainWindow>

class QLabel;

namespace orvane {

// The client's main window. Titled " ORVANE : " and the version label.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);

private:
    QLabel* lbVersion_;
    QLabel* lbUser_;
};

}  // namespace orvane
