#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace orvane::http {

// What one client may hold of a server. A connection waits for its request
// without a worker; a worker serves one request that has arrived whole up to
// its headers. Each limit ends a slow, silent or greedy client instead of
// letting it hold a worker, memory or descriptors for ever.
struct FrontLimits {
    int workers = 8;
    // From acceptance (or from the first byte of a kept-alive connection's
    // next request) to the end of the request's headers.
    std::chrono::seconds headerSeconds{10};
    // From the end of the headers to the end of the body.
    std::chrono::seconds requestSeconds{60};
    // A kept-alive connection without a new request is closed after this.
    std::chrono::seconds idleSeconds{30};
    // One write that makes no progress (a client that stopped reading).
    std::chrono::seconds writeSeconds{60};
    // Open connections of one client address, and of all together; over
    // either, a new connection gets `busyReply` (without TLS) and is closed.
    int connectionsPerAddress = 32;
    int connections = 1000;
    std::string busyReply = "too many connections from this address\n";
    std::string busyContentType = "text/plain; charset=utf-8";
};

}  // namespace orvane::http
