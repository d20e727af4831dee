/*
 * Checks the version lookup over HTTP against a small server in the same process, which answers
 * from its own thread. The reply is padded with blanks and a line break, so the trimming shows.
 * The other test goes through addresses that cannot give a version and expects 0 for each, without
 * an exception.
 */
#include "core/source/GetCurrentVersion.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

using namespace orvane;

namespace {

// The maker's web service, as far as the version check needs it.
class VersionService {
public:
    VersionService()
    {
        server_.Get("/portal/datacenter/active/getcurrentversion.php",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        // Written on the server's thread before the reply is sent; the test reads
                        // it after the call has returned.
                        askedFor = request.get_param_value("program_name");
                        response.set_content(" 69.12.1.5 \r\n", "text/html");
                    });
        // Binding before the thread starts makes the free port known to base() at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Without this wait, a short test could reach stop() before the server had begun to
        // listen.
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~VersionService()
    {
        // Stopping makes the listening call return, so that join can finish. A thread still
        // joinable when destroyed would end the process.
        server_.stop();
        thread_.join();
    }
    QString base(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(port_).arg(path); }

    std::string askedFor;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

TEST(GetCurrentVersion, isTheServicesReplyTrimmed)
{
    VersionService service;
    EXPECT_EQ(getCurrentVersion(service.base("/portal/"), "ORVANE"), "69.12.1.5");
    EXPECT_EQ(service.askedFor, "ORVANE");
    // The same address without its closing slash must lead to the same page.
    EXPECT_EQ(getCurrentVersion(service.base("/portal"), "ORVANE"), "69.12.1.5");
}

TEST(GetCurrentVersion, anyFailureGivesZero)
{
    VersionService service;
    // The server is reached here but has no page under this path, unlike the cases below, where no
    // request can be answered.
    EXPECT_EQ(getCurrentVersion(service.base("/elsewhere/"), "ORVANE"), "0");
    EXPECT_EQ(getCurrentVersion("", "ORVANE"), "0");
    EXPECT_EQ(getCurrentVersion("not a url", "ORVANE"), "0");
    EXPECT_EQ(getCurrentVersion("http://127.0.0.1:1/", "ORVANE", std::chrono::seconds(2)), "0");
}
