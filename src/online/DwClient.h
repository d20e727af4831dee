#pragma once

#include "core/data/RecordSet.h"
#include "online/DwEndpoint.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace httplib {
class ClientImpl;
}

namespace orvane {

class DatabaseError;
class RowStreamReader;

// One client session with orvane-dw over HTTP(S): signs in, carries the
// session token on every call, and signs in again by itself when the server
// has expired the session, choosing again the database last chosen with
// "use". Inside a transaction an expired session cannot be continued: the
// server has rolled the transaction back, so the call fails with
// kTransactionLostMessage and the transaction is over. Neither can one that
// held named locks: a new session would go on without them, so the call
// fails with kLocksLostMessage.
//
// Every failure is a DatabaseError: the server's message for refusals and
// database errors, a message naming host and port when the server cannot be
// reached. Not thread-safe: one client per thread.
class DwClient {
public:
    static const QString kTransactionLostMessage;
    static const QString kLocksLostMessage;
    static const QString kNoServerMessage;

    explicit DwClient(DwEndpoint endpoint);
    ~DwClient();  // ends the server session when one is open (errors ignored)
    DwClient(const DwClient&) = delete;
    DwClient& operator=(const DwClient&) = delete;

    const DwEndpoint& endpoint() const { return endpoint_; }

    // Signs in unless a session is open.
    void connect();
    bool isConnected() const { return !token_.empty(); }

    // Calls a method with named arguments; returns the reply's "result".
    nlohmann::json call(const std::string& method, const nlohmann::json& args);
    // Calls a method that answers with a record set, in either form the
    // wire has for it (a record packet, or stored rows).
    RecordSet callForRows(const std::string& method, const nlohmann::json& args);
    // Calls a method that answers with `count` record sets together.
    std::vector<RecordSet> callForRowSets(const std::string& method, const nlohmann::json& args,
                                          std::size_t count);
    // The wire version this client signs in with.
    int wireVersion() const;

    // What a new session must restore, and whether one may be started.
    void setTransactionOpen(bool open) { transactionOpen_ = open; }
    bool transactionOpen() const { return transactionOpen_; }
    // How many named locks the server session holds for this client.
    void setLocksHeld(int count) { locksHeld_ = count; }
    void setChosenDatabase(const QString& name) { chosenDatabase_ = name; }
    // Forgets the server session without ending it (the server expires it
    // and rolls back what it holds); the next call signs in anew.
    void abandonSession() { token_.clear(); }

private:
    struct Reply {
        int status = 0;
        std::string contentType;
        std::string body;
    };
    // `rows`, when given, takes in a row stream as it arrives (the reply's
    // body then stays empty).
    Reply post(const std::string& path, const std::string& body, bool withSession,
               RowStreamReader* rows = nullptr);
    Reply invoke(const std::string& method, const nlohmann::json& args, RowStreamReader* rows = nullptr);
    // invoke() with the renewal of an expired session; throws unless 200.
    Reply request(const std::string& method, const nlohmann::json& args, RowStreamReader* rows = nullptr);
    void signIn();
    [[noreturn]] void raise(const Reply& reply) const;
    static DatabaseError damagedRows(const std::exception& error);
    static bool isExpired(const Reply& reply);

    DwEndpoint endpoint_;
    std::unique_ptr<httplib::ClientImpl> http_;
    std::string token_;
    bool transactionOpen_ = false;
    int locksHeld_ = 0;
    std::optional<QString> chosenDatabase_;
};

}  // namespace orvane
