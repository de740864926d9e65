#pragma once
// Facts about the running application and the few requests it answers.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Nuvra::Platform {

enum class RuntimePlatform { Android, IPhonePlayer, Other };

class Application {
public:
    /// The package name; also the key of the save record.
    static std::string_view Identifier();
    /// The name the phone shows for the application (its launcher label).
    static std::string_view ProductName();
    static std::string_view Version();

    /// The platform the game believes it runs on; desktop builds may emulate a phone.
    static RuntimePlatform Platform();
    static void EmulatePlatform(RuntimePlatform platform);

    /// Folder for saves and preferences; created on first use.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& folder);
    /// $XDG_DATA_HOME/rolvex, or ~/.local/share/rolvex.
    static std::filesystem::path DefaultDataPath();
    /// Folder for what can be made again (drawn pictures): $XDG_CACHE_HOME/rolvex, or
    /// ~/.cache/rolvex; empty, keeping nothing, without either.
    static std::filesystem::path DefaultCachePath();

    /// Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    /// True while a frame loop runs (as opposed to tools such as `rolvex save`).
    static bool IsPlaying();
    static void SetPlaying(bool playing);

    /// Opens an address with the desktop's opener, the address as its one argument (no
    /// shell). Returns at once, without waiting for the opener; false, with one warning
    /// line, when it could not be started.
    static bool OpenURL(std::string_view url);
    /// The program OpenURL starts, searched on PATH unless it holds a slash; "xdg-open"
    /// by default.
    static void SetUrlOpener(std::string program);
    /// Where there are no processes to start (the browser), the backend opens addresses
    /// itself; OpenURL then calls this instead. Empty goes back to the opener program.
    using AddressHandler = std::function<bool(std::string_view url)>;
    static void SetAddressHandler(AddressHandler handler);

    /// Clears quit and playing flags: a fresh run of the application.
    static void ResetState();
};

}  // namespace Nuvra::Platform
