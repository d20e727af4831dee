/*
 * Runs the login window's two steps. open reconnects, finds the unit name and may offer the
 * remembered login; signIn stores the user's choice, reconnects, checks the password digest and
 * fills the session values. A failed reconnect is not reported at once but shows at the next
 * query: open catches that error and displays it, while signIn lets it reach the caller.
 */
#include "core/app/LoginFlow.h"

#include "core/Version.h"
#include "core/db/CheckConnection.h"
#include "core/db/DatabaseError.h"
#include "core/source/DataSource.h"
#include "core/source/GetHospitalName.h"
#include "core/util/SessionState.h"
#include "core/util/Settings.h"
#include "core/util/Tis620Codec.h"
#include "core/util/UiServices.h"

namespace orvane {

const QString LoginFlow::kCannotRemember =
    QStringLiteral("จำการเข้าระบบไว้ไม่ได้ (แฟ้มตั้งค่าเขียนไม่ได้) จะเข้าระบบต่อโดยไม่จำ\n%1");

namespace {

const QString kRemembered = QStringLiteral("Q");

}  // namespace

LoginFlow::LoginFlow(MysqlSession& mysql, DataSource& local, Settings& settings,
                     const StoredPasswordCipher* cipher, SessionState& session, UiServices& ui)
    : mysql_(mysql), local_(local), settings_(settings), cipher_(cipher), session_(session), ui_(ui)
{}

void LoginFlow::reconnect()
{
    checkConnection(mysql_, settings_, cipher_, session_);
}

// The column name is pasted into the SQL text, so it must be a constant from the code, as both
// callers pass. A failed query gives an empty string, so a missing configuration value does not
// stop a sign-in.
QString LoginFlow::firstConfigValue(const QString& column)
{
    try {
        return local_.sqlString(QStringLiteral("select %1 from opdconfig limit 1").arg(column));
    } catch (const DatabaseError&) {
        return {};
    }
}

LoginOpening LoginFlow::open(bool& firstLogin)
{
    LoginOpening opening;
    reconnect();
    try {
        session_.hospitalCode =
            local_.sqlString(QStringLiteral("select hospitalcode from opdconfig limit 1"));
        opening.unitName = getHospitalName(local_, session_.hospitalCode);
    } catch (const DatabaseError&) {
        // The first query can fail merely because opdconfig cannot be read, so the name is tried
        // again with an empty code. Only a second failure is shown; the early return then leaves
        // showVersions false and firstLogin unchanged, so a later opening can still offer the
        // remembered login.
        try {
            opening.unitName = getHospitalName(local_, QString());
        } catch (const DatabaseError& error) {
            ui_.error(error.message());
            return opening;
        }
    }

    // Despite its name, firstLogin is true once an opening has succeeded. The first call finds
    // false and, with "Y" stored, fills in the login; the next call finds true and leaves
    // autoLogin false, so a user who comes back to the window is not offered it again.
    if (!firstLogin && settings_.value(kRemembered, QStringLiteral("USE_AUTO_LOGIN")) == QLatin1String("Y")) {
        opening.autoLogin = true;
        opening.userName = settings_.value(kRemembered, QStringLiteral("USERNAME"));
        if (cipher_)
            opening.password = settings_.secret(kRemembered, QStringLiteral("PASSWORD"), *cipher_);
    }
    firstLogin = true;

    opening.showVersions = true;
    opening.yourVersion = QString::fromLatin1(kVersionLabel);
    return opening;
}

void LoginFlow::remember(const QString& userName, const QString& password, bool autoLogin)
{
    try {
        if (autoLogin) {
            settings_.setValue(kRemembered, QStringLiteral("USE_AUTO_LOGIN"), QStringLiteral("Y"));
            settings_.setValue(kRemembered, QStringLiteral("USERNAME"), userName);
            // Without a cipher the flag and the user name are still remembered, but no password is
            // written.
            if (cipher_)
                settings_.setSecret(kRemembered, QStringLiteral("PASSWORD"), password, *cipher_);
        } else {
            settings_.setValue(kRemembered, QStringLiteral("USE_AUTO_LOGIN"), QStringLiteral("N"));
        }
    } catch (const std::runtime_error& error) {
        // A settings file this user cannot write must not keep anyone out.
        if (!toldCannotRemember_)
            ui_.warning(kCannotRemember.arg(QString::fromUtf8(error.what())));
        toldCannotRemember_ = true;
    }
}

SignInResult LoginFlow::signIn(const QString& userName, const QString& password, bool autoLogin)
{
    // The digest query would name a character the database cannot take in
    // its error; a password is refused without showing it.
    tis620::encodeSecret(password);
    remember(userName, password, autoLogin);
    reconnect();

    // The server computes the digest of the typed password, just as it did for the stored one in
    // DatabaseProvisioner::createBaseTables. Both values are bound, so quotes in them cannot alter
    // the statement.
    RecordSet user = local_.getDataSet(
        QStringLiteral("select name, passweb, md5(?) as passwd from opduser where loginname = ?"),
        {password, userName});
    if (user.isEmpty())
        return SignInResult::UnknownUser;
    user.first();
    if (user.asString(user.requireField(u"passweb"))
            .compare(user.asString(user.requireField(u"passwd")), Qt::CaseInsensitive) != 0)
        return SignInResult::WrongPassword;

    // Login and user names are set only past both refusals, so a rejected attempt leaves the
    // earlier ones standing.
    session_.currentLoginName = userName;
    session_.currentUserName = user.asString(user.requireField(u"name"));
    session_.hospitalCode = firstConfigValue(QStringLiteral("hospitalcode"));
    session_.hospitalName = firstConfigValue(QStringLiteral("hospitalname"));
    return SignInResult::SignedIn;
}

}  // namespace orvane
