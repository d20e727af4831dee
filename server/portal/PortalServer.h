#pragma once

#include "HospitalDirectory.h"
#include "ManualBook.h"
#include "NetworkAllowList.h"
#include "PackageStore.h"
#include "PortalConfig.h"
#include "PublishToken.h"
#include "VersionStore.h"

#include "GuardedServer.h"

#include <httplib.h>

#include <memory>
#include <mutex>
#include <ostream>

namespace orvane::portal {

// The maker's web service: the routes of the client's paths over one
// cpp-httplib server (HTTPS when the configuration names a certificate).
// Requests are served on the server's worker threads; the stores behind
// them keep no shared state but the versions' write lock.
//
// The log gets one line per request (address, method, path, status) and
// the reasons of failures; never a query string, body, password or token.
class PortalServer {
public:
    // Throws std::runtime_error when the TLS files cannot be used or the
    // allow-list has an entry that is not a network.
    PortalServer(const PortalConfig& config, std::ostream& log);

    // Binds the configured address and port; the port actually bound (the
    // configured one, or a free one for port 0). Throws std::runtime_error
    // when the address cannot be bound.
    int bind();
    // Serves until stop(); returns false when serving failed.
    bool listen();
    // Safe to call from another thread, also before listen().
    void stop();

private:
    void route();
    void lookup(const httplib::Request& request, httplib::Response& response);
    void currentVersion(const httplib::Request& request, httplib::Response& response);
    void download(const httplib::Request& request, httplib::Response& response);
    void publishVersion(const httplib::Request& request, httplib::Response& response);
    void homePage(const httplib::Request& request, httplib::Response& response);
    void manual(const httplib::Request& request, httplib::Response& response);
    void packageFile(const httplib::Request& request, httplib::Response& response);
    void uploadPackage(const httplib::Request& request, httplib::Response& response);

    bool authorised(const httplib::Request& request, httplib::Response& response);
    void note(const httplib::Request& request, const std::string& message);

    PortalConfig config_;
    std::ostream& log_;
    std::mutex logLock_;
    NetworkAllowList lookupAllow_;
    HospitalDirectory directory_;
    VersionStore versions_;
    PackageStore packages_;
    ManualBook manual_;
    PublishToken publishToken_;
    std::unique_ptr<http::GuardedServer> http_;
};

}  // namespace orvane::portal
