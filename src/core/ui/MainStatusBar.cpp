#include "core/ui/MainStatusBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace orvane {

MainStatusBar::MainStatusBar(QStatusBar& bar, const QString& hisName) : bar_(bar)
{
    for (const char* key : {"CAPS", "NUM", "SCRL", "INS"})
        add(QString::fromLatin1(key))->setEnabled(false);
    fixed_ = {add(QStringLiteral("Idle :")), add(QStringLiteral("- - -")), add(QStringLiteral("ENG"))};
    progress_ = new QProgressBar(&bar_);
    progress_->setMaximumWidth(160);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    bar_.addWidget(progress_);
    his_ = add(hisName);
    user_ = add(QStringLiteral("user"));
    connection_ = add(QStringLiteral("Not Connect"));
    host_ = add(QStringLiteral("IP:PORT"));
    department_ = add(QStringLiteral("00"));
    version_ = add(QStringLiteral("Version"));
}

QLabel* MainStatusBar::add(const QString& text)
{
    auto* label = new QLabel(text, &bar_);
    label->setContentsMargins(6, 0, 6, 0);
    bar_.addWidget(label);
    return label;
}

void MainStatusBar::setHisName(const QString& name)
{
    his_->setText(name);
}

void MainStatusBar::setUserName(const QString& name)
{
    user_->setText(name);
}

void MainStatusBar::setOnline(const QString& connection, const QString& host, const QString& department)
{
    connection_->setText(connection);
    host_->setText(host);
    department_->setText(department);
}

void MainStatusBar::setVersion(const QString& label)
{
    version_->setText(label);
}

QStringList MainStatusBar::texts() const
{
    QStringList out;
    for (const QLabel* label : fixed_)
        out << label->text();
    for (const QLabel* label : {his_, user_, connection_, host_, department_, version_})
        out << label->text();
    return out;
}

}  // namespace orvane
