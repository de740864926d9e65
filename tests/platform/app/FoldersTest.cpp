// Where the saves and the drawn-picture cache go, from the base directory variables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/app/Application.h"

namespace Nuvra::Platform {
namespace {

// Sets (or, with nothing, unsets) an environment variable for its lifetime.
class ScopedEnv {
public:
    // An empty string and nothing are different here: a value of "" leaves the variable set but
    // empty, while nullopt removes it. The table below uses both and expects the same folders from
    // them.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value has to be copied before setenv or unsetenv runs, since either may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that did not exist before is removed again, not left behind as an empty
            // one.
            unsetenv(name_);
        }
    }
    // A copy would restore the same variable a second time, at a moment of its own.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept and the destructor reads it, so the name must outlive the object;
    // the test passes string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FoldersTest, SavesAndCacheFollowTheirBaseDirectories) {
    const struct {
        std::optional<std::string> home, dataHome, cacheHome;
        std::string data, cache;
    } cases[] = {
        {"/home/p", std::nullopt, std::nullopt, "/home/p/.local/share/rolvex", "/home/p/.cache/rolvex"},
        {"/home/p", "/d", "/c", "/d/rolvex", "/c/rolvex"},
        {"/home/p", "", "", "/home/p/.local/share/rolvex", "/home/p/.cache/rolvex"},
        // XDG rules: a relative cache home counts as unset.
        {"/home/p", std::nullopt, "relative/cache", "/home/p/.local/share/rolvex", "/home/p/.cache/rolvex"},
        {std::nullopt, std::nullopt, "/c", std::filesystem::current_path() / "rolvex-data", "/c/rolvex"},
        {std::nullopt, std::nullopt, std::nullopt, std::filesystem::current_path() / "rolvex-data", ""},
    };
    for (const auto& test : cases) {
        // The three guards last for one pass of the loop, so the real environment is back before
        // the next row is applied.
        ScopedEnv home("HOME", test.home), data("XDG_DATA_HOME", test.dataHome), cache("XDG_CACHE_HOME", test.cacheHome);
        SCOPED_TRACE(test.cacheHome.value_or("(no XDG_CACHE_HOME)"));
        EXPECT_EQ(Application::DefaultDataPath(), test.data);
        EXPECT_EQ(Application::DefaultCachePath(), test.cache) << "an empty path keeps nothing";
    }
}

}  // namespace
}  // namespace Nuvra::Platform
