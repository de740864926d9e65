// Compiled as a development build would be. GoogleTest defines its own
// macro named TEST, so the symbol is dropped again before including it.
#define TEST
#include "foundation/NuvraDebug.h"
#undef TEST

#include <gtest/gtest.h>

namespace {

TEST(NuvraDebugTest, DevelopmentBuildForwardsToTheEngineLog) {
    std::vector<std::pair<std::string, Nuvra::Platform::LogType>> seen;
    auto capture = Nuvra::Platform::Log::MessageEvent::Handler::FromCallable(
        [&](const std::string& text, const std::string&, Nuvra::Platform::LogType type) { seen.emplace_back(text, type); });
    Nuvra::Platform::Log::SetEcho(false);
    Nuvra::Platform::Log::MessageReceived().Subscribe(capture);
    Nuvra::NuvraDebug::Log(42);
    Nuvra::NuvraDebug::LogWarning("careful");
    Nuvra::NuvraDebug::LogError(std::string("bad"));
    Nuvra::NuvraDebug::LogException(std::runtime_error("thrown"));
    Nuvra::Platform::Log::MessageReceived().Unsubscribe(capture);
    Nuvra::Platform::Log::SetEcho(true);
    using Nuvra::Platform::LogType;
    const std::vector<std::pair<std::string, LogType>> expected{
        {"42", LogType::Log}, {"careful", LogType::Warning}, {"bad", LogType::Error}, {"thrown", LogType::Exception}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
