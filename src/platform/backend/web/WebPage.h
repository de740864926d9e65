#pragma once
// The page around the game in the browser: what a phone's system does for an app,
// done by the page. A hidden tab or a page being left pauses the game (its save is
// written then) and copies the data folder to the browser's lasting storage at once;
// so does every save. Addresses open in a new tab. Storage that fails is told in the
// page, and the game goes on.
//
//   WebPage page(backend, engine, "/data");   // the page has mounted and loaded /data
//   ... each animation frame: engine.RunFrame(n); page.AfterFrame();

#include <cstdint>
#include <string>

namespace Nuvra::Platform {
class Engine;
}

namespace Nuvra::Platform::Desktop {

class DesktopBackend;

class WebPage {
public:
    WebPage(DesktopBackend& backend, Engine& engine);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    /// Syncs the data folder when a save has written since the last sync.
    void AfterFrame();
    /// Writes the data folder to lasting storage now (it completes later, on its own).
    static void SyncStorage();
    /// The page went out of sight (tab hidden, page left) or came back.
    void Visibility(bool visible);
    /// Frames run only while the page is seen, as a browser stops a hidden tab's animation frames.
    bool Visible() const { return visible_; }

private:
    DesktopBackend& backend_;
    Engine& engine_;
    std::uint64_t savesSynced_ = 0;
    bool visible_ = true;
};

}  // namespace Nuvra::Platform::Desktop
