#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/app/Log.h"

extern char** environ;

namespace Nuvra::Platform {
namespace {
RuntimePlatform g_platform = RuntimePlatform::Other;
std::filesystem::path g_dataPath;
std::atomic<bool> g_quit{false};
bool g_playing = false;
}  // namespace

std::string_view Application::Identifier() { return "com.nuvra.rolvex"; }
std::string_view Application::Version() { return ROLVEX_VERSION; }

RuntimePlatform Application::Platform() { return g_platform; }
void Application::EmulatePlatform(RuntimePlatform platform) { g_platform = platform; }

std::filesystem::path Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "rolvex";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "rolvex";
    }
    return std::filesystem::current_path() / "rolvex-data";
}

const std::filesystem::path& Application::PersistentDataPath() {
    if (g_dataPath.empty()) g_dataPath = DefaultDataPath();
    std::error_code ec;
    std::filesystem::create_directories(g_dataPath, ec);
    if (ec) Log::Error("cannot create data folder " + g_dataPath.string() + ": " + ec.message());
    return g_dataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& folder) { g_dataPath = folder; }

void Application::Quit() { g_quit = true; }
bool Application::QuitRequested() { return g_quit; }
bool Application::IsPlaying() { return g_playing; }
void Application::SetPlaying(bool playing) { g_playing = playing; }

bool Application::OpenURL(std::string_view url) {
    std::string address(url);
    std::string opener = "xdg-open";
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("cannot open address: xdg-open is not available");
        return false;
    }
    // The opener forks its browser and exits; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Application::ResetState() {
    g_quit = false;
    g_playing = false;
}

}  // namespace Nuvra::Platform
