#include "platform/app/Application.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
std::string g_urlOpener = "xdg-open";
Application::AddressHandler g_addressHandler;

// The opener's file, found the way a shell would, but before any fork: the forked
// child of a program with threads may only call async-signal-safe functions.
std::string FindProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}
}  // namespace

std::string_view Application::Identifier() { return "com.nuvra.rolvex"; }
std::string_view Application::ProductName() { return "Rolvex"; }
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

std::filesystem::path Application::DefaultCachePath() {
    // XDG rules: a relative base folder counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "rolvex";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".cache" / "rolvex";
    }
    return {};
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

void Application::SetUrlOpener(std::string program) { g_urlOpener = std::move(program); }

void Application::SetAddressHandler(AddressHandler handler) { g_addressHandler = std::move(handler); }

bool Application::OpenURL(std::string_view url) {
    if (g_addressHandler) return g_addressHandler(url);
    std::string program = FindProgram(g_urlOpener);
    if (program.empty()) {
        Log::Warning("cannot open address: " + g_urlOpener + " is not available");
        return false;
    }
    std::string name = g_urlOpener;
    std::string address(url);
    char* argv[] = {name.data(), address.data(), nullptr};
    // Twice forked: the middle child exits as soon as it has started the opener, so the
    // frame only waits for a fork, never for the opener (some wait for the browser),
    // and the opener, whose parent is then gone, is reaped by the system.
    const pid_t middle = fork();
    if (middle < 0) {
        Log::Warning("cannot open address: no process for the opener");
        return false;
    }
    if (middle == 0) {
        const pid_t opener = fork();
        if (opener == 0) {
            execve(program.c_str(), argv, environ);
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = waitpid(middle, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // With SIGCHLD ignored the system reaps the middle child itself and waitpid has nothing to report.
    if (reaped < 0) {
        if (errno == ECHILD) return true;
        Log::Warning("cannot open address: the opener's start could not be followed");
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Warning("cannot open address: no process for the opener");
        return false;
    }
    return true;
}

void Application::ResetState() {
    g_quit = false;
    g_playing = false;
}

}  // namespace Nuvra::Platform
