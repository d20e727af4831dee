/*
 * Carries HTTP requests and responses over one socket, in cleartext or TLS. First pump() takes the
 * connection through the handshake and gathers input until a request's headers are complete,
 * returning instead of waiting whenever the socket has nothing more. After that read() and write()
 * serve the request and do wait, by poll(), within time limits. Input passes through buffer_,
 * which may keep bytes beyond the current request; small writes collect in out_ until flush(),
 * read() or a larger write sends them.
 */
#include "Connection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace orvane::http {

namespace {

// More than any request's line and headers may take (the parser's own
// limits are 8 KiB a line): past it the parser is given what came, to refuse.
constexpr size_t kHeaderBlockLimit = 64 * 1024;
constexpr size_t kReadChunk = 16 * 1024;
// Writes are gathered up to this much; a larger one leaves as it is.
constexpr size_t kGatherLimit = 16 * 1024;

// A blank line ends the headers; one made of bare line feeds is accepted as well.
bool headerBlockComplete(const std::string& buffer)
{
    return buffer.find("\r\n\r\n") != std::string::npos || buffer.find("\n\n") != std::string::npos;
}

// Asks for numeric forms only, so no name server is consulted. On failure `ip` and `port` keep the
// values they had.
void addressOf(const sockaddr_storage& socketAddress, socklen_t length, std::string& ip, int& port)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

int millisecondsUntil(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    // A time already past gives 0, and a long one is cut to a minute to fit poll()'s int.
    // waitUntil() loops to cover the rest: 150 s are waited as 60, 60 and 30.
    return int(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace

// Without TLS the handshake counts as done from the start. The client's address is the one passed
// in; only the port is taken from the socket.
Connection::Connection(int socket, SSL_CTX* tls, std::string address)
    : socket_(socket), handshakeDone_(tls == nullptr), address_(std::move(address))
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
        std::string ip;
        addressOf(peer, length, ip, port_);
    }
    if (tls) {
        ssl_ = SSL_new(tls);
        if (ssl_) {
            SSL_set_fd(ssl_, socket_);
            SSL_set_accept_state(ssl_);
            // Partial writes let SSL_write() report progress before everything is sent, as send()
            // does for cleartext. The second mode allows a repeated write to come from another
            // buffer address.
            SSL_set_mode(ssl_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        }
    }
}

Connection::~Connection()
{
    if (ssl_) {
        // The closing notice may be sent only after a completed handshake. SSL_shutdown() is
        // called once, so the client's own notice is not waited for.
        if (handshakeDone_) {
            ERR_clear_error();
            SSL_shutdown(ssl_);
        }
        SSL_free(ssl_);
    }
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    // Called last, when the descriptor is already closed and may be given to a new connection.
    if (onClose)
        onClose();
}

Connection::Io Connection::handshake()
{
    // SSL_get_error() also looks at this thread's error queue. An error left there by another
    // connection would make a mere wait look like a failure, so the queue is cleared before each
    // TLS call.
    ERR_clear_error();
    const int result = SSL_do_handshake(ssl_);
    if (result == 1) {
        handshakeDone_ = true;
        wantsWrite_ = false;
        return Io::Done;
    }
    const int error = SSL_get_error(ssl_, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        // TLS may need to write in order to read, and the other way round. The direction is kept
        // so that the next wait is for the right event.
        wantsWrite_ = error == SSL_ERROR_WANT_WRITE;
        return Io::Again;
    }
    return Io::Closed;
}

// Appends one chunk at most to buffer_. Closed covers both the client's orderly end and any error,
// while an interrupted call counts as Again.
Connection::Io Connection::readSome()
{
    char chunk[kReadChunk];
    if (!ssl_) {
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer_.append(chunk, size_t(n));
            return Io::Done;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return Io::Again;
        return Io::Closed;
    }
    ERR_clear_error();
    const int n = SSL_read(ssl_, chunk, int(sizeof chunk));
    if (n > 0) {
        buffer_.append(chunk, size_t(n));
        wantsWrite_ = false;
        return Io::Done;
    }
    const int error = SSL_get_error(ssl_, n);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        wantsWrite_ = error == SSL_ERROR_WANT_WRITE;
        return Io::Again;
    }
    return Io::Closed;
}

Connection::Io Connection::writeSome(const char* ptr, size_t size, size_t& written)
{
    if (!ssl_) {
        // The flag makes a write to a closed connection fail with an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(socket_, ptr, size, MSG_NOSIGNAL);
        if (n >= 0) {
            written = size_t(n);
            return Io::Done;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Io::Again : Io::Closed;
    }
    ERR_clear_error();
    // SSL_write() takes an int, so the size is capped at 1 GiB to keep the cast in range;
    // `written` tells the caller how much went out.
    const int n = SSL_write(ssl_, ptr, int(std::min<size_t>(size, 1 << 30)));
    if (n > 0) {
        written = size_t(n);
        return Io::Done;
    }
    const int error = SSL_get_error(ssl_, n);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        wantsWrite_ = error == SSL_ERROR_WANT_WRITE;
        return Io::Again;
    }
    return Io::Closed;
}

Connection::Pump Connection::pump()
{
    if (!ssl_ && !handshakeDone_)
        return Pump::Closed;  // TLS could not be set up for it
    if (!handshakeDone_) {
        switch (handshake()) {
            case Io::Done:
                break;
            case Io::Again:
                return Pump::Waiting;
            case Io::Closed:
                return Pump::Closed;
        }
    }
    while (buffer_.size() < kHeaderBlockLimit) {
        // Tested before reading, because the previous read may already have brought in the next
        // request whole. Waiting for the socket would then wait for bytes that have arrived.
        if (headerBlockComplete(buffer_))
            return Pump::Ready;
        switch (readSome()) {
            case Io::Done:
                // Reads on until the socket runs dry. This matters for TLS: bytes that OpenSSL has
                // already taken in would not wake a poll on the socket.
                continue;
            case Io::Again:
                return Pump::Waiting;
            case Io::Closed:
                return Pump::Closed;
        }
    }
    return Pump::Ready;
}

bool Connection::waitUntil(short events, Clock::time_point until) const
{
    for (;;) {
        pollfd entry{socket_, events, 0};
        const int wait = millisecondsUntil(until);
        const int n = ::poll(&entry, 1, wait);
        // Errors and hang-ups count as ready too; the read or write that follows finds out which
        // it was.
        if (n > 0)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        // One slice of the wait ran out, not the whole time.
        if (n == 0 && Clock::now() < until)
            continue;
        return false;
    }
}

// Bytes held in buffer_ or already decrypted by OpenSSL are invisible to poll(), so they are asked
// for first.
bool Connection::is_readable() const
{
    // With a response gathered, read() sends it before it waits.
    return !buffer_.empty() || !out_.empty() || (ssl_ && SSL_pending(ssl_) > 0) ||
           waitUntil(POLLIN, deadline);
}

// Below the gathering limit a write needs no room in the socket yet, so there is nothing to wait
// for.
bool Connection::is_writable() const
{
    return out_.size() < kGatherLimit || waitUntil(POLLOUT, Clock::now() + writeTimeout);
}

// Returns the number of bytes, 0 when the connection has closed, or -1 when the deadline passes or
// gathered output cannot be sent. Bytes already in buffer_ are handed out even after the deadline.
ssize_t Connection::read(char* ptr, size_t size)
{
    // The client may wait for what was written (an interim 100 Continue).
    if (!flush())
        return -1;
    while (buffer_.empty()) {
        if (Clock::now() >= deadline)
            return -1;
        switch (readSome()) {
            case Io::Done:
                break;
            case Io::Again:
                if (!waitUntil(waitsFor(), deadline))
                    return -1;
                break;
            case Io::Closed:
                return 0;
        }
    }
    const size_t n = std::min(size, buffer_.size());
    std::memcpy(ptr, buffer_.data(), n);
    buffer_.erase(0, n);
    return ssize_t(n);
}

ssize_t Connection::write(const char* ptr, size_t size)
{
    noteResponseHead(ptr, size);
    // With 10 KiB gathered, a write of 4 KiB is added; the next 4 KiB would make 18 KiB, so the 14
    // are flushed and the new piece is sent directly. Flushing first keeps the bytes in order. The
    // destructor does not flush, so the end of a response needs a flush() or a later read().
    if (out_.size() + size <= kGatherLimit) {
        out_.append(ptr, size);
        return ssize_t(size);
    }
    if (!flush())
        return -1;
    return send(ptr, size);
}

bool Connection::flush()
{
    size_t sent = 0;
    while (sent < out_.size()) {
        const ssize_t n = send(out_.data() + sent, out_.size() - sent);
        if (n < 0) {
            // Part of it may have gone out, so what is left is dropped rather than sent again from
            // the start.
            out_.clear();
            return false;
        }
        sent += size_t(n);
    }
    out_.clear();
    return true;
}

// Returns after the first progress, so the count may be less than `size` and the caller sends the
// rest. The write timeout starts anew at each wait.
ssize_t Connection::send(const char* ptr, size_t size)
{
    for (;;) {
        size_t written = 0;
        switch (writeSome(ptr, size, written)) {
            case Io::Done:
                return ssize_t(written);
            case Io::Again:
                // Cleartext waits for room to write; TLS for what it asked.
                if (!waitUntil(ssl_ ? waitsFor() : short(POLLOUT), Clock::now() + writeTimeout))
                    return -1;
                break;
            case Io::Closed:
                return -1;
        }
    }
}

// The head of each response says whether the connection may carry another
// request: not after "Connection: close", nor after a refusal of a request
// the parser could not frame (its body, if any, was never read).
void Connection::noteResponseHead(const char* ptr, size_t size)
{
    // "HTTP/1.1 200" is exactly 12 characters, with the status at offset 9. Once a head has been
    // seen, later pieces are body and are not examined, even if they begin the same way.
    if (responseStarted_ || size < 12 || std::strncmp(ptr, "HTTP/1.", 7) != 0)
        return;
    const std::string_view head(ptr, size);
    const std::string_view status = head.substr(9, 3);
    // An interim answer is followed by the real head, so the flag stays unset for that one.
    if (status == "100")
        return;
    responseStarted_ = true;
    // Cut at the blank line so that body text cannot match. The last header then ends at the end
    // of `headers`, which the test below allows for.
    const std::string_view headers = head.substr(0, head.find("\r\n\r\n"));
    const auto close = headers.find("\r\nConnection: close");
    // 19 is the length of the text searched for. What follows must be a line end, so a longer
    // value starting with "close" does not count. npos is passed on as it is, since adding 19
    // would wrap round to 18.
    const auto after = close == std::string_view::npos ? close : close + 19;
    if (status == "400" || status == "408" || status == "411" || status == "413" || status == "414" ||
        status == "431" ||
        (after != std::string_view::npos && (after == headers.size() || headers[after] == '\r')))
        closeAfterResponse = true;
}

void Connection::get_remote_ip_and_port(std::string& ip, int& port) const
{
    ip = address_;
    port = port_;
}

void Connection::get_local_ip_and_port(std::string& ip, int& port) const
{
    // A negative port means not looked up yet. It is set to 0 before the look-up, so a failed one
    // is not repeated and gives port 0.
    if (localPort_ < 0) {
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        localPort_ = 0;
        if (getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            addressOf(local, length, localIp_, localPort_);
    }
    ip = localIp_;
    port = localPort_;
}

}  // namespace orvane::http
