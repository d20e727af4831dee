#pragma once

#include <QString>

namespace orvane {

class DataSource;
class MysqlSession;
class Settings;
class StoredPasswordCipher;
class UiServices;
struct SessionState;

// What the login window shows when it opens.
struct LoginOpening {
    QString unitName;  // replaces "ระบบงานเสริม"
    bool autoLogin = false;
    QString userName;  // the remembered login, offered only at the first opening
    QString password;
    bool showVersions = false;  // false when the database could not be reached
    QString yourVersion;        // the newest one the window asks for in the background
};

enum class SignInResult {
    UnknownUser,    // the window clears the user name and focuses it
    WrongPassword,  // the window clears the password and focuses it
    SignedIn        // the window closes with OK
};

// The steps of the login window against the HIS's users (`opduser`), with no
// widget: opening (unit name, remembered login, own version) and signing in.
// The objects given must outlive it.
class LoginFlow {
public:
    // Told once per login window when the remembered login cannot be
    // written; the sign-in goes on. %1: the file error.
    static const QString kCannotRemember;

    LoginFlow(MysqlSession& mysql, DataSource& local, Settings& settings, const StoredPasswordCipher* cipher,
              SessionState& session, UiServices& ui);

    // The opening steps. firstLogin is the main window's flag: the
    // remembered login is offered only while it is false, and it turns true
    // here unless the database cannot be reached (that error is shown in the
    // standard error box and the window opens empty).
    LoginOpening open(bool& firstLogin);

    // "  ตกลง": remembers (or stops offering) the login (a settings file that
    // cannot be written is told once, see kCannotRemember), reopens the session
    // and checks the name and the password's MD5 digest (compared without
    // regard to the letter case of the hexadecimal digest). On success sets
    // the session's login name (as typed), user name, hospital code and name.
    // DatabaseError when the database cannot be reached.
    SignInResult signIn(const QString& userName, const QString& password, bool autoLogin);

private:
    void remember(const QString& userName, const QString& password, bool autoLogin);
    void reconnect();
    QString firstConfigValue(const QString& column);

    MysqlSession& mysql_;
    DataSource& local_;
    Settings& settings_;
    const StoredPasswordCipher* cipher_;
    SessionState& session_;
    UiServices& ui_;
    bool toldCannotRemember_ = false;
};

}  // namespace orvane
