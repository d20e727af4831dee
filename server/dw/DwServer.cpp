/*
 * Answers sign-ins, method calls and sign-outs over HTTP and turns each failure into a status with
 * an error body. A pre-routing check sees a request first, refusing unwanted cleartext and method
 * calls without a live session. Sign-in opens a session and returns its token, which later calls
 * send in a header to find that session again. A call holds the session's busy lock while it runs,
 * and a streamed answer keeps the lock until its last piece is written. Beside the workers, a
 * second thread started by run() ends idle sessions and those whose account has changed, so both
 * sides share the session registry.
 */
#include "DwServer.h"

#include "DwMethods.h"
#include "core/data/RecordPacket.h"
#include "core/data/RowStream.h"
#include "core/data/StoredRows.h"
#include "core/db/DatabaseError.h"
#include "core/wire/DwWire.h"

#include <httplib.h>

#include <iostream>
#include <thread>
#include <utility>

namespace orvane::dw {

using nlohmann::json;

namespace {

// Threads beyond one per session: sign-ins and sign-outs of clients that
// hold no session yet, and connections a client is about to drop.
constexpr int kSpareWorkers = 8;
// A sign-in is a user name, a password and the wire version.
constexpr std::size_t kSignInBytes = 64 * 1024;

// The code and SQL state keep their defaults, 0 and empty, unless the failure came from the
// database.
void sendError(httplib::Response& response, int status, const std::string& kind, const QString& message,
               int code = 0, const QString& sqlState = {})
{
    response.status = status;
    response.set_content(errorBody(kind, message, code, sqlState), kJsonType);
}

// A client on this computer: IPv4 127.0.0.0/8, IPv6 ::1, or either mapped.
bool isLoopback(const std::string& address)
{
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

// A record set in the form of the session's wire: a record packet for
// version 1, the stored rows after. The body is written from the bytes as
// they are, not copied into the response first.
void sendRows(httplib::Response& response, const RecordSet& rows, int wire)
{
    // Shared with the provider below, which runs after this function has returned; the bytes live
    // as long as the response keeps that provider.
    auto body =
        std::make_shared<const QByteArray>(wire == 1 ? RecordPacket::write(rows) : StoredRows::write(rows));
    response.set_content_provider(std::size_t(body->size()), wire == 1 ? kPacketType : kStoredRowsType,
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      return sink.write(body->constData() + offset, length);
                                  });
}

void log(const std::string& line)
{
    std::clog << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() << " orvane-dw: " << line
              << std::endl;
}

}  // namespace

// The members are built from config_, not from the parameter, which has been moved from by then;
// config_ must therefore stay the first member declared. The handlers set here capture this, so
// the object has to outlive the serving.
DwServer::DwServer(DwConfig config)
    : config_(std::move(config)),
      users_(config_.usersFile),
      sessions_(config_.maxSessions, config_.sessionIdle),
      audit_(config_.auditLog)
{
    http::FrontLimits limits;
    // With 20 sessions allowed this gives 28 workers, so sign-ins still find a thread when each
    // session is busy with a call.
    limits.workers = config_.maxSessions + kSpareWorkers;
    limits.headerSeconds = config_.headerTimeout;
    limits.requestSeconds = config_.requestTimeout;
    limits.idleSeconds = config_.connectionIdle;
    limits.writeSeconds = config_.writeTimeout;
    limits.connectionsPerAddress = config_.connectionsPerAddress;
    limits.busyReply = errorBody(kind::kTooManyConnections,
                                 QStringLiteral("Too many connections from this address; try again later."));
    limits.busyContentType = kJsonType;
    http_ = std::make_unique<http::GuardedServer>(limits, config_.tlsCertificate.toLocal8Bit().toStdString(),
                                                  config_.tlsKey.toLocal8Bit().toStdString());
    // Before sign-in a request is small; the large limit is for sessions.
    http_->setBodyLimit([this](const httplib::Request& request) {
        // Only the exact sign-in path gets the small limit of 65536 bytes; any other path gets the
        // configured one.
        return request.path == kSessionPath ? kSignInBytes : config_.maxRequestBytes;
    });
    http_->setPreRouting([this](const httplib::Request& request, httplib::Response& response) {
        // Cleartext carries passwords and session tokens readable on the
        // way: only this computer may use it, unless the configuration
        // declares a closed network.
        if (!config_.usesTls() && !config_.allowCleartextNetwork && !isLoopback(request.remote_addr)) {
            sendError(response, 403, "cleartext-refused",
                      QStringLiteral("This data-centre server takes connections without TLS from its own "
                                     "computer only; connect with https."));
            return httplib::Server::HandlerResponse::Handled;
        }
        // A method call without a live session is answered before its body
        // is read.
        if (request.path.rfind(kMethodPath, 0) == 0) {
            // This only spares reading a body in vain. invoke() looks the token up again, because
            // the session can end while the body is still arriving.
            const std::string token = request.get_header_value(kSessionHeader);
            if (token.empty() || !sessions_.find(token)) {
                sendError(
                    response, 401, kind::kSession,
                    QStringLiteral("The data-centre session has expired or is unknown; sign in again."));
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    httplib::Server& routes = http_->routes();
    routes.Post(kSessionPath, [this](const auto& request, auto& response) { signIn(request, response); });
    routes.Delete(kSessionPath, [this](const auto& request, auto& response) { signOut(request, response); });
    // The captured group is the method name that invoke() passes on. It starts with a letter or
    // underscore, so a path with nothing after the prefix does not match.
    routes.Post(std::string(kMethodPath) + "([A-Za-z_][A-Za-z0-9_]*)",
                [this](const auto& request, auto& response) { invoke(request, response); });
    // Reached by what a handler lets escape, such as a failing account check in invoke(), which
    // happens before its try block. The client gets a fixed text without the exception's details.
    routes.set_exception_handler([](const auto&, auto& response, std::exception_ptr) {
        sendError(response, 500, kind::kServer,
                  QStringLiteral("The data-centre server failed on this request."));
    });
}

DwServer::~DwServer() = default;

int DwServer::bind()
{
    return http_->bind(config_.listenAddress.toStdString(), config_.port);
}

// Blocks in listen() until stop() is called. The expiry thread is joined before the sessions are
// closed, so no sweep runs alongside the final closing.
void DwServer::run()
{
    std::thread expirer([this] { expireLoop(); });
    http_->listen();
    {
        // Set under the mutex so that the change cannot fall between the expiry thread's test of
        // the flag and its going to sleep, which would lose the wake-up.
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    expirer.join();
    sessions_.closeAll();
}

void DwServer::stop()
{
    http_->stop();
}

void DwServer::expireLoop()
{
    // A quarter of the idle time, kept between 1 and 30 seconds: 60 seconds idle gives a sweep
    // every 15, 1800 gives 30, and 2 gives 0 by whole-number division, raised to 1.
    const auto period =
        std::max(std::chrono::seconds(1), std::min(std::chrono::seconds(30), config_.sessionIdle / 4));
    std::unique_lock lock(stopMutex_);
    while (!stopped_.wait_for(lock, period, [this] { return stopping_; })) {
        // The sweep runs unlocked so that run() can set the flag meanwhile. A stop flagged during
        // a sweep is seen at once, since the wait tests the flag before sleeping.
        lock.unlock();
        sessions_.expire();
        // An account check that fails must not end this thread, or idle sessions would no longer
        // expire; it is logged and tried again in the next round.
        try {
            sessions_.closeWhere([this](const DwSession& s) { return !isCurrent(s); });
        } catch (const std::exception& error) {
            log(std::string("cannot check the accounts: ") + error.what());
        }
        lock.lock();
    }
}

// The checks run in order of cost and consequence: form, wire version, throttle, password, and
// only then a database connection. Each refusal returns at once, so a session is opened only when
// all of them have passed.
void DwServer::signIn(const httplib::Request& request, httplib::Response& response)
{
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so gets the 400 below.
    const json body = json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("user") || !body["user"].is_string() ||
        !body.contains("password") || !body["password"].is_string()) {
        sendError(response, 400, kind::kBadRequest, QStringLiteral("A sign-in needs a user and a password."));
        return;
    }
    // A client of another wire would misread every reply: it is told so
    // before anything else happens.
    const json wireNamed = body.value("wire", json());
    // A missing version becomes null and is refused, as is 2.0, which is not an integer. The range
    // is tested in 64 bits before narrowing to int, where 4294967297 would otherwise typically
    // turn into 1.
    if (!wireNamed.is_number_integer() || wireNamed.get<std::int64_t>() < kOldestWireVersion ||
        wireNamed.get<std::int64_t>() > kWireVersion) {
        sendError(response, 400, kind::kBadRequest,
                  QStringLiteral("This data-centre server speaks wire versions %1 to %2; update the client.")
                      .arg(kOldestWireVersion)
                      .arg(kWireVersion));
        return;
    }
    const int wire = wireNamed.get<int>();
    const QString user = qtext(body["user"].get<std::string>());
    const QString address = QString::fromStdString(request.remote_addr);
    // Asked before the password is verified, so an attempt made during the wait is refused even
    // with the right password.
    if (const auto wait = throttle_.wait(user, address); wait.count() > 0) {
        response.set_header("Retry-After", std::to_string(wait.count()));
        sendError(response, 429, kind::kThrottled,
                  QStringLiteral("Too many failed sign-ins; try again in %1 seconds.").arg(wait.count()));
        return;
    }
    const auto credential = users_.verify(user, qtext(body["password"].get<std::string>()));
    if (!credential) {
        throttle_.failed(user, address);
        log("sign-in refused for " + user.toStdString() + " from " + request.remote_addr);
        sendError(response, 401, kind::kLogin,
                  QStringLiteral("The data-centre server refused the user name or password."));
        return;
    }
    // Recorded before the session is opened: a database failure or a full server does not count as
    // a failed sign-in.
    throttle_.succeeded(user, address);
    std::shared_ptr<DwSession> session;
    try {
        session =
            sessions_.open(user, *credential, address, wire, config_.database, config_.statementTimeout);
    } catch (const DatabaseError& error) {
        sendError(response, 500, kind::kDatabase, error.message(), error.code(), error.sqlState());
        return;
    }
    if (!session) {
        sendError(response, 503, kind::kBusy,
                  QStringLiteral("The data-centre server serves %1 sessions already; try again later.")
                      .arg(config_.maxSessions));
        return;
    }
    log("session opened for " + user.toStdString() + " from " + request.remote_addr);
    response.set_content(
        json{{"session", session->token()}, {"wire", wire}, {"idle_seconds", config_.sessionIdle.count()}}
            .dump(),
        kJsonType);
}

// The caller must hold its own pointer to the session, as invoke() does, because closing the token
// may drop the registry's.
void DwServer::endLostSession(const std::string& token, const DwSession& session, httplib::Response& response)
{
    log("session of " + session.account().toStdString() + " ended: its database connection was lost");
    sessions_.close(token);
    sendError(response, 401, kind::kSession,
              QStringLiteral("The data-centre server lost its database connection; sign in again."));
}

// Compares the store's present credential with the one the session kept from sign-in, so a changed
// password ends sessions opened with the old one.
bool DwServer::isCurrent(const DwSession& session)
{
    return users_.credential(session.account()) == session.credential();
}

namespace {

// What a streamed answer holds while it is written. Members go in reverse:
// the result (reading any rows left) before the session is given back.
struct Streaming {
    std::shared_ptr<DwSession> session;
    std::unique_lock<std::mutex> busy;
    std::shared_ptr<ResultStream> rows;
    std::string first;
};

}  // namespace

void DwServer::sendStream(httplib::Response& response, std::string first,
                          std::shared_ptr<ResultStream> stream, std::shared_ptr<DwSession> session,
                          std::unique_lock<std::mutex> busy, const std::string& token)
{
    // Everything fitted into the first piece, so it goes out with a known length, and the session
    // is free again once the call returns.
    if (stream->ended()) {
        response.set_content(std::move(first), kRowStreamType);
        return;
    }
    // The provider is kept in a std::function, which must be copyable, while the lock can only be
    // moved; a shared state satisfies both.
    auto state = std::make_shared<Streaming>(
        Streaming{std::move(session), std::move(busy), std::move(stream), std::move(first)});
    response.set_chunked_content_provider(
        kRowStreamType,
        [this, state, token](std::size_t, httplib::DataSink& sink) {
            bool last = false;
            // The first round sends the piece read beforehand and leaves it empty, so later rounds
            // read from the stream. `last` stays false in that round, as the stream is known to
            // have more.
            const std::string piece = state->first.empty() ? nextPiece(*state->rows, token, last)
                                                           : std::exchange(state->first, std::string());
            if (!sink.write(piece.data(), piece.size()))
                return false;
            if (last)
                sink.done();
            return true;
        },
        [this, token](bool) { sessions_.touch(token); });
}

std::string DwServer::nextPiece(ResultStream& stream, const std::string& token, bool& last)
{
    std::string piece;
    // Assumed until a read succeeds, so that each error path below ends the answer after its error
    // frame. The status line has already been sent by then, and the body is the only place left to
    // report a failure.
    last = true;
    try {
        piece = stream.next();
        last = stream.ended();
        return piece;
    } catch (const MethodError& error) {
        RowStream::appendError(piece, errorBody(error.kind, error.message));
    } catch (const DatabaseError& error) {
        // The client learns of a lost connection from its next call.
        if (isConnectionLost(error))
            sessions_.close(token);
        RowStream::appendError(piece,
                               errorBody(kind::kDatabase, error.message(), error.code(), error.sqlState()));
    } catch (const std::exception& error) {
        RowStream::appendError(piece, errorBody(kind::kServer, QString::fromUtf8(error.what())));
    }
    return piece;
}

// The answer is the same whether or not the token named a session.
void DwServer::signOut(const httplib::Request& request, httplib::Response& response)
{
    sessions_.close(request.get_header_value(kSessionHeader));
    response.set_content(json{{"result", true}}.dump(), kJsonType);
}

// Finds the session, takes its lock, checks account and connection, then runs the method and sends
// whichever kind of reply it filled in. Failures are sorted by type, the specific ones before
// std::exception, from which they derive.
void DwServer::invoke(const httplib::Request& request, httplib::Response& response)
{
    const std::string token = request.get_header_value(kSessionHeader);
    std::shared_ptr<DwSession> session = token.empty() ? nullptr : sessions_.find(token);
    if (session && !isCurrent(*session)) {
        log("session of " + session->account().toStdString() + " ended: account removed or password changed");
        sessions_.close(token);
        session.reset();
    }
    if (!session) {
        sendError(response, 401, kind::kSession,
                  QStringLiteral("The data-centre session has expired or is unknown; sign in again."));
        return;
    }
    // Declared after the session pointer and so released before it: the mutex lives inside the
    // session. The connection check below already needs the lock, since it uses the connection.
    std::unique_lock busy(session->busy);
    if (!session->connectionAlive()) {
        endLostSession(token, *session, response);
        return;
    }
    try {
        // An empty body stands for no arguments; valid JSON of another kind, such as [1], is
        // refused with 400.
        const json args = request.body.empty() ? json::object() : json::parse(request.body);
        if (!args.is_object())
            throw std::invalid_argument("the arguments must be a JSON object");
        MethodCall call{*session, args, config_, audit_, request.matches[1].str()};
        MethodReply reply = runMethod(call);
        if (reply.stream) {
            // Read before any of the reply is sent, so a query failing here still gets a proper
            // error status from the handlers below.
            std::string first = reply.stream->next();
            sendStream(response, std::move(first), std::move(reply.stream), session, std::move(busy), token);
        } else if (reply.rows)
            sendRows(response, *reply.rows, session->wire());
        else if (reply.sets)
            response.set_content(RowStream::writeSequence(*reply.sets), kResultSetsType);
        else
            response.set_content(json{{"result", reply.result}}.dump(), kJsonType);
    } catch (const MethodError& error) {
        sendError(response, error.status, error.kind, error.message);
    } catch (const DatabaseError& error) {
        // A statement that did not reach the database, or a transaction that
        // is gone: the client signs in again (and gives up the save). One that
        // may have run is reported; the session ends all the same.
        if (isConnectionLost(error) &&
            (isConnectionLostBeforeSending(error) || session->source().inTransaction())) {
            endLostSession(token, *session, response);
            return;
        }
        // Outside a transaction, code 2013 comes here: the session is closed but the client gets
        // the 500 with the database's message. Code 2006, or 2013 within a transaction, was
        // answered with 401 above.
        if (isConnectionLost(error))
            sessions_.close(token);
        sendError(response, 500, kind::kDatabase, error.message(), error.code(), error.sqlState());
    } catch (const json::exception& error) {
        sendError(response, 400, kind::kBadRequest, QString::fromUtf8(error.what()));
    } catch (const std::invalid_argument& error) {
        sendError(response, 400, kind::kBadRequest, QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        sendError(response, 500, kind::kServer, QString::fromUtf8(error.what()));
    }
    // Also reached after most errors. A streamed answer touches the session once more when its
    // sending ends.
    sessions_.touch(token);
    // A client that dies mid-save closes its connection: what its session
    // holds is given up then, not when it idles out.
    http::GuardedServer::whenConnectionCloses([this, token] { sessions_.closeIfUnfinished(token); });
}

}  // namespace orvane::dw
