#pragma once

#include "core/app/PostgresSettings.h"
#include "core/util/Settings.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QSpinBox;

namespace orvane {

class Settings;
class StoredPasswordCipher;
class UiServices;

// The PostgreSQL (Hospital OS) session's settings: tabs "HOS DB" and
// "Image DB". Opening creates the settings file with its defaults when it is
// missing; "Save" writes it and hands the settings to `saved` (which opens
// the session, and the image connection when its host is set). Modal.
class HOSoSConnectionSettingForm : public QDialog {
    Q_OBJECT
public:
    HOSoSConnectionSettingForm(Settings file, const StoredPasswordCipher* cipher, UiServices& ui,
                               std::function<void(const PostgresSettings&)> saved, QWidget* parent = nullptr);

private:
    struct Boxes {
        QLineEdit* host;
        QSpinBox* port;
        QLineEdit* db;
        QLineEdit* user;
        QLineEdit* password;
    };
    Boxes makeBoxes(QWidget* tab, bool withHospitalCode);
    static void fill(const Boxes& boxes, const PostgresSettings::Database& db);
    static PostgresSettings::Database read(const Boxes& boxes);
    void save();

    Settings file_;
    const StoredPasswordCipher* cipher_;
    UiServices& ui_;
    std::function<void(const PostgresSettings&)> saved_;
    QLineEdit* hospcode_ = nullptr;
    Boxes his_{};
    Boxes image_{};
};

}  // namespace orvane
