#pragma once

#include "ConnectionFront.h"
#include "FrontLimits.h"

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orvane::http {

// A cpp-httplib server whose connections are held by a ConnectionFront
// instead of the library's worker per connection: routes are added to
// routes() as usual. Every request with a body must say its length; a
// length over bodyLimit (which may look at the path and headers: a small
// limit before sign-in) is refused with 413 before a byte of it is read.
class GuardedServer {
public:
    using BodyLimit = std::function<std::size_t(const httplib::Request&)>;

    // Both TLS files given: HTTPS only. Throws std::runtime_error when they
    // cannot be used.
    GuardedServer(FrontLimits limits, const std::string& tlsCertificate = {}, const std::string& tlsKey = {});
    ~GuardedServer();

    httplib::Server& routes() { return *http_; }
    void setBodyLimit(BodyLimit limit) { bodyLimit_ = std::move(limit); }
    // Runs after the headers are read and the body's length is checked,
    // before the body is read; a request it handles is answered without its
    // body, and its connection is closed after the answer.
    void setPreRouting(httplib::Server::HandlerWithResponse handler) { preRouting_ = std::move(handler); }

    // From a handler: `closed` runs once the connection that carried the
    // request is closed (replacing what an earlier request of it set).
    static void whenConnectionCloses(std::function<void()> closed);

    // The port bound (a free one for port 0); throws std::runtime_error.
    int bind(const std::string& address, int port);
    // Serves until stop(); the requests under way, their answers written
    // whole, finish first. False when listening failed.
    bool listen();
    // From any thread, before or during listen(): refuses new connections
    // and requests at once; listen() returns once those under way are done.
    void stop();

private:
    httplib::Server::HandlerResponse admitRequest(const httplib::Request& request,
                                                  httplib::Response& response);

    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<ConnectionFront> front_;
    BodyLimit bodyLimit_;
    httplib::Server::HandlerWithResponse preRouting_;
    std::mutex listenMutex_;  // guards what follows
    int listenSocket_ = -1;   // while the library holds it open
    bool stopRequested_ = false;
};

}  // namespace orvane::http
