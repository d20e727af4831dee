// Clients that connect and stall must not keep the web service from
// answering the units: a stalled connection holds no worker, ends at its
// deadline, and one address may keep only so many open.
#include "PortalProcess.h"
#include "RawConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace orvane::test {
namespace {

TEST(PortalSlowClients, stalledConnectionsHoldNoWorkerAndEndAtTheirDeadline)
{
    TestDatabase db("portalslow");
    TempFolder folder;
    folder.write("versions/ORVANE.version", "69.1\n");
    PortalProcess portal(folder, portalIni(db, {}, "header_seconds = 2\nconnections_per_address = 100\n"));

    // Four workers; twenty clients trickling their headers and forty silent.
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 60; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(portal.port()));
        if (i < 20)
            ASSERT_TRUE(stalled.back()->send("GET /home_wall.php?program_name=ORV"));
    }
    auto http = portal.client();
    http.set_read_timeout(std::chrono::seconds(15));
    const auto version = http.Get("/datacenter/active/getcurrentversion.php?program_name=ORVANE");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->body, "69.1");

    // Past the header deadline every one of them is closed.
    for (auto& c : stalled)
        EXPECT_TRUE(c->receive().closed);
}

TEST(PortalSlowClients, oneAddressMayKeepOnlySoManyConnections)
{
    TestDatabase db("portalslow");
    TempFolder folder;
    PortalProcess portal(folder, portalIni(db, {}, "connections_per_address = 3\n"));
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawConnection>(portal.port()));
    RawConnection fourth(portal.port());
    const RawConnection::Received refused = fourth.receive();
    EXPECT_TRUE(refused.closed);
    EXPECT_EQ(refused.bytes.substr(0, 12), "HTTP/1.1 503") << refused.bytes;
}

}  // namespace
}  // namespace orvane::test
