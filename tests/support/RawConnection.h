#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace orvane::test {

// A TCP connection to a server on loopback that sends exactly what a test
// says, as slowly as it likes: the client a server must not be held by.
class RawConnection {
public:
    explicit RawConnection(int port, const char* address = "127.0.0.1")
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(port));
        inet_pton(AF_INET, address, &to.sin_addr);
        if (socket_ < 0 || ::connect(socket_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    ~RawConnection()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the server has closed the connection.
    bool send(const std::string& bytes)
    {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()) && isOpen();
    }

    // Without waiting: false when the server has closed (or reset) it.
    bool isOpen()
    {
        pollfd entry{socket_, POLLIN, 0};
        if (::poll(&entry, 1, 0) <= 0)
            return true;
        char byte;
        const ssize_t n = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n > 0;
    }

    // True once the server has sent something (left unread) or closed it,
    // false when `guard` passes first.
    bool waitForAnswer(std::chrono::seconds guard = std::chrono::seconds(30))
    {
        pollfd entry{socket_, POLLIN, 0};
        return ::poll(&entry, 1, int(std::chrono::milliseconds(guard).count())) > 0;
    }

    struct Received {
        std::string bytes;
        bool closed = false;  // by the server; else the guard passed
    };
    // What the server sends until it closes the connection or `guard`
    // passes (a guard against a hang, not a measured time).
    Received receive(std::chrono::seconds guard = std::chrono::seconds(30))
    {
        Received out;
        const auto until = std::chrono::steady_clock::now() + guard;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd entry{socket_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
                return out;
            char chunk[4096];
            const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                out.closed = true;
                return out;
            }
            out.bytes.append(chunk, std::size_t(n));
        }
    }

private:
    int socket_ = -1;
};

}  // namespace orvane::test
