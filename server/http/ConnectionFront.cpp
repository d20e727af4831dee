#include "ConnectionFront.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>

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
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0)
        throw std::runtime_error("cannot create the poller's wake-up descriptor");
    workers_ = std::make_unique<httplib::ThreadPool>(std::size_t(std::max(1, limits_.workers)));
    poller_ = std::thread([this] { poll(); });
}

ConnectionFront::~ConnectionFront()
{
    shutdown();
    ::close(wakeFd_);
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
    std::vector<std::shared_ptr<Connection>> waiting;  // polled for news
    std::vector<std::shared_ptr<Connection>> news;     // new, given back, or with bytes to read
    std::vector<pollfd> entries;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            for (auto& c : arriving_)
                news.push_back(std::move(c));
            arriving_.clear();
        }
        if (stopping_) {
            for (auto* list : {&waiting, &news}) {
                for (auto& c : *list)
                    release(*c);
                list->clear();
            }
            return;
        }
        const auto now = Clock::now();
        for (auto& c : news) {
            const bool started = c->hasBytes();
            const Connection::Pump state = c->pump();
            // A kept-alive connection's next request has its header deadline
            // from its first byte on.
            if (!started && c->hasBytes())
                c->deadline = std::min(c->deadline, now + limits_.headerSeconds);
            if (state == Connection::Pump::Ready)
                dispatch(std::move(c));
            else if (state == Connection::Pump::Closed || now >= c->deadline)
                release(*c);
            else
                waiting.push_back(std::move(c));
        }
        news.clear();
        Clock::time_point next = now + std::chrono::seconds(60);
        std::erase_if(waiting, [&](const std::shared_ptr<Connection>& c) {
            if (now < c->deadline) {
                next = std::min(next, c->deadline);
                return false;
            }
            release(*c);
            return true;
        });

        entries.assign(1, pollfd{wakeFd_, POLLIN, 0});
        for (const auto& c : waiting)
            entries.push_back(pollfd{c->socketId(), c->waitsFor(), 0});
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        ::poll(entries.data(), entries.size(), int(std::clamp<long long>(wait, 0, 60'000)) + 1);
        if (entries[0].revents) {
            std::uint64_t count;
            [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
        }
        std::vector<std::shared_ptr<Connection>> quiet;
        for (std::size_t i = 0; i < waiting.size(); ++i)
            (entries[i + 1].revents ? news : quiet).push_back(std::move(waiting[i]));
        waiting.swap(quiet);
    }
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
    {
        std::lock_guard lock(mutex_);
        arriving_.push_back(std::move(connection));
    }
    wake();
}

void ConnectionFront::shutdown()
{
    if (stopping_.exchange(true))
        return;
    wake();
    if (poller_.joinable())
        poller_.join();
    workers_->shutdown();
    std::lock_guard lock(mutex_);
    for (auto& c : arriving_)
        --open_;
    arriving_.clear();
}

}  // namespace orvane::http
