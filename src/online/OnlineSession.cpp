/*
 * Finds a unit's data-centre server, builds a client for it, connects and reads the unit's
 * department, with the values kept in the caller's SessionState and the texts in status_. setUp()
 * runs these steps in that order; reconnect() runs the first three and does not read the
 * department again. The lookup has to come before rebuildClient(), which takes its endpoint from
 * the session values.
 */
#include "online/OnlineSession.h"

#include "core/util/UiServices.h"

namespace orvane {

const QString OnlineSession::kConnected = QStringLiteral("Connected ");
const QString OnlineSession::kNotConnected = QStringLiteral("Not Connect");
const QString OnlineSession::kNotOnline = QStringLiteral("ไม่ได้ใช้ระบบออนไลน์");
const QString OnlineSession::kNoDepartment = QStringLiteral("ที่ รพ ยังไม่ได้กำหนดหน่วยงานของท่าน ติดต่อ ผุ้ดูแล รพ.");

OnlineSession::OnlineSession(SessionState& session, QString serviceBaseUrl)
    : session_(session), lookup_(std::move(serviceBaseUrl))
{}

void OnlineSession::setTimeouts(std::chrono::seconds connect, std::chrono::seconds read)
{
    connectTimeout_ = connect;
    readTimeout_ = read;
}

bool OnlineSession::lookupDataCentre()
{
    // Cleared first, so that a lookup that throws does not leave the earlier server's address and
    // password in the session.
    session_.dwHost.clear();
    session_.dwUser.clear();
    session_.dwPassword.clear();
    session_.dwPort = 0;
    const DataCentreAddress address = lookup_.lookup(session_.hospitalCode);
    session_.dwHost = address.host;
    session_.dwPort = address.port;
    session_.dwUser = address.user;
    session_.dwPassword = local_.passwordOr(address.password);
    return address.usable();
}

void OnlineSession::rebuildClient()
{
    DwEndpoint endpoint;
    endpoint.host = session_.dwHost;
    endpoint.port = session_.dwPort;
    endpoint.user = session_.dwUser;
    endpoint.password = session_.dwPassword;
    endpoint.connectTimeout = connectTimeout_;
    endpoint.readTimeout = readTimeout_;
    local_.applyTo(endpoint);
    // Destroys the earlier client, so a pointer taken from source() before this is no longer
    // valid. dwConnected goes back to false because the new client has not signed in yet.
    source_ = std::make_unique<DwSource>(endpoint);
    session_.dwConnected = false;
}

void OnlineSession::checkConnection()
{
    if (!source_ || source_->isConnected())
        return;
    try {
        source_->connect();
        session_.dwConnected = true;
    } catch (const std::exception&) {
        // Silent here: the first request shows the connection error.
    }
}

void OnlineSession::setUp(UiServices& ui)
{
    try {
        lookupDataCentre();
    } catch (const std::exception& error) {
        ui.error(QString::fromUtf8(error.what()));
        return;
    }
    status_.hostIp = session_.dwUser + QLatin1Char('@') + session_.dwHost + QLatin1Char(':') +
                     QString::number(session_.dwPort);
    rebuildClient();
    // Assumes no connection: this text and kNotOnline stay unless checkConnection() succeeds and
    // readDepartment() replaces them.
    status_.dwLabelStatus = kNotConnected;
    checkConnection();
    status_.departmentLabel = kNotOnline;
    if (session_.dwConnected)
        readDepartment(ui);
}

void OnlineSession::reconnect()
{
    lookupDataCentre();
    rebuildClient();
    status_.dwLabelStatus = kNotConnected;
    checkConnection();
    if (session_.dwConnected)
        status_.dwLabelStatus = kConnected;
}

void OnlineSession::readDepartment(UiServices& ui)
{
    status_.dwLabelStatus = kConnected;
    status_.hostIp = session_.dwUser + QLatin1Char('@') + session_.dwHost + QLatin1Char(':') +
                     QString::number(session_.dwPort);
    // The label and the id are read separately, each with its own fallback ("0" and 0), so a
    // failed read does not end the set-up.
    try {
        status_.departmentLabel = source_->sqlString(
            QStringLiteral("select concat(department_id,\":\",department_name) as cc from stock_department "
                           "where oldcode=?"),
            {session_.hospitalCode});
    } catch (const std::exception&) {
        status_.departmentLabel = QStringLiteral("0");
    }
    try {
        session_.dwDepartmentId = int(
            source_->sqlInteger(QStringLiteral("select department_id from stock_department where oldcode=?"),
                                {session_.hospitalCode}));
    } catch (const std::exception&) {
        session_.dwDepartmentId = 0;
    }
    // Only a query that ran and gave no text leads to this message; a failed one has left "0" in
    // the label.
    if (status_.departmentLabel.isEmpty())
        ui.message(kNoDepartment);
}

}  // namespace orvane
