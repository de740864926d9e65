// The run's installed services stop ahead of every behaviour's quit when the engine
// shuts down (no service thread reports to a destroyed object), once however often
// the run installs; a set replaced during the run stops when it is replaced.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/services/OutsideWorld.h"
#include "platform/services/RemoteSettings.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Services;

namespace {

std::vector<std::string> g_heard;

class StoppableSettings final : public RemoteSettings, public Stoppable {
public:
    explicit StoppableSettings(std::string name) : name_(std::move(name)) {}
    std::string GetString(const std::string&, const std::string& fallback) const override { return fallback; }
    void Stop() override { g_heard.push_back(name_ + " stops"); }

private:
    std::string name_;
};

class QuitListener : public Behaviour {
protected:
    void OnApplicationQuit() override { g_heard.push_back("quit"); }
};

class OutsideWorldTest : public RolvexTest::HeadlessFixture {
protected:
    OutsideWorldTest() { g_heard.clear(); }
};

TEST_F(OutsideWorldTest, InstalledServicesStopOnceBeforeAnyBehaviourHearsQuit) {
    GameObject::Create("listener")->AddComponent<QuitListener>();
    Frames(1);
    for (const char* name : {"first", "second"}) {
        InstalledServices services;
        services.Remote = std::make_shared<StoppableSettings>(name);
        OutsideWorld::Install(std::move(services));
    }
    EXPECT_EQ(g_heard, (std::vector<std::string>{"first stops"})) << "replaced, so stopped";
    Engine().Shutdown();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"first stops", "second stops", "quit"}));
}

}  // namespace
