/*
 * Turns a screen's layout records into a tree of objects with their visual parts, tweens and
 * animator. BuildScreen does the work inside a template's build function: it creates the elements
 * while noting each in a UiTree, then attaches the tweens, whose targets are looked up by name in
 * that tree, and last hands root and tree to the caller's setup. That order matters, because a
 * tween can only find elements that are already noted. The canvas that holds the screens is made
 * separately and passed in as the parent.
 */
#include "scenes/UiBuilder.h"

#include <algorithm>

#include "foundation/ui/NuvraButton.h"
#include "foundation/ui/tween/TweenerAnimator.h"
#include "foundation/ui/tween/TweenerCanvasGroupAlfa.h"
#include "foundation/ui/tween/TweenerGraphicAlfa.h"
#include "foundation/ui/tween/TweenerGraphicColor.h"
#include "foundation/ui/tween/TweenerPositionAnchored.h"
#include "foundation/ui/tween/TweenerScale.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Nuvra::Games::Rolvex {

using namespace Nuvra::Platform;
using Nuvra::UI::TweenerTags;

namespace {

// Each optional part is tested on its own, so one element can carry an image, a text, a group and
// a button together. The element's active flag is applied last, once its components are in place.
void AddParts(GameObject& object, const UiElementDef& def) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchorMin(def.Rect.AnchorMin);
    rect->SetAnchorMax(def.Rect.AnchorMax);
    rect->SetPivot(def.Rect.Pivot);
    rect->SetAnchoredPosition(def.Rect.Position);
    rect->SetSizeDelta(def.Rect.Size);
    if (def.Image) {
        const UiImageDef& d = *def.Image;
        auto* image = object.AddComponent<Image>();
        image->SetColor(d.Color);
        image->SetBottomTint(d.BottomTint);
        image->SetCornerRadius(d.CornerRadius);
        image->SetBorder(d.BorderColor, d.BorderWidth);
        image->SetShadow(d.Shadow);
        // A layout without a sprite name leaves the image's sprite untouched; the colour, corners,
        // border and shadow still apply.
        if (!d.Sprite.empty()) image->SetSprite(d.Sprite);
        image->SetPreserveAspect(d.PreserveAspect);
        image->SetRaycastTarget(d.RaycastTarget);
    }
    if (def.Text) {
        const UiTextDef& d = *def.Text;
        auto* text = object.AddComponent<Text>();
        text->SetContent(d.Content);
        text->SetFace(d.Face);
        text->SetFontSize(d.Size);
        text->SetColor(d.Color);
        text->SetAlignment(d.Horizontal, d.Vertical);
        text->SetWrap(d.Wrap);
        text->SetLineSpacing(d.LineSpacing);
        text->SetOutline(d.Outline);
        text->SetShadow(d.Shadow);
        text->SetRaycastTarget(d.RaycastTarget);
    }
    if (def.Group) {
        auto* group = object.AddComponent<CanvasGroup>();
        group->SetAlpha(def.Group->Alpha);
        group->SetBlocksRaycasts(def.Group->BlocksRaycasts);
        group->SetInteractable(def.Group->Interactable);
    }
    if (def.Button) {
        auto* button = object.AddComponent<Button>();
        button->SetColors(def.Button->Colors);
        button->SetInteractable(def.Button->Interactable);
        object.AddComponent<Nuvra::UI::NuvraButton>()->SetPressedScale(def.Button->PressedScale);
    }
    object.SetActive(def.Active);
}

// Sets what the tween kinds have in common and returns the concrete type, because SetFrom and
// SetTo take a different type for each kind: a float, a vec3 or the whole vector.
template <typename Kind>
Kind* AddTween(GameObject& target, TweenerTags tag, const UiTweenDef& def) {
    auto* tween = target.AddComponent<Kind>();
    tween->SetTag(tag);
    tween->SetDelay(def.Delay);
    tween->SetDuration(def.Duration);
    tween->SetAnimationCurve(def.Curve);
    // Screens open and close over a paused run too, whose time stands still.
    tween->SetUnscaledTime(true);
    return tween;
}

// Adds one component per record, so the same target can hold an open and a close tween of the same
// kind, told apart by their tag. An empty target name means the screen's root.
void AddTweens(const std::vector<UiTweenDef>& tweens, TweenerTags tag, const UiTree& tree) {
    for (const UiTweenDef& def : tweens) {
        GameObject* target = def.Target.empty() ? tree.Root() : tree.Find(def.Target);
        // The loader has checked every target; a hand-made definition may not have been.
        if (target == nullptr) continue;
        switch (def.Kind) {
            case UiTweenKind::CanvasGroupAlfa: {
                auto* tween = AddTween<Nuvra::UI::TweenerCanvasGroupAlfa>(*target, tag, def);
                // The alpha kinds read only x of the record's From and To: a fade from 0 to 1 has
                // x 0 in From and x 1 in To, and the other components are ignored.
                tween->SetFrom(def.From.x);
                tween->SetTo(def.To.x);
                break;
            }
            case UiTweenKind::GraphicAlfa: {
                auto* tween = AddTween<Nuvra::UI::TweenerGraphicAlfa>(*target, tag, def);
                tween->SetFrom(def.From.x);
                tween->SetTo(def.To.x);
                break;
            }
            case UiTweenKind::Scale: {
                auto* tween = AddTween<Nuvra::UI::TweenerScale>(*target, tag, def);
                // Scale and position drop the fourth component; only the colour tween uses all
                // four.
                tween->SetFrom(glm::vec3(def.From));
                tween->SetTo(glm::vec3(def.To));
                break;
            }
            case UiTweenKind::PositionAnchored: {
                auto* tween = AddTween<Nuvra::UI::TweenerPositionAnchored>(*target, tag, def);
                tween->SetFrom(glm::vec3(def.From));
                tween->SetTo(glm::vec3(def.To));
                break;
            }
            case UiTweenKind::GraphicColor: {
                auto* tween = AddTween<Nuvra::UI::TweenerGraphicColor>(*target, tag, def);
                tween->SetFrom(def.From);
                tween->SetTo(def.To);
                break;
            }
        }
    }
}

}  // namespace

// Searches in build order, so when two elements share a name the one built first wins: a parent
// before its children, an earlier sibling's subtree before a later one.
GameObject* UiTree::Find(std::string_view name) const {
    const auto found = std::find_if(elements_.begin(), elements_.end(),
                                    [&](const auto& element) { return element.first == name; });
    return found == elements_.end() ? nullptr : found->second;
}

// The lambdas capture locals by reference, which holds because the template is instantiated within
// this same statement. The tree is a local as well: setup may keep the objects it finds, but not a
// reference to the tree itself.
GameObject* UiBuilder::BuildScreen(const ScreenDef& screen, Transform& parent, const ScreenSetup& setup) {
    UiTree tree;
    // Made depth first, in child order, so each element draws over the ones before it.
    const std::function<void(GameObject&, const UiElementDef&)> build = [&](GameObject& object, const UiElementDef& def) {
        // Noted before the children, so the first entry is the screen's root, as UiTree::Root
        // expects. A root with children A and B, where A holds A1, is listed as root, A, A1, B.
        tree.elements_.emplace_back(def.Name, &object);
        AddParts(object, def);
        for (const UiElementDef& child : def.Children) build(*GameObject::Create(child.Name, &object.GetTransform()), child);
    };
    return Template(screen.Root.Name, [&](GameObject& root) {
               build(root, screen.Root);
               // Needs the finished tree: run any earlier, targets not yet built would be missed
               // and their tweens silently skipped.
               AddTweens(screen.Open, TweenerTags::PANEL_OPEN, tree);
               AddTweens(screen.Close, TweenerTags::PANEL_CLOSE, tree);
               root.AddComponent<Nuvra::UI::TweenerAnimator>();
               // Comes last so that the setup sees every element, tween and the animator; an empty
               // setup is allowed and skipped.
               if (setup) setup(root, tree);
           })
        .Instantiate(&parent);
}

// Creates the object without a parent. Only the reference resolution and the sort order come from
// the layout; the scale mode is fixed here.
GameObject* UiBuilder::CreateScreensCanvas(const ScreenDefs& screens, std::string name) {
    GameObject* root = GameObject::Create(std::move(name));
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetReferenceResolution(screens.ReferenceResolution);
    canvas->SetScaleMode(CanvasScaleMode::Fit);
    canvas->SetSortOrder(screens.SortOrder);
    return root;
}

}  // namespace Nuvra::Games::Rolvex
