#include "core/ui/MainForm.h"

#include "core/Version.h"

#include <QLabel>
#include <QStatusBar>

namespace orvane {

MainForm::MainForm(QWidget* parent)
    : QMainWindow(parent), lbVersion_(new QLabel(this)), lbUser_(new QLabel(this))
{
    setWindowTitle(QStringLiteral(" %1 : %2").arg(kProgramName, kVersionLabel));
    auto* welcome = new QLabel(QStringLiteral("ระบบบริหารเวชภัณฑ์ หน่วยบริการปฐมภูมิ"), this);
    welcome->setAlignment(Qt::AlignCenter);
    QFont big = welcome->font();
    big.setPointSize(big.pointSize() * 2);
    welcome->setFont(big);
    setCentralWidget(welcome);

    lbVersion_->setText(QString::fromLatin1(kVersionLabel));
    lbUser_->setText(QStringLiteral("ผู้ใช้งาน : -"));
    statusBar()->addWidget(lbUser_);
    statusBar()->addPermanentWidget(lbVersion_);
    resize(1024, 700);
}

}  // namespace orvane
