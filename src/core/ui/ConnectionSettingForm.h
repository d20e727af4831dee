#pragma once

#include "core/app/ConnectionSettings.h"
#include "core/db/MysqlSession.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace orvane {

class Settings;
class StoredPasswordCipher;
class UiServices;

// "Connection Setting": the MySQL session's settings (tab "MySQL"), the
// messaging bot's (tab "Line Bot") and the provisioning of an empty server.
// Modal, for one use. Nothing is written unless "Save" is pressed; the
// provisioning buttons act on the server at once.
class ConnectionSettingForm : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // After "Save" wrote the file: reopen the session the settings name.
        std::function<void(const ConnectionSettings&)> saved;
        // "POSGRESQL": the PostgreSQL settings window.
        std::function<void(QWidget* parent)> openPostgres;
    };

    ConnectionSettingForm(Settings& settings, const StoredPasswordCipher* cipher, UiServices& ui, Hooks hooks,
                          QWidget* parent = nullptr);

signals:
    // The HIS name box changed (the status bar shows it).
    void hisNameChanged(const QString& name);

private:
    ConnectionSettings fromBoxes() const;
    void save();
    MysqlParams serverParams() const;

    Settings& settings_;
    const StoredPasswordCipher* cipher_;
    UiServices& ui_;
    Hooks hooks_;
    QLineEdit* host_;
    QSpinBox* port_;
    QLineEdit* db_;
    QLineEdit* user_;
    QLineEdit* password_;
    QComboBox* hisName_;
    QLineEdit* webhook_;
    QLineEdit* chToken_;
};

}  // namespace orvane
