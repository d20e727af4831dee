#pragma once

#include "AuditLog.h"
#include "DwConfig.h"
#include "LoginThrottle.h"
#include "SessionRegistry.h"
#include "UserStore.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace orvane::dw {

// The HTTP(S) front of orvane-dw: sign-in, the method calls of a session,
// sign-out, and the expiry of idle sessions. One worker thread per admitted
// session (plus a few), so that every signed-in client is served at once.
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
    // False once the session's account was removed or its password changed.
    bool isCurrent(const DwSession& session);

    DwConfig config_;
    std::unique_ptr<httplib::Server> http_;
    UserStore users_;
    LoginThrottle throttle_;
    SessionRegistry sessions_;
    AuditLog audit_;

    int listenSocket_ = -1;
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace orvane::dw
