/*
 * Turns method calls into JSON POSTs to the data-centre server and its replies into JSON values,
 * record sets or a DatabaseError. The public calls go through request(), which signs in when there
 * is no token, sends by way of invoke() and post(), and renews an expired session once. The token,
 * the transaction flag, the lock count and the chosen database are shared state: they decide
 * whether a renewal is allowed and what it restores. Replies with rows are told apart by their
 * content type, and a row stream is decoded while it is still arriving.
 */
#include "online/DwClient.h"

#include "core/data/RecordPacket.h"
#include "core/data/RowStream.h"
#include "core/data/StoredRows.h"
#include "core/db/DatabaseError.h"
#include "core/wire/DwWire.h"
#include "online/OneSendClient.h"

#include <httplib.h>

namespace orvane {

using nlohmann::json;

const QString DwClient::kTransactionLostMessage = QStringLiteral(
    "การเชื่อมต่อกับเครื่องแม่ข่ายสิ้นสุดระหว่างบันทึก เครื่องแม่ข่ายยกเลิกรายการนี้ทั้งหมดแล้ว "
    "ยังไม่มีข้อมูลใดถูกบันทึก กรุณาบันทึกอีกครั้ง");

const QString DwClient::kLocksLostMessage = QStringLiteral(
    "การเชื่อมต่อกับเครื่องแม่ข่ายหมดอายุระหว่างบันทึก (ระหว่างถือสิทธิ์บันทึกรายการสินค้า) "
    "ยังไม่มีข้อมูลใดถูกบันทึก กรุณาบันทึกอีกครั้ง");

const QString DwClient::kNoServerMessage =
    QStringLiteral("No data-centre server is set for this unit: the lookup gave no host or port.");

DwClient::DwClient(DwEndpoint endpoint) : endpoint_(std::move(endpoint))
{
    std::string host = dw::utf8(endpoint_.hostName());
    // "[::1]" is passed on as "::1", since the brackets belong to the URL and not to the address.
    // The size test comes first so that front() and back() are not asked of an empty string.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);  // an IPv6 address written as in a URL
    if (endpoint_.usesTls())
        http_ = std::make_unique<httplib::SSLClient>(host, endpoint_.port);
    else
        http_ = std::make_unique<OneSendClient>(host, endpoint_.port);
    http_->set_keep_alive(true);
    http_->set_tcp_nodelay(true);  // a request's header and body leave at once
    http_->set_connection_timeout(endpoint_.connectTimeout);
    http_->set_read_timeout(endpoint_.readTimeout);
    http_->set_write_timeout(endpoint_.readTimeout);
    if (endpoint_.usesTls()) {
        http_->enable_server_certificate_verification(true);
        if (!endpoint_.caFile.isEmpty())
            http_->set_ca_cert_path(dw::utf8(endpoint_.caFile));
    }
}

DwClient::~DwClient()
{
    if (token_.empty())
        return;
    httplib::Headers headers{{dw::kSessionHeader, token_}};
    // The read timeout is cut to 2 seconds so that a silent server does not hold up the destructor
    // for the full endpoint timeout. The result of the DELETE is not looked at.
    http_->set_read_timeout(std::chrono::seconds(2));
    http_->Delete(dw::kSessionPath, headers);
}

int DwClient::wireVersion() const
{
    return endpoint_.wireVersion > 0 ? endpoint_.wireVersion : dw::kWireVersion;
}

// A token is the only sign of a session, and no server is asked whether it still holds. A stale
// one is noticed by request(), from the reply to the next call.
void DwClient::connect()
{
    if (token_.empty())
        signIn();
}

void DwClient::signIn()
{
    const json body{{"user", dw::utf8(endpoint_.user)},
                    {"password", dw::utf8(endpoint_.password)},
                    {"wire", wireVersion()}};
    // Goes through post() without the session header: there is no token yet, and request() would
    // call connect() and end up here again.
    const Reply reply = post(dw::kSessionPath, body.dump(), false);
    if (reply.status != 200)
        raise(reply);
    try {
        token_ = json::parse(reply.body).at("session").get<std::string>();
    } catch (const json::exception&) {
        throw DatabaseError(QStringLiteral("The data-centre server sent an unreadable sign-in reply."));
    }
    // The choice of database belongs to the server session, so a new session has to be given it
    // again before the caller's method is repeated. It uses invoke() because the token is already
    // set and request() could start another sign-in from within this one.
    if (chosenDatabase_) {
        const Reply use = invoke("DW_SetDBName", json{{"DB_name", dw::utf8(*chosenDatabase_)}});
        if (use.status != 200)
            raise(use);
    }
}

DwClient::Reply DwClient::post(const std::string& path, const std::string& body, bool withSession,
                               RowStreamReader* rows)
{
    if (endpoint_.hostName().isEmpty() || endpoint_.port <= 0)
        throw DatabaseError(kNoServerMessage);
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    request.set_header("Content-Type", dw::kJsonType);
    if (withSession)
        request.set_header(dw::kSessionHeader, token_);
    Reply reply;
    // A row stream is taken in as it arrives; any other body is kept whole.
    bool streamed = false;
    // Holds a decoding error until send() has returned. The receiver stops the transfer by
    // returning false, which makes send() fail, and this value is what tells damaged rows from a
    // server that cannot be reached.
    std::optional<PacketError> damage;
    // Runs when the headers are in and before the body, so the receiver knows from its first chunk
    // where the bytes go. Only a 200 is streamed: an error body must be kept whole for isExpired()
    // and raise().
    request.response_handler = [&](const httplib::Response& head) {
        streamed = rows && head.status == 200 &&
                   head.get_header_value("Content-Type").rfind(dw::kRowStreamType, 0) == 0;
        return true;
    };
    request.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        if (!streamed) {
            reply.body.append(data, size);
            return true;
        }
        try {
            rows->feed(data, size);
            return true;
        } catch (const PacketError& error) {
            damage = error;
            return false;
        }
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    if (!http_->send(request, response, error) && !damage) {
        throw DatabaseError(QStringLiteral("Cannot reach the data-centre server %1:%2 (%3)")
                                .arg(endpoint_.host)
                                .arg(endpoint_.port)
                                .arg(QString::fromStdString(httplib::to_string(error))));
    }
    if (damage)
        throw damagedRows(*damage);
    reply.status = response.status;
    reply.contentType = response.get_header_value("Content-Type");
    return reply;
}

DwClient::Reply DwClient::invoke(const std::string& method, const json& args, RowStreamReader* rows)
{
    return post(dw::kMethodPath + method, args.dump(), true, rows);
}

bool DwClient::isExpired(const Reply& reply)
{
    // A 401 alone is not enough. The error's kind must name the session too; a 401 of another kind
    // goes on to raise() as an ordinary refusal. Parsing without exceptions turns a body that is
    // not JSON into "not expired".
    if (reply.status != 401)
        return false;
    const json body = json::parse(reply.body, nullptr, false);
    return body.is_object() && body.contains("error") &&
           body["error"].value("kind", "") == dw::kind::kSession;
}

DwClient::Reply DwClient::request(const std::string& method, const json& args, RowStreamReader* rows)
{
    connect();
    Reply reply = invoke(method, args, rows);
    if (isExpired(reply)) {
        // Cleared before anything can throw, so that the next call signs in anew even when this
        // one fails.
        token_.clear();
        // The transaction is tested before the locks, and its branch resets both. With a
        // transaction open and 2 locks held, the caller gets kTransactionLostMessage, and a later
        // attempt starts with no locks counted.
        if (transactionOpen_) {
            transactionOpen_ = false;
            locksHeld_ = 0;
            throw DatabaseError(kTransactionLostMessage);
        }
        if (locksHeld_ > 0) {
            locksHeld_ = 0;
            throw DatabaseError(kLocksLostMessage);
        }
        signIn();
        // The same reader can be used again because a 401 body went into reply.body and fed it
        // nothing. There is one renewal only: if the repeated call is refused as well, the status
        // check below throws.
        reply = invoke(method, args, rows);
    }
    if (reply.status != 200)
        raise(reply);
    return reply;
}

json DwClient::call(const std::string& method, const json& args)
{
    const Reply reply = request(method, args);
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object() || !body.contains("result"))
        throw DatabaseError(QStringLiteral("The data-centre server sent an unreadable reply to %1.")
                                .arg(QString::fromStdString(method)));
    return body["result"];
}

RecordSet DwClient::callForRows(const std::string& method, const json& args)
{
    RowStreamReader stream;
    const Reply reply = request(method, args, &stream);
    // Compares the beginning only, so a content type with parameters after it, such as ";
    // charset=utf-8", still matches.
    const auto isType = [&](const char* type) { return reply.contentType.rfind(type, 0) == 0; };
    // The server failed after it had begun to answer: its error reply is
    // the stream's last frame.
    if (isType(dw::kRowStreamType) && stream.state() == RowStreamReader::State::Failed)
        raise(Reply{reply.status, dw::kJsonType, stream.failure()});
    // A failure sent by the server itself is thrown above, outside this try, so the catch below
    // cannot reword it as damaged data.
    try {
        if (isType(dw::kRowStreamType))
            return stream.take();
        if (isType(dw::kStoredRowsType))
            return StoredRows::read(reply.body.data(), reply.body.size());
        // fromRawData() borrows the bytes without copying them, which holds here because `reply`
        // outlives the read.
        if (isType(dw::kPacketType))
            return RecordPacket::read(
                QByteArray::fromRawData(reply.body.data(), qsizetype(reply.body.size())));
    } catch (const std::exception& error) {
        throw damagedRows(error);
    }
    throw DatabaseError(QStringLiteral("The data-centre server sent no record set for %1.")
                            .arg(QString::fromStdString(method)));
}

std::vector<RecordSet> DwClient::callForRowSets(const std::string& method, const json& args,
                                                std::size_t count)
{
    const Reply reply = request(method, args);
    if (reply.contentType.rfind(dw::kResultSetsType, 0) != 0)
        throw DatabaseError(QStringLiteral("The data-centre server sent no record sets for %1.")
                                .arg(QString::fromStdString(method)));
    std::vector<RecordSet> sets;
    try {
        sets = RowStreamReader::readSequence(reply.body.data(), reply.body.size());
    } catch (const std::exception& error) {
        throw damagedRows(error);
    }
    // Callers ask for one set per statement. Two sets for three statements throw here rather than
    // return a vector that is too short.
    if (sets.size() != count)
        throw DatabaseError(QStringLiteral("The data-centre server sent %1 record sets for %2 statements.")
                                .arg(sets.size())
                                .arg(count));
    return sets;
}

DatabaseError DwClient::damagedRows(const std::exception& error)
{
    return DatabaseError(QStringLiteral("The data-centre server sent a damaged record set: ") +
                         QString::fromUtf8(error.what()));
}

void DwClient::raise(const Reply& reply) const
{
    // An "error" object supplies the message, code and SQL state, with empty text and 0 for
    // members that are absent. Any other body is reported by its status and its first 200 bytes,
    // so that a long HTML page does not fill the message.
    const json body = json::parse(reply.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const json& error = body["error"];
        throw DatabaseError(dw::qtext(error.value("message", "")), error.value("code", 0),
                            dw::qtext(error.value("sqlstate", "")));
    }
    throw DatabaseError(QStringLiteral("The data-centre server answered HTTP %1: %2")
                            .arg(reply.status)
                            .arg(QString::fromStdString(reply.body.substr(0, 200))));
}

}  // namespace orvane
