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

thread_local Connection* tServing = nullptr;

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
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wakeEvent{EPOLLIN, {}};
    wakeEvent.data.fd = wakeFd_;
    if (epoll_ < 0 || wakeFd_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &wakeEvent) != 0)
        throw std::runtime_error("cannot create the poller's descriptors");
    workers_ = std::make_unique<httplib::ThreadPool>(std::size_t(std::max(1, limits_.workers)));
    poller_ = std::thread([this] { poll(); });
}

ConnectionFront::~ConnectionFront()
{
    shutdown();
    ::close(wakeFd_);
    ::close(epoll_);
}

Connection* ConnectionFront::current()
{
    return tServing;
}

void ConnectionFront::headersRead(Connection& connection) const
{
    connection.deadline = Clock::now() + limits_.requestSeconds;
}

void ConnectionFront::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void ConnectionFront::admit(int socket)
{
    const std::string address = peerAddress(socket);
    {
        std::lock_guard lock(mutex_);
        int& mine = perAddress_[address];
        if (!stopping_ && mine < limits_.connectionsPerAddress && open_ < limits_.connections) {
            ++mine;
            ++open_;
        } else {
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
    {
        std::lock_guard lock(mutex_);
        arriving_.push_back(std::move(connection));
    }
    wake();
}

void ConnectionFront::release(Connection& connection)
{
    std::lock_guard lock(mutex_);
    auto found = perAddress_.find(connection.address());
    if (found != perAddress_.end() && --found->second <= 0)
        perAddress_.erase(found);
    --open_;
}

void ConnectionFront::poll()
{
    constexpr int kEvents = 64;
    epoll_event events[kEvents];
    std::vector<std::shared_ptr<Connection>> news;  // new, or with an event
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            for (auto& c : arriving_)
                news.push_back(std::move(c));
            arriving_.clear();
        }
        if (stopping_) {
            for (auto& c : news)
                release(*c);
            return;  // shutdown() closes the waiting ones
        }
        const auto now = Clock::now();
        for (auto& c : news)
            pump(std::move(c), now);
        news.clear();
        closeExpired(now);

        int wait;
        {
            std::lock_guard lock(mutex_);
            pollerWakes_ = std::min(nextCheck_, Clock::now() + std::chrono::seconds(60));
            wait = int(std::clamp<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(pollerWakes_ - Clock::now()).count(), 0,
                60'000));
        }
        const int n = epoll_wait(epoll_, events, kEvents, wait + 1);
        std::lock_guard lock(mutex_);
        pollerWakes_ = Clock::time_point::min();  // awake: sees any deadline before it sleeps
        for (int i = 0; i < n; ++i) {
            if (events[i].data.fd == wakeFd_) {
                std::uint64_t count;
                [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
                continue;
            }
            // Disarmed by its event (one-shot) until it waits again.
            const auto found = waiting_.find(events[i].data.fd);
            if (found == waiting_.end())
                continue;
            news.push_back(std::move(found->second));
            waiting_.erase(found);
        }
    }
}

void ConnectionFront::pump(std::shared_ptr<Connection> connection, Clock::time_point now)
{
    const bool started = connection->hasBytes();
    const Connection::Pump state = connection->pump();
    // A kept-alive connection's next request has its header deadline from
    // its first byte on.
    if (!started && connection->hasBytes())
        connection->deadline = std::min(connection->deadline, now + limits_.headerSeconds);
    if (state == Connection::Pump::Ready)
        dispatch(std::move(connection));
    else if (state == Connection::Pump::Closed || now >= connection->deadline)
        release(*connection);
    else
        wait(std::move(connection));
}

void ConnectionFront::wait(std::shared_ptr<Connection> connection)
{
    const int socket = connection->socketId();
    epoll_event event{std::uint32_t(connection->waitsFor() == POLLOUT ? EPOLLOUT : EPOLLIN) | EPOLLONESHOT,
                      {}};
    event.data.fd = socket;
    bool wakePoller;
    {
        std::lock_guard lock(mutex_);
        nextCheck_ = std::min(nextCheck_, connection->deadline);
        wakePoller = connection->deadline < pollerWakes_;
        waiting_[socket] = connection;
    }
    // Armed once the poller can find it by its socket.
    if (epoll_ctl(epoll_, EPOLL_CTL_MOD, socket, &event) != 0 &&
        (errno != ENOENT || epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event) != 0)) {
        std::lock_guard lock(mutex_);
        waiting_.erase(socket);
        wakePoller = false;
    }
    if (wakePoller)
        wake();
}

void ConnectionFront::closeExpired(Clock::time_point now)
{
    std::vector<std::shared_ptr<Connection>> expired;
    {
        std::lock_guard lock(mutex_);
        if (now < nextCheck_)
            return;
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
    for (auto& c : expired)
        release(*c);
}

void ConnectionFront::dispatch(std::shared_ptr<Connection> connection)
{
    connection->deadline = Clock::now() + limits_.headerSeconds;
    workers_->enqueue([this, connection] {
        tServing = connection.get();
        bool keep = true;
        // Requests that arrived together are served together.
        while (keep) {
            connection->closeAfterResponse = false;
            connection->startResponse();
            const bool served = serve_(*connection, stopping_);
            const bool sent = connection->flush();
            keep = served && sent && !connection->closeAfterResponse && !stopping_;
            if (!keep || connection->pump() != Connection::Pump::Ready)
                break;
            connection->deadline = Clock::now() + limits_.headerSeconds;
        }
        tServing = nullptr;
        if (keep)
            giveBack(connection);
        else
            release(*connection);
    });
}

void ConnectionFront::giveBack(std::shared_ptr<Connection> connection)
{
    connection->deadline =
        Clock::now() + (connection->hasBytes() ? limits_.headerSeconds : limits_.idleSeconds);
    if (stopping_)
        release(*connection);
    else
        wait(std::move(connection));
}

void ConnectionFront::shutdown()
{
    if (stopping_.exchange(true))
        return;
    wake();
    if (poller_.joinable())
        poller_.join();
    workers_->shutdown();
    std::vector<std::shared_ptr<Connection>> left;
    {
        std::lock_guard lock(mutex_);
        for (auto& [socket, c] : waiting_)
            left.push_back(std::move(c));
        waiting_.clear();
        for (auto& c : arriving_)
            left.push_back(std::move(c));
        arriving_.clear();
    }
    for (auto& c : left)
        release(*c);
}

}  // namespace orvane::http
