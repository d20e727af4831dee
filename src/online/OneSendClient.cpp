#include "online/OneSendClient.h"

#include <cerrno>

namespace orvane {

namespace {

// Writes up to this much are held; a larger request goes out as written.
constexpr size_t kGatherLimit = 16 * 1024;

// The socket's stream, holding what is written until the first read.
class GatheredStream : public httplib::Stream {
public:
    explicit GatheredStream(httplib::Stream& socket) : socket_(socket) {}

    bool is_readable() const override { return !held_.empty() || socket_.is_readable(); }
    bool is_writable() const override { return held_.size() < kGatherLimit || socket_.is_writable(); }

    ssize_t read(char* ptr, size_t size) override { return flush() ? socket_.read(ptr, size) : -1; }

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
};

}  // namespace

bool OneSendClient::process_socket(const Socket& socket, std::function<bool(httplib::Stream&)> callback)
{
    return httplib::detail::process_client_socket(socket.sock, read_timeout_sec_, read_timeout_usec_,
                                                  write_timeout_sec_, write_timeout_usec_,
                                                  [&](httplib::Stream& stream) {
                                                      GatheredStream gathered(stream);
                                                      const bool done = callback(gathered);
                                                      return gathered.flush() && done;
                                                  });
}

}  // namespace orvane
