/*
 * Takes accepted sockets, counts them against the limits and moves them between one epoll set and
 * a pool of worker threads. admit() passes a socket to wait(), which files it in waiting_ and arms
 * it; work() gets its event, removes the entry and calls take(), which serves requests and then
 * files it again or drops it. Whoever removes an entry from waiting_, be it a worker, the keeper
 * or shutdown(), must either put it back or call release() once, or the counts drift. mutex_
 * guards the map, the counts and the keeper's times, and is not held while a request is served.
 */
#include "ConnectionFront.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>

namespace orvane::http {

namespace {

// Set by take() around serve_, so code called from inside the parser can find its connection
// without being passed it. Each worker has its own.
thread_local Connection* tServing = nullptr;

// Asks for the numeric form, so no name lookup holds up the accepting thread.
std::string peerAddress(int socket)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    char host[NI_MAXHOST] = {};
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        getnameinfo(reinterpret_cast<sockaddr*>(&peer), length, host, sizeof host, nullptr, 0,
                    NI_NUMERICHOST) != 0)
        return {};
    return host;
}

}  // namespace

ConnectionFront::ConnectionFront(FrontLimits limits, SSL_CTX* tls, Serve serve)
    : limits_(std::move(limits)), tls_(tls), serve_(std::move(serve))
{
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    stopFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event stopEvent{EPOLLIN, {}};  // level-triggered: every worker sees it
    stopEvent.data.fd = stopFd_;
    if (epoll_ < 0 || stopFd_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, stopFd_, &stopEvent) != 0)
        throw std::runtime_error("cannot create the front's epoll set");
    // The threads start last because work() uses both descriptors at once. A limit of 0 or less
    // still gives one worker.
    for (int i = 0; i < std::max(1, limits_.workers); ++i)
        workers_.emplace_back([this] { work(); });
    keeper_ = std::thread([this] { keep(); });
}

ConnectionFront::~ConnectionFront()
{
    // Joins the threads before the descriptors they wait on are closed.
    shutdown();
    ::close(stopFd_);
    ::close(epoll_);
}

Connection* ConnectionFront::current()
{
    return tServing;
}

void ConnectionFront::headersRead(Connection& connection) const
{
    // Replaces the header deadline that take() set: with the default limits, 10 seconds for the
    // headers become 60 from now for the body.
    connection.deadline = Clock::now() + limits_.requestSeconds;
}

void ConnectionFront::admit(int socket)
{
    const std::string address = peerAddress(socket);
    {
        std::lock_guard lock(mutex_);
        // Creates a zero entry for a new address. With a limit of 32, a client holding 31
        // connections gets one more and a client holding 32 is refused.
        int& mine = perAddress_[address];
        if (!stopping_ && mine < limits_.connectionsPerAddress && open_ < limits_.connections) {
            ++mine;
            ++open_;
        } else {
            // A refused newcomer leaves no entry behind, so the map holds only addresses with open
            // connections.
            if (mine == 0)
                perAddress_.erase(address);
            // Told why in plain HTTP when it speaks it; a TLS client just
            // sees the connection closed.
            if (!tls_) {
                const std::string reply =
                    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\n"
                    "Content-Type: " +
                    limits_.busyContentType +
                    "\r\nContent-Length: " + std::to_string(limits_.busyReply.size()) + "\r\n\r\n" +
                    limits_.busyReply;
                // mutex_ is still held here, so the send must not block; a reply that does not fit
                // at once is cut short or lost.
                [[maybe_unused]] const auto sent =
                    ::send(socket, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            }
            ::shutdown(socket, SHUT_RDWR);
            ::close(socket);
            return;
        }
    }
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_shared<Connection>(socket, tls_, address);
    connection->deadline = Clock::now() + limits_.headerSeconds;
    connection->writeTimeout = limits_.writeSeconds;
    wait(std::move(connection));
}

// Only gives back the counts; the socket closes when the last shared_ptr goes. Call it without
// mutex_, which it locks itself.
void ConnectionFront::release(Connection& connection)
{
    std::lock_guard lock(mutex_);
    auto found = perAddress_.find(connection.address());
    if (found != perAddress_.end() && --found->second <= 0)
        perAddress_.erase(found);
    --open_;
}

void ConnectionFront::work()
{
    for (;;) {
        epoll_event event{};
        const int n = epoll_wait(epoll_, &event, 1, -1);
        if (n < 0 && errno != EINTR)
            return;
        if (n <= 0)
            continue;
        if (event.data.fd == stopFd_)
            return;
        std::shared_ptr<Connection> connection;
        {
            std::lock_guard lock(mutex_);
            // Disarmed by its event (one-shot) until it waits again.
            const auto found = waiting_.find(event.data.fd);
            // The keeper may have taken the connection between its event and this lock.
            if (found == waiting_.end())
                continue;
            connection = std::move(found->second);
            waiting_.erase(found);
        }
        take(std::move(connection));
    }
}

void ConnectionFront::take(std::shared_ptr<Connection> connection)
{
    // Read before the pump, so the time spent reading counts against the new deadlines. With the
    // defaults, a first byte 5 seconds into the 30 idle ones moves the deadline to second 15; one
    // at second 25 leaves it at 30.
    const auto now = Clock::now();
    const bool started = connection->hasBytes();
    const Connection::Pump state = connection->pump();
    // A kept-alive connection's next request has its header deadline from
    // its first byte on.
    if (!started && connection->hasBytes())
        connection->deadline = std::min(connection->deadline, now + limits_.headerSeconds);
    if (state == Connection::Pump::Closed ||
        (state == Connection::Pump::Waiting && now >= connection->deadline)) {
        release(*connection);
        return;
    }
    if (state == Connection::Pump::Waiting) {
        wait(std::move(connection));
        return;
    }
    connection->deadline = now + limits_.headerSeconds;
    tServing = connection.get();
    bool open = true;
    // Requests that arrived together are served together.
    while (open) {
        connection->closeAfterResponse = false;
        connection->startResponse();
        const bool served = serve_(*connection, stopping_);
        const bool sent = connection->flush();
        open = served && sent && !connection->closeAfterResponse && !stopping_;
        if (!open || connection->pump() != Connection::Pump::Ready)
            break;
        connection->deadline = Clock::now() + limits_.headerSeconds;
    }
    // Cleared before wait(), after which another worker may own the connection.
    tServing = nullptr;
    if (!open) {
        release(*connection);
        return;
    }
    // Bytes left over are the start of a next request, so the shorter header limit applies to
    // them.
    connection->deadline =
        Clock::now() + (connection->hasBytes() ? limits_.headerSeconds : limits_.idleSeconds);
    wait(std::move(connection));
}

void ConnectionFront::wait(std::shared_ptr<Connection> connection)
{
    const int socket = connection->socketId();
    // One-shot, so two workers never get the same connection. Rearming is tried first; a socket
    // waiting for the first time fails with ENOENT and is added instead.
    epoll_event event{std::uint32_t(connection->waitsFor() == POLLOUT ? EPOLLOUT : EPOLLIN) | EPOLLONESHOT,
                      {}};
    event.data.fd = socket;
    bool wakeKeeper;
    {
        std::lock_guard lock(mutex_);
        nextCheck_ = std::min(nextCheck_, connection->deadline);
        // Decided before arming. If the keeper sleeps until second 60, a deadline at second 10
        // wakes it and one at second 90 does not.
        wakeKeeper = connection->deadline < keeperWakes_;
        waiting_[socket] = connection;
    }
    // Armed once a worker can find it by its socket.
    if (epoll_ctl(epoll_, EPOLL_CTL_MOD, socket, &event) != 0 &&
        (errno != ENOENT || epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event) != 0)) {
        {
            std::lock_guard lock(mutex_);
            waiting_.erase(socket);
        }
        release(*connection);
        return;
    }
    if (wakeKeeper)
        keeperWake_.notify_one();
}

void ConnectionFront::keep()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = Clock::now();
        std::vector<std::shared_ptr<Connection>> expired;
        if (now >= nextCheck_) {
            // Rebuilt from the connections that stay; max means none is waiting.
            nextCheck_ = Clock::time_point::max();
            for (auto it = waiting_.begin(); it != waiting_.end();) {
                if (now < it->second->deadline) {
                    nextCheck_ = std::min(nextCheck_, it->second->deadline);
                    ++it;
                } else {
                    expired.push_back(std::move(it->second));
                    it = waiting_.erase(it);
                }
            }
        }
        if (!expired.empty()) {
            // release() needs the mutex, and closing may run onClose. The map can change
            // meanwhile, so the loop starts over.
            lock.unlock();
            for (auto& c : expired)
                release(*c);
            expired.clear();  // closes them
            lock.lock();
            continue;
        }
        // Caps the sleep at 60 seconds, which also keeps it finite when nextCheck_ is max.
        keeperWakes_ = std::min(nextCheck_, now + std::chrono::seconds(60));
        keeperWake_.wait_until(lock, keeperWakes_);
        keeperWakes_ = Clock::time_point::min();  // awake: sees any deadline before it sleeps
    }
}

void ConnectionFront::shutdown()
{
    if (stopping_.exchange(true))
        return;
    {
        // The keeper tests stopping_ under this lock, so the notice cannot fall between its test
        // and its sleep.
        std::lock_guard lock(mutex_);
        keeperWake_.notify_all();
    }
    const std::uint64_t one = 1;
    // Nothing reads this value back, so the descriptor stays readable until each worker has seen
    // it.
    [[maybe_unused]] const auto written = ::write(stopFd_, &one, sizeof one);
    if (keeper_.joinable())
        keeper_.join();
    for (auto& worker : workers_)
        if (worker.joinable())
            worker.join();
    // Collected after the joins, because a worker may still have put a connection back while
    // stopping.
    std::vector<std::shared_ptr<Connection>> left;
    {
        std::lock_guard lock(mutex_);
        for (auto& [socket, c] : waiting_)
            left.push_back(std::move(c));
        waiting_.clear();
    }
    for (auto& c : left)
        release(*c);
}

}  // namespace orvane::http
