#include "GuardedServer.h"

#include <sys/socket.h>

#include <cstdlib>
#include <stdexcept>

namespace orvane::http {

namespace {

// The library's accept loop hands each socket to a task queue; this one runs
// the task at once, and the task only gives the socket to the front.
class AtOnce : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
};

template <class Base>
class Fronted : public Base {
public:
    using Base::Base;
    ConnectionFront* front = nullptr;

    // One request of the connection, parsed and answered by the library.
    bool serveOne(Connection& connection, bool closeAfter)
    {
        bool closed = false;
        const bool served = this->process_request(connection, closeAfter, closed, nullptr);
        if (closed)
            connection.closeAfterResponse = true;
        return served;
    }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        front->admit(socket);
        return true;
    }
};

void refuse(httplib::Response& response, int status, const char* why)
{
    response.status = status;
    response.set_header("Connection", "close");
    response.set_content(why, "text/plain; charset=utf-8");
}

}  // namespace

GuardedServer::GuardedServer(FrontLimits limits, const std::string& tlsCertificate, const std::string& tlsKey)
{
    SSL_CTX* tls = nullptr;
    ConnectionFront::Serve serve;
    if (!tlsCertificate.empty()) {
        auto server = std::make_unique<Fronted<httplib::SSLServer>>(tlsCertificate.c_str(), tlsKey.c_str());
        if (!server->is_valid())
            throw std::runtime_error("the TLS certificate or key cannot be used: " + tlsCertificate);
        tls = server->ssl_context();
        auto* raw = server.get();
        serve = [raw](Connection& c, bool closeAfter) { return raw->serveOne(c, closeAfter); };
        front_ = std::make_unique<ConnectionFront>(std::move(limits), tls, std::move(serve));
        raw->front = front_.get();
        http_ = std::move(server);
    } else {
        auto server = std::make_unique<Fronted<httplib::Server>>();
        auto* raw = server.get();
        serve = [raw](Connection& c, bool closeAfter) { return raw->serveOne(c, closeAfter); };
        front_ = std::make_unique<ConnectionFront>(std::move(limits), nullptr, std::move(serve));
        raw->front = front_.get();
        http_ = std::move(server);
    }
    http_->new_task_queue = [] { return new AtOnce; };
    http_->set_tcp_nodelay(true);
    // The front keeps the deadlines; the library's own only bound single
    // reads and writes, as a last guard.
    http_->set_read_timeout(front_->limits().requestSeconds);
    http_->set_write_timeout(front_->limits().writeSeconds);
    http_->set_keep_alive_timeout(front_->limits().idleSeconds.count());
    // The library listens with a backlog of 5, which drops connections when
    // many clients connect at once: the socket is caught here to widen it.
    http_->set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = socket;
    });
    http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return admitRequest(request, response);
    });
}

GuardedServer::~GuardedServer()
{
    front_->shutdown();
}

httplib::Server::HandlerResponse GuardedServer::admitRequest(const httplib::Request& request,
                                                             httplib::Response& response)
{
    if (Connection* connection = ConnectionFront::current())
        front_->headersRead(*connection);
    const bool carriesBody = request.method == "POST" || request.method == "PUT" || request.method == "PATCH";
    if (request.has_header("Transfer-Encoding") || (carriesBody && !request.has_header("Content-Length"))) {
        refuse(response, 411, "a request body must be sent with its length (Content-Length)\n");
        return httplib::Server::HandlerResponse::Handled;
    }
    const std::string lengthText = request.get_header_value("Content-Length");
    char* end = nullptr;
    const unsigned long long length = lengthText.empty() ? 0 : std::strtoull(lengthText.c_str(), &end, 10);
    if (!lengthText.empty() && (end == lengthText.c_str() || *end != '\0')) {
        refuse(response, 400, "the length of the request body is not a number\n");
        return httplib::Server::HandlerResponse::Handled;
    }
    if (bodyLimit_ && length > bodyLimit_(request)) {
        refuse(response, 413, "the request is larger than this server accepts here\n");
        return httplib::Server::HandlerResponse::Handled;
    }
    if (preRouting_ && preRouting_(request, response) == httplib::Server::HandlerResponse::Handled) {
        if (length > 0)
            response.set_header("Connection", "close");  // its body was never read
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

void GuardedServer::whenConnectionCloses(std::function<void()> closed)
{
    if (Connection* connection = ConnectionFront::current())
        connection->onClose = std::move(closed);
}

int GuardedServer::bind(const std::string& address, int port)
{
    const int bound =
        port == 0 ? http_->bind_to_any_port(address) : (http_->bind_to_port(address, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    ::listen(listenSocket_, SOMAXCONN);
    return bound;
}

bool GuardedServer::listen()
{
    const bool served = http_->listen_after_bind();
    bool stopped;
    {
        std::lock_guard lock(listenMutex_);
        listenSocket_ = -1;  // closed by the library on its way out
        stopped = stopRequested_;
    }
    front_->shutdown();
    return served || stopped;
}

void GuardedServer::stop()
{
    // Only the listening socket is shut: the accept loop ends with an error
    // and new connections are refused. The library's own stop() would also
    // mark the server as shutting down, which cuts a streamed answer off
    // between two of its pieces; this way the answers being written finish
    // (a client that stops reading is still ended by the write time-out).
    std::lock_guard lock(listenMutex_);
    if (listenSocket_ >= 0 && !stopRequested_)
        ::shutdown(listenSocket_, SHUT_RDWR);
    stopRequested_ = true;
}

}  // namespace orvane::http
