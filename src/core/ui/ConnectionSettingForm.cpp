#include "core/ui/ConnectionSettingForm.h"

#include "core/app/DatabaseProvisioner.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/KeyPhraseNotice.h"
#include "core/util/UiServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

ConnectionSettingForm::ConnectionSettingForm(Settings& settings, const StoredPasswordCipher* cipher,
                                             UiServices& ui, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      settings_(settings),
      cipher_(cipher),
      ui_(ui),
      hooks_(std::move(hooks)),
      host_(new QLineEdit(this)),
      port_(new QSpinBox(this)),
      db_(new QLineEdit(this)),
      user_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      hisName_(new QComboBox(this)),
      webhook_(new QLineEdit(this)),
      chToken_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Connection Setting"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("Connection Setting"), this));

    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);

    auto* mysqlTab = new QWidget(tabs);
    auto* form = new QFormLayout;
    port_->setRange(1, 65535);
    password_->setEchoMode(QLineEdit::Password);
    hisName_->addItems(hisNames());
    host_->setMinimumWidth(260);
    form->addRow(QStringLiteral("HOST"), host_);
    form->addRow(QStringLiteral("PORT"), port_);
    form->addRow(QStringLiteral("DB"), db_);
    form->addRow(QStringLiteral("User"), user_);
    form->addRow(QStringLiteral("Password"), password_);
    auto* hisLabel = new QLabel(QStringLiteral("ระบบที่ใช้งาน"), mysqlTab);
    form->addRow(hisLabel, hisName_);
    // Server-control mode 1: the provisioning buttons show, the HIS name
    // box is loaded and saved but not shown.
    hisLabel->hide();
    hisName_->hide();

    auto* createDb = new QPushButton(QStringLiteral("สร้าง Database"), mysqlTab);
    auto* createTables = new QPushButton(QStringLiteral("สร้างตารางเริ่มต้น"), mysqlTab);
    auto* postgres = new QPushButton(QStringLiteral("POSGRESQL"), mysqlTab);
    auto* provisioning = new QHBoxLayout;
    provisioning->addWidget(createDb);
    provisioning->addWidget(createTables);
    provisioning->addStretch();
    provisioning->addWidget(postgres);
    auto* mysqlLayout = new QVBoxLayout(mysqlTab);
    mysqlLayout->addLayout(form);
    mysqlLayout->addStretch();
    mysqlLayout->addLayout(provisioning);
    tabs->addTab(mysqlTab, QStringLiteral("MySQL"));

    auto* botTab = new QWidget(tabs);
    auto* botForm = new QFormLayout(botTab);
    chToken_->setEchoMode(QLineEdit::Password);
    botForm->addRow(QStringLiteral("Webhook URL"), webhook_);
    botForm->addRow(QStringLiteral("Channel access token"), chToken_);
    tabs->addTab(botTab, QStringLiteral("Line Bot"));

    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    saveButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    const ConnectionSettings loaded = ConnectionSettings::load(settings_, cipher_);
    host_->setText(loaded.host);
    port_->setValue(loaded.port);
    db_->setText(loaded.database);
    user_->setText(loaded.user);
    password_->setText(loaded.password);
    hisName_->setCurrentIndex(hisName_->findText(loaded.hisName));
    webhook_->setText(loaded.webhook);
    chToken_->setText(loaded.channelToken);

    connect(hisName_, &QComboBox::currentTextChanged, this, &ConnectionSettingForm::hisNameChanged);
    connect(saveButton, &QPushButton::clicked, this, guarded(ui_, [this] { save(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(createDb, &QPushButton::clicked, this,
            guarded(ui_, [this] { DatabaseProvisioner(serverParams(), ui_).createDatabase(); }));
    connect(createTables, &QPushButton::clicked, this,
            guarded(ui_, [this] { DatabaseProvisioner(serverParams(), ui_).createBaseTables(); }));
    connect(postgres, &QPushButton::clicked, this, guarded(ui_, [this] {
                if (hooks_.openPostgres)
                    hooks_.openPostgres(this);
            }));
    setTabOrder(host_, port_);
    setTabOrder(port_, db_);
    setTabOrder(db_, user_);
    setTabOrder(user_, password_);
    setTabOrder(password_, createDb);
    setTabOrder(createDb, createTables);
    setTabOrder(createTables, postgres);
    setTabOrder(postgres, saveButton);
    setTabOrder(saveButton, closeButton);
}

ConnectionSettings ConnectionSettingForm::fromBoxes() const
{
    ConnectionSettings s;
    s.host = host_->text();
    s.port = port_->value();
    s.database = db_->text();
    s.user = user_->text();
    s.password = password_->text();
    s.hisName = hisName_->currentText();
    s.webhook = webhook_->text();
    s.channelToken = chToken_->text();
    return s;
}

MysqlParams ConnectionSettingForm::serverParams() const
{
    MysqlParams params;
    params.host = host_->text().trimmed();
    params.port = unsigned(port_->value());
    params.user = user_->text();
    params.password = password_->text();
    params.database = db_->text();
    return params;
}

void ConnectionSettingForm::save()
{
    const ConnectionSettings s = fromBoxes();
    if (!cipher_) {
        ui_.error(kNoKeyPhrase);
        return;
    }
    s.save(settings_, cipher_);
    if (hooks_.saved)
        hooks_.saved(s);
    accept();
}

}  // namespace orvane
