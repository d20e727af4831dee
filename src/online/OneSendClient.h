#pragma once

#include <httplib.h>

#include <memory>
#include <string>

namespace orvane {

// A cleartext HTTP client whose request leaves in one send. The library
// writes a request's line and headers, then its body, as two sends: with
// TCP_NODELAY two segments, each waking the server. Here the writes are
// gathered and sent when the reply is first read.
class OneSendClient : public httplib::ClientImpl {
public:
    OneSendClient(const std::string& host, int port);

private:
    bool process_socket(const Socket& socket, std::function<bool(httplib::Stream&)> callback) override;

    std::unique_ptr<char[]> readPiece_;  // replies are read through it
};

}  // namespace orvane
