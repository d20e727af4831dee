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
#include <vector>

namespace orvane::http {

// The connections of one server between their requests. One poller thread
// holds every connection that waits for a request (new, or kept alive) and
// reads its line and headers as they come; only a connection whose headers
// have arrived goes to a worker, which parses and answers it and gives it
// back. So a silent or trickling client costs a descriptor until its
// deadline, never a worker.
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
    void dispatch(std::shared_ptr<Connection> connection);
    void giveBack(std::shared_ptr<Connection> connection);
    void release(Connection& connection);
    void wake();

    FrontLimits limits_;
    SSL_CTX* tls_;
    Serve serve_;

    std::mutex mutex_;  // guards the counts and the hand-back queue
    std::map<std::string, int> perAddress_;
    int open_ = 0;
    std::vector<std::shared_ptr<Connection>> arriving_;  // admitted or given back, for the poller
    std::atomic<bool> stopping_{false};
    int wakeFd_ = -1;

    std::unique_ptr<httplib::ThreadPool> workers_;
    std::thread poller_;
};

}  // namespace orvane::http
