/*
 * Shares one lazily made server between the tests; SetUp clears the settings, log and script that
 * an earlier test may have left.
 */
#include "tests/updates/UpdatesFixture.h"

#include "common/Settings.h"

#include <memory>

namespace
{

std::unique_ptr<UpdateServer> server;

// Ends the server while the application object still exists.
class ServerEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { server.reset(); }
};

// The initializer registers the environment before main runs; GoogleTest takes ownership of the
// object.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

UpdateServer& testServer()
{
    if (!server)
        server = std::make_unique<UpdateServer>();
    return *server;
}

void resetUpdateSettings()
{
    Settings().removeFolder(QStringLiteral("UpdateChecker"));
}

void UpdatesTest::SetUp()
{
    // Must come before configureSettings, whose values it would otherwise delete.
    resetUpdateSettings();
    ASSERT_TRUE(server().isRunning()) << server().failure().toStdString();
    server().clearLog();
    server().setScript(QJsonObject());
    server().configureSettings();
}

UpdateServer& UpdatesTest::server()
{
    return testServer();
}
