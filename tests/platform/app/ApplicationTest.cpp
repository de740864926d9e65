#include "platform/app/Application.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/StorageTestSupport.h"
#include "support/Platform.h"

namespace Nuvra::Platform {
namespace {

namespace fs = std::filesystem;

// Waits for a file the opener writes; gives up after ten seconds so a broken opener fails the test.
bool AppearsSoon(const fs::path& file) {
    for (int i = 0; i < 1000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(file);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether this process has a child, running or waiting to be reaped (the test program starts no others).
bool HasChildren() {
    errno = 0;
    return !(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
}

// An opener that writes each argument it gets, NUL-terminated, then stays until the
// test creates "release" (or ten seconds pass), like an opener that waits for its browser.
class OpenURLTest : public ::testing::Test {
protected:
    void SetUp() override {
        opener_ = folder_.Path() / "opener";
        std::ofstream(opener_) << "#!/bin/sh\n"
                               << "printf '%s\\0' \"$@\" > '" << (folder_.Path() / "args.part").string() << "'\n"
                               << "mv '" << (folder_.Path() / "args.part").string() << "' '" << Args().string()
                               << "'\n"
                               << "i=0\n"
                               << "while [ ! -e '" << Release().string() << "' ] && [ $i -lt 200 ]; do\n"
                               << "  sleep 0.05; i=$((i + 1))\n"
                               << "done\n"
                               << "touch '" << Finished().string() << "'\n";
        fs::permissions(opener_, fs::perms::owner_all);
        Application::SetUrlOpener(opener_.string());
    }
    void TearDown() override {
        std::ofstream(Release()).put('\n');  // never leave the opener waiting
        Application::SetUrlOpener("xdg-open");
    }

    fs::path Args() const { return folder_.Path() / "args"; }
    fs::path Release() const { return folder_.Path() / "release"; }
    fs::path Finished() const { return folder_.Path() / "finished"; }

    Nuvra::Tests::TempFolder folder_;
    fs::path opener_;
};

TEST_F(OpenURLTest, ReturnsWhileTheOpenerRunsAndPassesTheAddressAsOneArgument) {
    ROLVEX_SKIP_WITHOUT_PROCESSES();
    const std::string pwned = (folder_.Path() / "pwned").string();
    const std::string address =
        "https://example.com/a b?x=1&y=2;touch " + pwned + " $(touch " + pwned + ")`touch " + pwned + "`'\"\n|x";

    ASSERT_TRUE(Application::OpenURL(address));
    EXPECT_FALSE(fs::exists(Finished())) << "OpenURL waited for the opener";
    EXPECT_FALSE(HasChildren()) << "the opener belongs to the system, so nothing is left to reap";

    std::ofstream(Release()).put('\n');
    ASSERT_TRUE(AppearsSoon(Args()));
    EXPECT_EQ(ReadAll(Args()), address + '\0') << "exactly one argument, byte for byte";
    ASSERT_TRUE(AppearsSoon(Finished()));
    EXPECT_FALSE(fs::exists(pwned)) << "a shell read the address";
}

TEST_F(OpenURLTest, MissingOpenerIsReportedAtOnce) {
    Nuvra::Tests::LogCapture log;
    for (const char* program : {"/nonexistent/opener", "rolvex-no-such-opener"}) {
        Application::SetUrlOpener(program);
        EXPECT_FALSE(Application::OpenURL("https://example.com/")) << program;
    }
    const fs::path notRunnable = folder_.Path() / "not-runnable";
    std::ofstream(notRunnable) << "#!/bin/sh\n";
    Application::SetUrlOpener(notRunnable.string());
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_FALSE(fs::exists(Args()));
}

}  // namespace
}  // namespace Nuvra::Platform
