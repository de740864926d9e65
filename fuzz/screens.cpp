// screens.json through the game's screen layout loader.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "definitions/ScreenDefs.h"

namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Fuzz::Check;

// Collects the element names of a tree and checks its depth.
void Walk(const UiElementDef& element, int depth, std::set<std::string>& names) {
    // The root enters at depth 1, so twelve levels pass and a thirteenth aborts. Testing before
    // the descent keeps the recursion bounded as well.
    Check(depth <= 12, "element trees of bounded depth");
    // insert() reports false for a name already in the set. The set is shared by the whole walk,
    // so equal names clash even in different branches.
    Check(!element.Name.empty() && names.insert(element.Name).second, "element names used once per screen");
    Check(!(element.Image && element.Text), "an image or a text, not both");
    // Together with the check above, this means a button never carries a text itself; a label has
    // to be another element.
    Check(!element.Button || element.Image, "a button has an image to press");
    if (element.Text) Check(element.Text->Size >= 1 && element.Text->Size <= 400, "a text size");
    for (const UiElementDef& child : element.Children) Walk(child, depth + 1, names);
}

// Contracts of each kind, on elements of the shipped layout, so the check is fuzzed too.
const std::vector<UiScreenContract> kContracts = {
    {"PanelMainMenu", {{"StartButton", UiElementKind::Button}, {"BestScore", UiElementKind::Text}}},
    {"Splash", {{"Logo", UiElementKind::Image}, {"Loading", UiElementKind::Any}}},
};

// Goes by the names the game opens, so a screen outside ScreenNames() is not looked at. Walk has
// to run before the tweens are checked, because it fills the set their targets are looked up in.
void CheckUsable(const ScreenDefs& defs) {
    Check(defs.ReferenceResolution.x >= 1.0f && defs.ReferenceResolution.y >= 1.0f, "a reference resolution");
    for (const std::string_view name : ScreenNames()) {
        const ScreenDef* screen = defs.Find(name);
        Check(screen != nullptr, "every screen the game opens is there");
        // A fresh set for each screen lets two screens use the same element name.
        std::set<std::string> names;
        Walk(screen->Root, 1, names);
        for (const auto* tweens : {&screen->Open, &screen->Close}) {
            for (const UiTweenDef& tween : *tweens) {
                // An empty target is allowed and skips the lookup.
                Check(tween.Target.empty() || names.count(tween.Target) == 1, "tweens name elements of the screen");
                Check(tween.Duration >= 0.0f && tween.Duration <= 10.0f, "a tween duration");
                Check(!tween.Curve.Keys().empty(), "a tween curve");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The contracts go to the loader alone; CheckUsable does not test them again.
    const auto result = LoadScreenDefsFromText(Nuvra::Fuzz::AsText(data, size), "screens.json", kContracts);
    if (result) {
        CheckUsable(result.Value());
    } else {
        Nuvra::Fuzz::CheckErrorLine(result.Error());
    }
    return 0;
}
