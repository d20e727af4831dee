#include "online/OneSendClient.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace orvane {

namespace {

// Writes up to this much are held; a larger request goes out as written.
constexpr size_t kGatherLimit = 16 * 1024;
// A reply is taken from the socket in pieces of up to this much. The
// library reads a body 4 KiB at a time, each read a poll and a receive: a
// window's list of 100 KiB took 50 system calls.
constexpr size_t kReadPiece = 64 * 1024;

// The socket's stream, holding what is written until the first read, and
// reading in large pieces into `piece` (kReadPiece bytes).
class GatheredStream : public httplib::Stream {
public:
    GatheredStream(httplib::Stream& socket, char* piece) : socket_(socket), piece_(piece) {}

    bool is_readable() const override
    {
        return !held_.empty() || readAt_ < readEnd_ || socket_.is_readable();
    }
    bool is_writable() const override { return held_.size() < kGatherLimit || socket_.is_writable(); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (!flush())
            return -1;
        if (readAt_ == readEnd_) {
            // Waits for the reply as the library does, up to the read time-out.
            if (!socket_.is_readable())
                return -1;
            ssize_t n;
            do
                n = ::recv(socket_.socket(), piece_, kReadPiece, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            readAt_ = 0;
            readEnd_ = size_t(n);
        }
        const size_t n = std::min(size, readEnd_ - readAt_);
        std::memcpy(ptr, piece_ + readAt_, n);
        readAt_ += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (held_.size() + size <= kGatherLimit) {
            held_.append(ptr, size);
            return ssize_t(size);
        }
        return flush() ? socket_.write(ptr, size) : -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        socket_.get_remote_ip_and_port(ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        socket_.get_local_ip_and_port(ip, port);
    }
    socket_t socket() const override { return socket_.socket(); }

    // Straight to the socket: the library's write would first poll it twice
    // (room to write, still open), and the send times out as the socket was
    // set to.
    bool flush()
    {
        size_t sent = 0;
        while (sent < held_.size()) {
            const ssize_t n = ::send(socket_.socket(), held_.data() + sent,
                                     static_cast<int>(held_.size() - sent), CPPHTTPLIB_SEND_FLAGS);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        const bool whole = sent == held_.size();
        held_.clear();
        return whole;
    }

private:
    httplib::Stream& socket_;
    std::string held_;
    char* piece_;
    size_t readAt_ = 0;
    size_t readEnd_ = 0;
};

}  // namespace

// One block for all the client's replies: taking and freeing 64 KiB on every
// call (zeroed, and the heap consolidated on each free) cost more than
// parsing the reply.
OneSendClient::OneSendClient(const std::string& host, int port)
    : httplib::ClientImpl(host, port), readPiece_(std::make_unique_for_overwrite<char[]>(kReadPiece))
{}

bool OneSendClient::process_socket(const Socket& socket, std::function<bool(httplib::Stream&)> callback)
{
    return httplib::detail::process_client_socket(socket.sock, read_timeout_sec_, read_timeout_usec_,
                                                  write_timeout_sec_, write_timeout_usec_,
                                                  [&](httplib::Stream& stream) {
                                                      GatheredStream gathered(stream, readPiece_.get());
                                                      const bool done = callback(gathered);
                                                      return gathered.flush() && done;
                                                  });
}

}  // namespace orvane
