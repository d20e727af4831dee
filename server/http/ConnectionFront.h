#pragma once

#include "Connection.h"
#include "FrontLimits.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace orvane::http {

// The connections of one server between their requests. Every connection
// that waits for a request (new, or kept alive) is armed, one-shot, in one
// epoll set, and the idle workers wait on that set: the worker woken by a
// connection's bytes reads what came, serves the request when its headers
// are whole, and arms the connection again, or arms it again at once when
// they are not. So a silent or trickling client costs a descriptor until
// its deadline, never a worker, and a request goes from its bytes to its
// worker without a hand-over between threads. A keeper thread closes the
// waiting connections whose deadlines pass.
class ConnectionFront {
public:
    // Serves one request on a worker: the parser of the HTTP library.
    using Serve = std::function<bool(Connection&, bool closeAfter)>;

    ConnectionFront(FrontLimits limits, SSL_CTX* tls, Serve serve);
    ~ConnectionFront();
    ConnectionFront(const ConnectionFront&) = delete;
    ConnectionFront& operator=(const ConnectionFront&) = delete;

    // From the accepting thread: takes the socket, or closes it when its
    // address or the server is at its limit.
    void admit(int socket);
    // Closes every waiting connection, lets the requests under way finish,
    // closes theirs. Idempotent.
    void shutdown();

    // The connection whose request this worker thread serves (null
    // elsewhere): its request's headers are read, the body's deadline runs.
    static Connection* current();
    void headersRead(Connection& connection) const;

    const FrontLimits& limits() const { return limits_; }

private:
    // One worker: takes the connections whose events come, until shutdown.
    void work();
    // Reads what came on a connection; serves its requests when its headers
    // are whole, then it waits again or is closed.
    void take(std::shared_ptr<Connection> connection);
    void serve(Connection& connection);
    // Adds a connection to the waiting ones and arms it for its next event.
    void wait(std::shared_ptr<Connection> connection);
    // Closes the waiting connections past their deadlines, until shutdown.
    void keep();
    void release(Connection& connection);

    FrontLimits limits_;
    SSL_CTX* tls_;
    Serve serve_;

    std::mutex mutex_;  // guards what follows
    std::map<std::string, int> perAddress_;
    int open_ = 0;
    std::unordered_map<int, std::shared_ptr<Connection>> waiting_;  // by socket, armed in epoll
    Clock::time_point nextCheck_;    // no waiting connection's deadline is earlier
    Clock::time_point keeperWakes_;  // when the keeper wakes at the latest
    std::condition_variable keeperWake_;
    std::atomic<bool> stopping_{false};
    int epoll_ = -1;
    int stopFd_ = -1;  // readable once the workers are to stop

    std::vector<std::thread> workers_;
    std::thread keeper_;
};

}  // namespace orvane::http
