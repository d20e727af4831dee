#pragma once

#include "AuditLog.h"
#include "DwConfig.h"
#include "GuardedServer.h"
#include "LoginThrottle.h"
#include "ResultStream.h"
#include "SessionRegistry.h"
#include "UserStore.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace orvane::dw {

// The HTTP(S) front of orvane-dw: sign-in, the method calls of a session,
// sign-out, and the expiry of idle sessions. One worker thread per admitted
// session (plus a few), so that every signed-in client is served at once; a
// connection waiting for its next request holds none.
class DwServer {
public:
    explicit DwServer(DwConfig config);
    ~DwServer();

    // Binds the listening socket; returns the port (config port 0: a free
    // one). Throws std::runtime_error when it cannot.
    int bind();
    // Serves until stop(); then closes every session (open transactions roll
    // back).
    void run();
    // Safe from any thread.
    void stop();

private:
    void signIn(const httplib::Request& request, httplib::Response& response);
    void signOut(const httplib::Request& request, httplib::Response& response);
    void invoke(const httplib::Request& request, httplib::Response& response);
    void expireLoop();
    // Answers as an expired session: the client signs in again.
    void endLostSession(const std::string& token, const DwSession& session, httplib::Response& response);
    // False once the session's account was removed or its password changed.
    bool isCurrent(const DwSession& session);
    // Answers with the rows of `stream`, its first piece already read: the
    // whole of a small result with its length, a larger one in chunks while
    // it is read, holding the session (and `busy`) until the last is sent.
    void sendStream(httplib::Response& response, std::string first, std::shared_ptr<ResultStream> stream,
                    std::shared_ptr<DwSession> session, std::unique_lock<std::mutex> busy,
                    const std::string& token);
    // The stream's next piece, or an error frame with what failed; `last`
    // set when nothing follows it.
    std::string nextPiece(ResultStream& stream, const std::string& token, bool& last);

    DwConfig config_;
    std::unique_ptr<http::GuardedServer> http_;
    UserStore users_;
    LoginThrottle throttle_;
    SessionRegistry sessions_;
    AuditLog audit_;

    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace orvane::dw
