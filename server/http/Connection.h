#pragma once

#include <httplib.h>

#include <poll.h>

#include <chrono>
#include <functional>
#include <string>

using SSL = struct ssl_st;
using SSL_CTX = struct ssl_ctx_st;

namespace orvane::http {

using Clock = std::chrono::steady_clock;

// One accepted socket (non-blocking), with its TLS state and the bytes read
// ahead of the parser. Between requests it is pumped by a worker of the front
// without blocking; while a worker serves it, it is the parser's Stream,
// whose reads end at the connection's deadline and whose writes give up
// after a write time-out. A response's small writes (status line and
// headers, then the body) are gathered and leave in one send: flush() ends
// each response, and a read flushes first.
class Connection : public httplib::Stream {
public:
    // Takes the socket; `tls` null: cleartext.
    Connection(int socket, SSL_CTX* tls, std::string address);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    enum class Pump { Waiting, Ready, Closed };
    // Without blocking: finishes the TLS handshake and reads what has
    // arrived. Ready when the buffer holds a request's whole header block
    // (or more than any header block may be, for the parser to refuse).
    Pump pump();
    // The events it waits for between requests (POLLIN or POLLOUT).
    short waitsFor() const { return wantsWrite_ ? POLLOUT : POLLIN; }
    bool hasBytes() const { return !buffer_.empty(); }

    const std::string& address() const { return address_; }
    int socketId() const { return socket_; }

    Clock::time_point deadline;  // of the state it is in
    std::chrono::seconds writeTimeout{60};
    bool closeAfterResponse = false;  // set while a response is written
    // Called once the connection is closed (by either side).
    std::function<void()> onClose;

    // Stream (used by the parser on a worker).
    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

    // Starts a response: the next write is its status line.
    void startResponse() { responseStarted_ = false; }
    // Sends what the writes gathered; false when the client cannot take it.
    bool flush();

private:
    enum class Io { Done, Again, Closed };
    // One non-blocking read into the buffer.
    Io readSome();
    // One non-blocking write; `written` set when Done.
    Io writeSome(const char* ptr, size_t size, size_t& written);
    bool waitUntil(short events, Clock::time_point until) const;
    Io handshake();
    void noteResponseHead(const char* ptr, size_t size);
    // Writes some of `ptr` at once, waiting for room (cleartext) or for
    // what TLS asked; -1 on time-out or a closed connection.
    ssize_t send(const char* ptr, size_t size);

    int socket_;
    SSL* ssl_ = nullptr;
    bool handshakeDone_;
    bool wantsWrite_ = false;
    std::string address_;
    int port_ = 0;
    std::string buffer_;
    std::string out_;  // written, not sent yet
    bool responseStarted_ = false;
    // This end's address, asked of the socket once.
    mutable std::string localIp_;
    mutable int localPort_ = -1;
};

}  // namespace orvane::http
