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

// The connections of one server between their requests. One poller thread
// watches every connection that waits for a request (new, or kept alive)
// and reads its line and headers as they come; only a connection whose
// headers have arrived goes to a worker, which parses and answers it and
// gives it back. So a silent or trickling client costs a descriptor until
// its deadline, never a worker. A worker gives a connection back by arming
// it in the poller's epoll set: the poller wakes for its next bytes, not
// for the hand-back.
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
    void poll();
    // Pumps a connection that was new or had news; it goes to a worker,
    // waits again, or is closed.
    void pump(std::shared_ptr<Connection> connection, Clock::time_point now);
    // Adds a connection to the waiting ones and arms it for its next event.
    void wait(std::shared_ptr<Connection> connection);
    // Closes the waiting connections past their deadlines; sets nextCheck_.
    void closeExpired(Clock::time_point now);
    void dispatch(std::shared_ptr<Connection> connection);
    void giveBack(std::shared_ptr<Connection> connection);
    void release(Connection& connection);
    void wake();

    FrontLimits limits_;
    SSL_CTX* tls_;
    Serve serve_;

    std::mutex mutex_;  // guards the counts, the arriving and the waiting connections
    std::map<std::string, int> perAddress_;
    int open_ = 0;
    std::vector<std::shared_ptr<Connection>> arriving_;             // admitted, for the poller
    std::unordered_map<int, std::shared_ptr<Connection>> waiting_;  // by socket, armed in epoll
    Clock::time_point nextCheck_;    // no waiting connection's deadline is earlier
    Clock::time_point pollerWakes_;  // when the poller wakes at the latest
    std::atomic<bool> stopping_{false};
    int epoll_ = -1;
    int wakeFd_ = -1;

    std::unique_ptr<httplib::ThreadPool> workers_;
    std::thread poller_;
};

}  // namespace orvane::http
