#include "platform/backend/web/WebPage.h"

#include <emscripten.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/storage/Preferences.h"

namespace Nuvra::Platform::Desktop {
namespace {

WebPage* g_page = nullptr;

// One sync at a time; one asked for meanwhile follows it, so the last save always goes out.
// A failure is shown by the page (Module.rolvexStorageFailed) and the game goes on.
EM_JS(void, SyncDataFolder, (), {
    if (typeof IDBFS === 'undefined' || !Module.rolvexDataMounted) return;
    if (Module.rolvexSyncing) {
        Module.rolvexSyncAgain = true;
        return;
    }
    Module.rolvexSyncing = true;
    FS.syncfs(false, function(error) {
        Module.rolvexSyncing = false;
        if (error) {
            var reason = (error && error.message) || String(error);
            console.warn('saves could not be stored: ' + reason);
            if (Module.rolvexStorageFailed) Module.rolvexStorageFailed(reason);
        } else if (Module.rolvexStorageStored) {
            Module.rolvexStorageStored();
        }
        if (Module.rolvexSyncAgain) {
            Module.rolvexSyncAgain = false;
            _rolvex_sync_again();
        }
    });
});

EM_JS(int, OpenInNewTab, (const char* url), {
    if (typeof window === 'undefined') return 0;
    // With noopener the browser answers null even when the tab opened.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
});

// Listeners of the page's own, beside the ones SDL keeps: a hidden tab stops the animation
// frames, so the game hears of it here and not through SDL's queue. pagehide has no
// emscripten callback, and a page may be left without being hidden first.
EM_JS(void, ListenForPageLifecycle, (), {
    if (typeof document === 'undefined') return;
    document.addEventListener('visibilitychange', function() {
        _rolvex_page_visibility(document.visibilityState === 'hidden' ? 0 : 1);
    });
    window.addEventListener('pagehide', function() { _rolvex_page_visibility(0); });
    window.addEventListener('pageshow', function(event) { if (event.persisted) _rolvex_page_visibility(1); });
});

}  // namespace

WebPage::WebPage(DesktopBackend& backend, Engine& engine) : backend_(backend), engine_(engine) {
    g_page = this;
    savesSynced_ = Preferences::SavesWritten();
    ListenForPageLifecycle();
    Application::SetAddressHandler([](std::string_view url) { return OpenInNewTab(std::string(url).c_str()) != 0; });
}

WebPage::~WebPage() {
    Application::SetAddressHandler({});
    if (g_page == this) g_page = nullptr;
}

void WebPage::AfterFrame() {
    const std::uint64_t saves = Preferences::SavesWritten();
    if (saves == savesSynced_) return;
    savesSynced_ = saves;
    SyncStorage();
}

void WebPage::SyncStorage() { SyncDataFolder(); }

// Called from the page's event, between frames: the animation frames stop with a hidden
// tab, so the pause (and the save it makes) cannot wait for the next one.
void WebPage::Visibility(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    backend_.PageVisibility(engine_, visible);
    if (!visible) {
        savesSynced_ = Preferences::SavesWritten();
        SyncStorage();
    }
}

}  // namespace Nuvra::Platform::Desktop

extern "C" {
EMSCRIPTEN_KEEPALIVE void rolvex_page_visibility(int visible) {
    if (Nuvra::Platform::Desktop::g_page != nullptr) Nuvra::Platform::Desktop::g_page->Visibility(visible != 0);
}
EMSCRIPTEN_KEEPALIVE void rolvex_sync_again() { Nuvra::Platform::Desktop::WebPage::SyncStorage(); }
}
