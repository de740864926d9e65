/*
 * Builds the simulated ads from ordinary user interface elements: a full-screen ad with moving
 * shapes, a countdown and a close button, and a banner strip along one screen edge. Create lays a
 * view out on a canvas of its own and keeps it across scene loads; Tick then has to be called
 * regularly to follow the screen size and, for the full-screen ad, the time. The close button only
 * sets a flag, which the caller collects with TakeCloseClick. Remove hides a view so that Restart
 * or Restore can show it again, while Discard destroys it.
 */
#include "platform/backend/simulated/AdViews.h"

#include <charconv>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform::Services {

namespace {

// Where the two anchors differ on an axis, the element spans that part of its parent and `size` is
// added to the span, so a negative size makes a margin: anchors 0 and 1 with a width of -54 and a
// centred pivot leave 27 pixels free on both sides.
struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

constexpr Layout Stretch{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

GameObject* Element(const char* name, GameObject& parent, const Layout& layout) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(layout.anchorMin);
    rect->SetAnchorMax(layout.anchorMax);
    rect->SetPivot(layout.pivot);
    rect->SetAnchoredPosition(layout.position);
    rect->SetSizeDelta(layout.size);
    return object;
}

Image* Box(const char* name, GameObject& parent, const Layout& layout, const Color& color, bool catchesPointer) {
    auto* image = Element(name, parent, layout)->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesPointer);
    return image;
}

constexpr Color Light{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Dark{0.1f, 0.1f, 0.12f, 1.0f};

Text* Label(const char* name, GameObject& parent, const Layout& layout, std::string content, float fontSize,
            const Color& color = Light) {
    auto* text = Element(name, parent, layout)->AddComponent<Text>();
    text->SetContent(std::move(content));
    text->SetColor(color);
    // Rounded to a whole size and kept at 1 or more: 37.8 becomes 38, 0.3 becomes 1.
    text->SetFontSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    text->SetRaycastTarget(false);
    return text;
}

// Canvas units are screen pixels, so sizes given in pixels stay pixels.
Canvas* PixelCanvas(GameObject& root, int sortOrder) {
    auto* canvas = root.AddComponent<Canvas>();
    canvas->SetReferenceResolution({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    canvas->SetScaleMode(CanvasScaleMode::Fit);
    canvas->SetSortOrder(sortOrder);
    return canvas;
}

// Keeps one canvas unit equal to one pixel after the window or screen changes size; the setter is
// called only when the size differs.
void FollowScreen(Canvas& canvas) {
    const glm::vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (canvas.ReferenceResolution() != screen) canvas.SetReferenceResolution(screen);
}

// The colours of the moving picture.
constexpr Color ShapeColors[3] = {{0.95f, 0.35f, 0.3f, 1.0f}, {0.3f, 0.8f, 0.45f, 1.0f}, {0.35f, 0.55f, 0.95f, 1.0f}};

}  // namespace

FullScreenAdView* FullScreenAdView::Create(const Settings& settings, double now) {
    GameObject* root = GameObject::Create("Ad overlay");
    GameObject::DontDestroyOnLoad(root);
    Canvas* canvas = PixelCanvas(*root, AdOverlaySortOrder);
    // A twentieth of the shorter side: 54 pixels on a 1080 x 1920 screen. It is worked out once,
    // so after a resize the anchors follow the new screen while sizes and offsets given in units
    // stay as created.
    const float unit = static_cast<float>(std::min(Screen::Width(), Screen::Height())) / 20.0f;

    // The backdrop catches every tap, so nothing of the game below reacts.
    Image* backdrop = Box("Backdrop", *root, Stretch, {0.06f, 0.06f, 0.09f, 1.0f}, true);
    GameObject& back = backdrop->GetGameObject();

    Box("Badge", back, {{0, 1}, {0, 1}, {0, 1}, {unit * 0.5f, -unit * 0.5f}, {unit * 1.6f, unit}},
        {0.98f, 0.8f, 0.2f, 1.0f}, false);
    Label("Badge label", back, {{0, 1}, {0, 1}, {0, 1}, {unit * 0.5f, -unit * 0.5f}, {unit * 1.6f, unit}}, "Ad",
          unit * 0.7f, Dark);
    Text* title = Label("Title", back, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -unit * 2.0f}, {-unit, unit * 1.5f}}, "", unit);

    Image* stage = Box("Picture", back, {{0.08f, 0.3f}, {0.92f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                       {0.12f, 0.14f, 0.22f, 1.0f}, false);
    auto* view = root->AddComponent<FullScreenAdView>();
    for (int i = 0; i < 3; ++i) {
        const float y = 0.25f + 0.25f * static_cast<float>(i);
        view->shapes_[i] =
            Box("Shape", stage->GetGameObject(), {{0.5f, y}, {0.5f, y}, {0.5f, 0.5f}, {0, 0}, {unit * 2, unit * 2}},
                ShapeColors[i], false);
    }
    Label("Tagline", back, {{0, 0.2f}, {1, 0.2f}, {0.5f, 0.5f}, {0, 0}, {-unit, unit * 1.5f}},
          "Rolvex friends: more drums to run", unit * 0.8f);
    view->timeLeft_ =
        Label("Time left", back, {{0, 0.1f}, {1, 0.1f}, {0.5f, 0.5f}, {0, 0}, {-unit, unit * 1.5f}}, "", unit * 0.9f);

    Image* closeImage =
        Box("Close", back, {{1, 1}, {1, 1}, {1, 1}, {-unit * 0.5f, -unit * 0.5f}, {unit * 2.2f, unit * 2.2f}},
            {0.85f, 0.85f, 0.88f, 1.0f}, true);
    Label("Close label", closeImage->GetGameObject(), Stretch, "X", unit * 1.2f, Dark);
    view->close_ = closeImage->GetGameObject().AddComponent<Button>();
    view->Listen<&FullScreenAdView::OnCloseClicked>(view->close_->OnClick);

    view->canvas_ = canvas;
    view->title_ = title;
    // Comes last because Restart and the Tick it calls use the canvas, title, shapes, time label
    // and close button set above.
    view->Restart(settings, now);
    return view;
}

void FullScreenAdView::Restart(const Settings& settings, double now) {
    settings_ = settings;
    start_ = now;
    // The countdown is not negative, so -1 makes the Tick below write the text even when the new
    // ad starts at the second the previous one last showed.
    shownSeconds_ = -1;
    rewardEarned_ = false;
    // A click left over from the previous showing must not close this one.
    closeClicked_ = false;
    title_->SetContent(settings.rewarded ? "Rewarded video" : "Advertisement");
    GetGameObject().SetActive(true);
    Tick(now);
}

void FullScreenAdView::Tick(double now) {
    FollowScreen(*canvas_);
    // `now` must come from the same clock as the time given to Restart; a time before the start
    // counts as zero elapsed.
    elapsed_ = std::max(0.0, now - start_);
    for (int i = 0; i < 3; ++i) {
        // Each shape slides across the picture at its own pace.
        const double phase = elapsed_ * (1.2 + 0.5 * i) + i * 2.0;
        // Stays between 0.1 and 0.9 of the picture's width. At the start the phases are 0, 2 and
        // 4, which puts the shapes at about 0.5, 0.86 and 0.2.
        const float x = 0.5f + 0.4f * static_cast<float>(std::sin(phase));
        RectTransform* rect = shapes_[i]->GetComponent<RectTransform>();
        const float y = rect->AnchorMin().y;
        // Both anchors get the same point, so the shape moves at its fixed size; anchors set apart
        // would stretch it.
        rect->SetAnchorMin({x, y});
        rect->SetAnchorMax({x, y});
    }
    // Done before the returns below, so the button still unlocks after the reward is earned or
    // while the shown second stays the same.
    close_->SetInteractable(elapsed_ >= settings_.closeDelay);
    if (rewardEarned_) return;
    // Rounded up, so 0 appears only once the full length has passed: a length of 30 with 29.2
    // elapsed leaves 0.8, shown as 1.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, settings_.length - elapsed_)));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    // Built in storage the view keeps: a short text of 32-bit libc++ (the browser, older
    // phones) already takes the heap at eleven characters.
    char digits[12];
    // to_chars writes no terminator, so the digits are appended as a range up to `end`.
    const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
    timeLine_.assign(settings_.rewarded ? "Reward in " : "Ad ends in ");
    timeLine_.append(digits, end);
    timeLine_.append(" s");
    timeLeft_->SetContent(timeLine_);
}

void FullScreenAdView::ShowRewardEarned() {
    // Makes Tick leave the label alone until the next Restart; otherwise the countdown would
    // overwrite the message.
    rewardEarned_ = true;
    timeLeft_->SetContent("Reward earned");
}

void FullScreenAdView::Remove() { GetGameObject().SetActive(false); }

void FullScreenAdView::Discard() { GameObject::Destroy(&GetGameObject()); }

// Reading clears the flag, so several clicks between two calls are reported as one.
bool FullScreenAdView::TakeCloseClick() { return std::exchange(closeClicked_, false); }

UiRect FullScreenAdView::CloseButtonRect() const { return close_->GetComponent<RectTransform>()->ScreenRect(); }

void FullScreenAdView::OnCloseClicked() { closeClicked_ = true; }

BannerStripView* BannerStripView::Create(AdSize size, AdEdge edge, const std::string& adUnit) {
    GameObject* root = GameObject::Create("Ad banner");
    GameObject::DontDestroyOnLoad(root);
    Canvas* canvas = PixelCanvas(*root, AdBannerSortOrder);
    const float height = static_cast<float>(std::max(1, size.Height));
    // Serves as both anchor and pivot height, so the strip lies inside the screen, flush with its
    // edge.
    const float edgeY = edge == AdEdge::Top ? 1.0f : 0.0f;
    // A width of 0 spans the screen; otherwise the strip is centred.
    const Layout strip =
        size.Width > 0
            ? Layout{{0.5f, edgeY}, {0.5f, edgeY}, {0.5f, edgeY}, {0, 0}, {static_cast<float>(size.Width), height}}
            : Layout{{0.0f, edgeY}, {1.0f, edgeY}, {0.5f, edgeY}, {0, 0}, {0, height}};
    Image* back = Box("Strip", *root, strip, {0.95f, 0.95f, 0.92f, 1.0f}, true);
    GameObject& s = back->GetGameObject();
    // A 320 x 50 strip gives 20. The badge then covers x from 2 to 30, and the message, 60
    // narrower than the strip and shifted 20 to the right, runs from 50 to 310, clear of it.
    const float badge = height * 0.4f;
    Box("Badge", s, {{0, 1}, {0, 1}, {0, 1}, {2, -2}, {badge * 1.4f, badge}}, {0.98f, 0.8f, 0.2f, 1.0f}, false);
    Label("Badge label", s, {{0, 1}, {0, 1}, {0, 1}, {2, -2}, {badge * 1.4f, badge}}, "Ad", badge * 0.8f, Dark);
    // Small enough that a full-length unit name fits a phone's width.
    Label("Message", s, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {badge, 0}, {-badge * 3.0f, 0}}, "Test ad: " + adUnit,
          height * 0.17f, Dark);

    auto* view = root->AddComponent<BannerStripView>();
    view->canvas_ = canvas;
    view->strip_ = s.GetComponent<RectTransform>();
    view->size_ = size;
    view->edge_ = edge;
    view->adUnit_ = adUnit;
    return view;
}

// Create fixes the size, edge and unit name into the strip, so a hidden strip can stand in for a
// new banner only when they all match.
bool BannerStripView::Fits(AdSize size, AdEdge edge, const std::string& adUnit) const {
    return size.Width == size_.Width && size.Height == size_.Height && edge == edge_ && adUnit == adUnit_;
}

void BannerStripView::Restore() { GetGameObject().SetActive(true); }

void BannerStripView::Tick() { FollowScreen(*canvas_); }

void BannerStripView::Remove() { GetGameObject().SetActive(false); }

// The view is a component of the object destroyed here, so the caller must drop its pointer.
void BannerStripView::Discard() { GameObject::Destroy(&GetGameObject()); }

UiRect BannerStripView::StripRect() const { return strip_->ScreenRect(); }

}  // namespace Nuvra::Platform::Services
