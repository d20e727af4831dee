/*
 * Builds the dialog that edits two PostgreSQL connections, one per tab, plus one hospital code
 * kept on the first tab. Opening loads the stored settings and fill() copies each database into
 * its tab's boxes. Save goes the other way: read() collects each tab into a new settings value,
 * which is written to the file and then handed to the callback. The boxes hold the only copy of
 * unsaved edits, so Close drops them.
 */
#include "core/ui/HOSoSConnectionSettingForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/KeyPhraseNotice.h"
#include "core/util/UiServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

// The cipher may be null: the form still opens and loads then, and save() is what refuses. The
// window flags leave a title bar without a close button.
HOSoSConnectionSettingForm::HOSoSConnectionSettingForm(Settings file, const StoredPasswordCipher* cipher,
                                                       UiServices& ui,
                                                       std::function<void(const PostgresSettings&)> saved,
                                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      file_(std::move(file)),
      cipher_(cipher),
      ui_(ui),
      saved_(std::move(saved))
{
    setWindowTitle(QStringLiteral("Connection Setting"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("POSTSQL Connection"), this));
    auto* group = new QGroupBox(QStringLiteral("Database Connection"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* tabs = new QTabWidget(group);
    groupLayout->addWidget(tabs);
    layout->addWidget(group, 1);

    auto* hisTab = new QWidget(tabs);
    // Only this call passes true, so it is the one that creates hospcode_. It has to run before
    // the constructor fills that box below.
    his_ = makeBoxes(hisTab, true);
    tabs->addTab(hisTab, QStringLiteral("HOS DB"));
    auto* imageTab = new QWidget(tabs);
    image_ = makeBoxes(imageTab, false);
    tabs->addTab(imageTab, QStringLiteral("Image DB"));

    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    saveButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, guarded(ui_, [this] { save(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    const PostgresSettings loaded = PostgresSettings::load(file_, cipher_);
    hospcode_->setText(loaded.hospitalCode);
    fill(his_, loaded.his);
    fill(image_, loaded.image);
}

// The tab is the Qt parent of every box and deletes them; the returned struct only borrows the
// pointers.
HOSoSConnectionSettingForm::Boxes HOSoSConnectionSettingForm::makeBoxes(QWidget* tab, bool withHospitalCode)
{
    auto* form = new QFormLayout(tab);
    if (withHospitalCode) {
        hospcode_ = new QLineEdit(tab);
        form->addRow(QStringLiteral("รหัสหน่วยงาน"), hospcode_);
    }
    // The initialisers are positional and must keep the order of the fields in Boxes. Host, db,
    // user and password share one type, so swapping two of them would still compile.
    Boxes boxes{new QLineEdit(tab), new QSpinBox(tab), new QLineEdit(tab), new QLineEdit(tab),
                new QLineEdit(tab)};
    boxes.port->setRange(1, 65535);
    boxes.port->setValue(5432);
    boxes.password->setEchoMode(QLineEdit::Password);
    boxes.host->setMinimumWidth(240);
    form->addRow(QStringLiteral("HOST"), boxes.host);
    form->addRow(QStringLiteral("PORT"), boxes.port);
    form->addRow(QStringLiteral("DB"), boxes.db);
    form->addRow(QStringLiteral("User"), boxes.user);
    form->addRow(QStringLiteral("Password"), boxes.password);
    return boxes;
}

void HOSoSConnectionSettingForm::fill(const Boxes& boxes, const PostgresSettings::Database& db)
{
    boxes.host->setText(db.host);
    bool ok = false;
    const int port = db.port.toInt(&ok);
    // A port that is not a number, such as an empty text, shows as 5432. A number outside the
    // box's range is clamped by the spin box, so "70000" shows as 65535.
    boxes.port->setValue(ok ? port : 5432);
    boxes.db->setText(db.name);
    boxes.user->setText(db.user);
    boxes.password->setText(db.password);
}

PostgresSettings::Database HOSoSConnectionSettingForm::read(const Boxes& boxes)
{
    // The values are positional too. The port comes from the spin box, so its text is always a
    // number from 1 to 65535.
    return {boxes.host->text(), QString::number(boxes.port->value()), boxes.db->text(), boxes.user->text(),
            boxes.password->text()};
}

void HOSoSConnectionSettingForm::save()
{
    // Without a cipher nothing is written and the dialog stays open with the typed values.
    if (!cipher_) {
        ui_.error(kNoKeyPhrase);
        return;
    }
    PostgresSettings s;
    s.hospitalCode = hospcode_->text();
    s.his = read(his_);
    s.image = read(image_);
    s.save(file_, cipher_);
    // The callback runs only after the file has been written, and the dialog closes last. An
    // exception from either step therefore leaves the form open.
    if (saved_)
        saved_(s);
    accept();
}

}  // namespace orvane
