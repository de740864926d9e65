/*
 * Reads the UI screens from JSON into ScreenDefs and checks them against contracts, which list the
 * elements and parts a screen's code relies on. One ScreenReader handles the screens in the order
 * of ScreenNames. For each it reads the Root tree first and records every element it meets; the
 * contract and the Open and Close tweens come after that, because they look elements up in this
 * record. Problems go to the shared JsonReader, and Load hands out the definitions only if none
 * was reported. The two public loaders differ only in where the text comes from.
 */
#include "definitions/ScreenDefs.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "definitions/CurveReader.h"
#include "platform/core/Assert.h"
#include "platform/json/JsonReader.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Color;
using Nuvra::Platform::FontFace;
using Nuvra::Platform::HorizontalAlign;
using Nuvra::Platform::JsonNode;
using Nuvra::Platform::JsonReader;
using Nuvra::Platform::VerticalAlign;

namespace {

// Screens are a few levels deep; the bound keeps the recursion small.
constexpr int kMaxElementDepth = 12;
// Far beyond any screen, near enough to catch a slipped digit.
constexpr float kMaxOffset = 10000.0f;
// Upper limit for each axis of a Scale tween; the lower one is 0, so a tween cannot mirror an
// element.
constexpr float kMaxScale = 10.0f;
// Holds for Delay and Duration separately, so a tween may end as late as 20 seconds after it was
// started.
constexpr float kMaxTweenSeconds = 10.0f;
// Counted in bytes, which here equals characters because IsSpriteName lets only ASCII through.
constexpr std::size_t kMaxSpriteName = 64;
// Font Awesome 4.7 keeps its icons in this part of the private-use area.
constexpr std::uint32_t kFirstIcon = 0xF000;
// Inclusive: the check in ReadText refuses only code points above it.
constexpr std::uint32_t kLastIcon = 0xF2FF;

// The parts an element has, as bits.
enum PartBits : unsigned { kAny = 0, kButton = 1, kText = 2, kImage = 4 };

// Translates the kind named in a contract into the bit an element must carry. Any maps to no bit
// at all.
unsigned PartsOf(UiElementKind kind) {
    switch (kind) {
        case UiElementKind::Any:
            return kAny;
        case UiElementKind::Button:
            return kButton;
        case UiElementKind::Text:
            return kText;
        case UiElementKind::Image:
            return kImage;
    }
    return kAny;
}

// What a screen without a contract needs: nothing.
const UiScreenContract kNoContract{};

// Where an element of the screen being read was found, and what it has.
struct ElementEntry {
    // Unique within a screen; a tween's Target and a contract refer to the element by it.
    std::string name;
    // Place in the JSON, quoted when a later check has to point back at this element.
    std::string path;
    // PartBits joined with |; kAny, which is 0, means the element has none of the three.
    unsigned parts = kAny;
    // Whether the element has a Group, which a CanvasGroupAlfa tween needs. Kept apart from the
    // parts because contracts do not ask for it.
    bool group = false;
    // The element and every element above it start active.
    bool startsActive = true;
};

// The next code point of valid UTF-8 (the parser has checked it), advancing `at`.
std::uint32_t NextCodePoint(const std::string& text, std::size_t& at) {
    // Yields 0 past the end of the text, so a sequence cut short does not read beyond the string.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(i < text.size() ? text[i] : 0); };
    const std::uint8_t lead = byte(at);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The shift leaves the payload of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 bytes to follow.
    // Each of those adds 6 bits. For the bytes EF 80 80, extra is 2 and the lead gives 0xF; two
    // shifts by 6 then make 0x3C0 and 0xF000, the first icon.
    std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) code = (code << 6) | (byte(at + i) & 0x3F);
    // Moves on by at least one byte, so a loop over the text comes to an end.
    at += static_cast<std::size_t>(extra) + 1;
    return code;
}

// Without dots and slashes a name can neither point to another folder nor bring its own extension.
// Upper-case letters are refused too, which avoids names that match on one file system and not on
// another.
bool IsSpriteName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSpriteName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// elements_ and byName_ describe the screen being read and must change together. Positions in
// byName_ stay valid because elements_ only grows until the next Read clears both. A pointer
// returned by Entry is shorter-lived: adding another element may move the entries, so it must not
// be kept across ReadElement.
class ScreenReader {
public:
    explicit ScreenReader(JsonReader& reader) : reader_(reader) {}

    ScreenDef Read(std::string_view name, const JsonNode& node, const UiScreenContract& contract);

private:
    UiElementDef ReadElement(const JsonNode& node, int depth, bool parentActive);
    UiRectDef ReadRect(const JsonNode& node);
    UiImageDef ReadImage(const JsonNode& node);
    UiTextDef ReadText(const JsonNode& node);
    UiButtonDef ReadButton(const JsonNode& node);
    UiGroupDef ReadGroup(const JsonNode& node);
    std::vector<UiTweenDef> ReadTweens(const JsonNode& node);
    UiTweenDef ReadTween(const JsonNode& node);
    void CheckContract(const JsonNode& screen, const UiScreenContract& contract);
    // Returns nullptr when no element of that name has been read so far.
    const ElementEntry* Entry(std::string_view name) const;

    // Used by the contract check, which reports by path because the nodes of the elements are no
    // longer at hand.
    JsonReader& reader_;
    std::vector<ElementEntry> elements_;
    // Name to position in elements_: a screen of many elements is read in linear time.
    std::unordered_map<std::string, std::size_t> byName_;
};

// Reads [x, y] and holds both numbers to the same range. A node that is not an array of exactly
// two gives (0, 0).
glm::vec2 Vec2In(const JsonNode& node, float min, float max) {
    if (!node.ExpectArray(2, 2)) return glm::vec2(0.0f);
    return {node.Element(0).NumberIn(min, max), node.Element(1).NumberIn(min, max)};
}

// As in the two helpers below, only an absent key yields the fallback. A key that is there goes
// through the normal reading with its checks, so a wrong value is not quietly replaced.
Color OptionalColor(const JsonNode& parent, std::string_view key, const Color& fallback) {
    const JsonNode node = parent.OptionalField(key);
    return node.Present() ? node.ColorValue() : fallback;
}

bool OptionalBoolean(const JsonNode& parent, std::string_view key, bool fallback) {
    const JsonNode node = parent.OptionalField(key);
    return node.Present() ? node.Boolean() : fallback;
}

float OptionalNumber(const JsonNode& parent, std::string_view key, float min, float max, float fallback) {
    const JsonNode node = parent.OptionalField(key);
    return node.Present() ? node.NumberIn(min, max) : fallback;
}

// Compares the text exactly, upper and lower case included. After a mismatch or an unreadable node
// it returns the first entry of the table merely to have a value; the load fails by then.
// `expected` is the message shown, so it has to be kept in step with the table by hand.
template <typename Enum, std::size_t N>
Enum ReadEnum(const JsonNode& node, const std::pair<const char*, Enum> (&names)[N], const char* expected) {
    const std::string text = node.String();
    for (const auto& [name, value] : names) {
        if (text == name) return value;
    }
    if (node.Ok()) node.Fail(expected);
    return names[0].second;
}

ScreenDef ScreenReader::Read(std::string_view name, const JsonNode& node, const UiScreenContract& contract) {
    ScreenDef screen;
    screen.Name = std::string(name);
    // Names need to be unique within one screen only. Entries left from the screen before would
    // turn a name used in both into a duplicate, and would let a tween find an element of the
    // wrong screen.
    elements_.clear();
    byName_.clear();
    const bool shop = name == "PanelShop";
    const bool game = name == "PanelGame";
    // SpeedBar is an expected key of PanelShop alone, and Swipe of PanelGame alone; the other
    // screens share the plain list.
    const bool known = shop   ? node.ExpectObject({"Root", "Open", "Close", "SpeedBar"})
                       : game ? node.ExpectObject({"Root", "Open", "Close", "Swipe"})
                              : node.ExpectObject({"Root", "Open", "Close"});
    if (!known) return screen;
    // The root counts as level 1 and has no parent that could be inactive, hence `true`.
    screen.Root = ReadElement(node.Field("Root"), 1, true);
    // Needs the whole tree, since a required element may sit at any depth below Root.
    CheckContract(node, contract);
    screen.Open = ReadTweens(node.Field("Open"));
    screen.Close = ReadTweens(node.Field("Close"));
    // The key is optional: without it the defaults of ScreenDef stay in place. Swipe below works
    // the same way.
    if (const JsonNode bar = node.OptionalField("SpeedBar"); shop && bar.Present()) {
        if (bar.ExpectObject({"FullSpeed", "Travel"})) {
            // A bar that fills at a speed near 0 would fly off any track.
            screen.SpeedBar.FullSpeed = bar.Field("FullSpeed").NumberIn(1.0f, 1000.0f);
            screen.SpeedBar.Travel = bar.Field("Travel").NumberIn(0.0f, kMaxOffset);
        }
    }
    if (const JsonNode swipe = node.OptionalField("Swipe"); game && swipe.Present()) {
        // A swipe shorter than a wobbling finger would steer on every tap; one longer than the
        // reference screen could never happen.
        if (swipe.ExpectObject({"MinDistance"})) {
            screen.Swipe.MinDistance = swipe.Field("MinDistance").NumberIn(10.0f, 1000.0f);
        }
    }
    return screen;
}

// Reads one element and, by recursion, those under it. The element is recorded before its children
// are read. That puts the root at the front of elements_, where ReadTween expects it, and lets a
// child that repeats the name of an ancestor be caught.
UiElementDef ScreenReader::ReadElement(const JsonNode& node, int depth, bool parentActive) {
    UiElementDef element;
    // Tested before anything else is read, so the recursion turns back at level 13 whatever the
    // file holds.
    if (depth > kMaxElementDepth) {
        node.Fail("expected elements nested at most " + std::to_string(kMaxElementDepth) + " levels deep");
        return element;
    }
    if (!node.ExpectObject({"Name", "Rect", "Image", "Text", "Button", "Group", "Active", "Children"})) return element;
    const JsonNode name = node.Field("Name");
    element.Name = name.NonEmptyString();
    if (const ElementEntry* earlier = Entry(element.Name); earlier != nullptr && name.Ok()) {
        name.Fail("expected a name used once in the screen (also at " + earlier->path + ")");
    }
    element.Rect = ReadRect(node.Field("Rect"));
    const JsonNode image = node.OptionalField("Image");
    const JsonNode text = node.OptionalField("Text");
    if (image.Present()) element.Image = ReadImage(image);
    if (text.Present()) {
        // Only the conflict is reported here; the Text is still read afterwards, and the load
        // fails at the end.
        if (image.Present() && node.Ok()) text.Fail("expected an Image or a Text on one element, not both");
        element.Text = ReadText(text);
    }
    const JsonNode button = node.OptionalField("Button");
    if (button.Present()) {
        // The image is what a press hits and what the colour block tints.
        if (!image.Present() && node.Ok()) button.Fail("expected an Image on the element too: presses hit it");
        element.Button = ReadButton(button);
    }
    const JsonNode group = node.OptionalField("Group");
    if (group.Present()) element.Group = ReadGroup(group);
    element.Active = OptionalBoolean(node, "Active", true);

    ElementEntry entry;
    entry.name = element.Name;
    entry.path = node.Path();
    // An accepted button carries at least kButton | kImage = 5, because a Button without an Image
    // is refused above.
    entry.parts = (element.Button ? kButton : 0u) | (element.Text ? kText : 0u) | (element.Image ? kImage : 0u);
    entry.group = element.Group.has_value();
    // An element marked Active below an inactive one does not count as starting active.
    entry.startsActive = parentActive && element.Active;
    // The size before push_back is the position the entry is about to take. emplace leaves an
    // existing name alone, so the index keeps pointing at the first element of that name. The name
    // is copied here, before the entry is moved away.
    byName_.emplace(entry.name, elements_.size());
    elements_.push_back(std::move(entry));

    const JsonNode children = node.OptionalField("Children");
    if (children.Present() && children.ExpectArray()) {
        const bool active = parentActive && element.Active;
        // Stops at the first error, so a broken child does not lead to reading the rest of a large
        // tree.
        for (std::size_t i = 0; i < children.Size() && node.Ok(); ++i) {
            element.Children.push_back(ReadElement(children.Element(i), depth + 1, active));
        }
    }
    return element;
}

UiRectDef ScreenReader::ReadRect(const JsonNode& node) {
    UiRectDef rect;
    if (!node.ExpectObject({"Anchor", "AnchorMin", "AnchorMax", "Pivot", "Position", "Size"})) return rect;
    const JsonNode anchor = node.OptionalField("Anchor");
    // Anchor is the short form for both anchors at one point. Without it AnchorMin and AnchorMax
    // are both required.
    if (anchor.Present()) {
        if (node.OptionalField("AnchorMin").Present() || node.OptionalField("AnchorMax").Present()) {
            anchor.Fail("expected either Anchor or AnchorMin and AnchorMax, not both");
        }
        rect.AnchorMin = rect.AnchorMax = Vec2In(anchor, 0.0f, 1.0f);
    } else {
        rect.AnchorMin = Vec2In(node.Field("AnchorMin"), 0.0f, 1.0f);
        const JsonNode max = node.Field("AnchorMax");
        rect.AnchorMax = Vec2In(max, 0.0f, 1.0f);
        // Equal values pass, and each axis stands for itself: from (0, 0.5) to (1, 0.5) the
        // element stretches in x and stays fixed in y.
        if (max.Ok() && (rect.AnchorMax.x < rect.AnchorMin.x || rect.AnchorMax.y < rect.AnchorMin.y)) {
            max.Fail("expected AnchorMax at or above AnchorMin on both axes");
        }
    }
    const JsonNode pivot = node.OptionalField("Pivot");
    if (pivot.Present()) rect.Pivot = Vec2In(pivot, 0.0f, 1.0f);
    const JsonNode position = node.OptionalField("Position");
    if (position.Present()) rect.Position = Vec2In(position, -kMaxOffset, kMaxOffset);
    const JsonNode size = node.Field("Size");
    rect.Size = Vec2In(size, -kMaxOffset, kMaxOffset);
    // A negative size only insets a stretched side; where the anchors meet it is no size at all.
    const bool fixedX = rect.AnchorMin.x == rect.AnchorMax.x;
    // Exact comparison is enough for both axes: Anchor sets the two ends from one value, and
    // numbers written alike in the file become the same float.
    const bool fixedY = rect.AnchorMin.y == rect.AnchorMax.y;
    // With anchors from (0, 0.5) to (1, 0.5), a Size of (-40, 80) passes as an inset of the
    // stretched width, while (-40, -80) is refused for its height.
    if (size.Ok() && ((fixedX && rect.Size.x < 0.0f) || (fixedY && rect.Size.y < 0.0f))) {
        size.Fail("expected a size of at least 0 where the anchors meet");
    }
    return rect;
}

// Every key is optional, yet a Border or Shadow that is given must be complete, since its own
// fields are read as required ones.
UiImageDef ScreenReader::ReadImage(const JsonNode& node) {
    UiImageDef image;
    if (!node.ExpectObject({"Color", "BottomTint", "CornerRadius", "Border", "Shadow", "Sprite", "PreserveAspect",
                            "RaycastTarget"})) {
        return image;
    }
    image.Color = OptionalColor(node, "Color", image.Color);
    image.BottomTint = OptionalColor(node, "BottomTint", image.BottomTint);
    image.CornerRadius = OptionalNumber(node, "CornerRadius", 0.0f, 1000.0f, 0.0f);
    const JsonNode border = node.OptionalField("Border");
    if (border.Present() && border.ExpectObject({"Color", "Width"})) {
        image.BorderColor = border.Field("Color").ColorValue();
        image.BorderWidth = border.Field("Width").NumberIn(0.0f, 100.0f);
    }
    const JsonNode shadow = node.OptionalField("Shadow");
    if (shadow.Present() && shadow.ExpectObject({"Color", "Softness", "Offset"})) {
        image.Shadow.color = shadow.Field("Color").ColorValue();
        image.Shadow.softness = shadow.Field("Softness").NumberIn(0.0f, 200.0f);
        image.Shadow.offset = Vec2In(shadow.Field("Offset"), -200.0f, 200.0f);
    }
    const JsonNode sprite = node.OptionalField("Sprite");
    if (sprite.Present()) {
        image.Sprite = sprite.String();
        // An empty name is refused too: an image without a picture leaves the key out.
        if (sprite.Ok() && !IsSpriteName(image.Sprite)) {
            sprite.Fail("expected the name of a picture in ui/: lower-case letters, digits, - and _");
        }
    }
    image.PreserveAspect = OptionalBoolean(node, "PreserveAspect", false);
    // Images take presses unless told otherwise, while ReadText defaults to false. A label lying
    // over a button thus leaves the press to the button's image.
    image.RaycastTarget = OptionalBoolean(node, "RaycastTarget", true);
    return image;
}

UiTextDef ScreenReader::ReadText(const JsonNode& node) {
    static constexpr std::pair<const char*, FontFace> faces[] = {
        {"Ui", FontFace::Ui}, {"Display", FontFace::Display}, {"Icons", FontFace::Icons},
        {"System", FontFace::System}};
    static constexpr std::pair<const char*, HorizontalAlign> horizontals[] = {
        {"Center", HorizontalAlign::Center}, {"Left", HorizontalAlign::Left}, {"Right", HorizontalAlign::Right}};
    static constexpr std::pair<const char*, VerticalAlign> verticals[] = {
        {"Middle", VerticalAlign::Middle}, {"Top", VerticalAlign::Top}, {"Bottom", VerticalAlign::Bottom}};
    UiTextDef text;
    if (!node.ExpectObject({"Content", "Face", "Size", "Color", "Horizontal", "Vertical", "Wrap", "LineSpacing",
                            "Outline", "Shadow", "RaycastTarget"})) {
        return text;
    }
    const JsonNode content = node.Field("Content");
    text.Content = content.String();
    const JsonNode face = node.OptionalField("Face");
    if (face.Present()) text.Face = ReadEnum(face, faces, "expected Ui, Display or Icons");
    // Has to follow the reading of Face, which decides whether the rule applies. An empty Content
    // passes, as the loop has nothing to look at.
    if (content.Ok() && text.Face == FontFace::Icons) {
        // A letter in the icon face draws nothing: the designer meant another face.
        for (std::size_t at = 0; at < text.Content.size();) {
            // This call moves `at` forward, which is why the loop has no step of its own.
            const std::uint32_t code = NextCodePoint(text.Content, at);
            if (code < kFirstIcon || code > kLastIcon) {
                content.Fail("expected icon code points from \\uf000 to \\uf2ff for the Icons face");
                break;
            }
        }
    }
    text.Size = node.Field("Size").IntegerIn(1, 400);
    text.Color = OptionalColor(node, "Color", text.Color);
    const JsonNode horizontal = node.OptionalField("Horizontal");
    if (horizontal.Present()) text.Horizontal = ReadEnum(horizontal, horizontals, "expected Left, Center or Right");
    const JsonNode vertical = node.OptionalField("Vertical");
    if (vertical.Present()) text.Vertical = ReadEnum(vertical, verticals, "expected Top, Middle or Bottom");
    text.Wrap = OptionalBoolean(node, "Wrap", false);
    text.LineSpacing = OptionalNumber(node, "LineSpacing", 0.5f, 3.0f, 1.0f);
    const JsonNode outline = node.OptionalField("Outline");
    if (outline.Present() && outline.ExpectObject({"Color", "Width"})) {
        text.Outline.color = outline.Field("Color").ColorValue();
        text.Outline.width = outline.Field("Width").NumberIn(0.0f, 20.0f);
    }
    const JsonNode shadow = node.OptionalField("Shadow");
    if (shadow.Present() && shadow.ExpectObject({"Color", "Offset"})) {
        text.Shadow.color = shadow.Field("Color").ColorValue();
        text.Shadow.offset = Vec2In(shadow.Field("Offset"), -100.0f, 100.0f);
    }
    text.RaycastTarget = OptionalBoolean(node, "RaycastTarget", false);
    return text;
}

UiButtonDef ScreenReader::ReadButton(const JsonNode& node) {
    UiButtonDef button;
    if (!node.ExpectObject({"PressedScale", "Colors", "Interactable"})) return button;
    // Passing the current value as fallback keeps the default in one place, the definition of
    // UiButtonDef.
    button.PressedScale = OptionalNumber(node, "PressedScale", 0.5f, 1.0f, button.PressedScale);
    const JsonNode colors = node.OptionalField("Colors");
    // All or nothing: a colour block that is given must name its four states, and without one the
    // defaults stay.
    if (colors.Present() && colors.ExpectObject({"Normal", "Highlighted", "Pressed", "Disabled"})) {
        button.Colors.normal = colors.Field("Normal").ColorValue();
        button.Colors.highlighted = colors.Field("Highlighted").ColorValue();
        button.Colors.pressed = colors.Field("Pressed").ColorValue();
        button.Colors.disabled = colors.Field("Disabled").ColorValue();
    }
    button.Interactable = OptionalBoolean(node, "Interactable", true);
    return button;
}

// An empty object is enough to give an element a Group: fully opaque, blocking and interactable.
// That is all an element needs to become the target of a CanvasGroupAlfa tween.
UiGroupDef ScreenReader::ReadGroup(const JsonNode& node) {
    UiGroupDef group;
    if (!node.ExpectObject({"Alpha", "BlocksRaycasts", "Interactable"})) return group;
    group.Alpha = OptionalNumber(node, "Alpha", 0.0f, 1.0f, 1.0f);
    group.BlocksRaycasts = OptionalBoolean(node, "BlocksRaycasts", true);
    group.Interactable = OptionalBoolean(node, "Interactable", true);
    return group;
}

// Serves Open and Close alike and keeps the order of the file. An empty list is accepted, so a
// screen may appear or vanish without a tween.
std::vector<UiTweenDef> ScreenReader::ReadTweens(const JsonNode& node) {
    std::vector<UiTweenDef> tweens;
    if (!node.ExpectArray()) return tweens;
    for (std::size_t i = 0; i < node.Size() && node.Ok(); ++i) tweens.push_back(ReadTween(node.Element(i)));
    return tweens;
}

// Reads one tween and checks that its target is able to play it. Kind is read first because it
// decides both what the target must have and how From and To are to be read. The screen's elements
// must be recorded by then.
UiTweenDef ScreenReader::ReadTween(const JsonNode& node) {
    static constexpr std::pair<const char*, UiTweenKind> kinds[] = {
        {"CanvasGroupAlfa", UiTweenKind::CanvasGroupAlfa},   {"Scale", UiTweenKind::Scale},
        {"PositionAnchored", UiTweenKind::PositionAnchored}, {"GraphicAlfa", UiTweenKind::GraphicAlfa},
        {"GraphicColor", UiTweenKind::GraphicColor}};
    UiTweenDef tween;
    if (!node.ExpectObject({"Kind", "Target", "Delay", "Duration", "Curve", "From", "To"})) return tween;
    tween.Kind = ReadEnum(node.Field("Kind"), kinds,
                          "expected CanvasGroupAlfa, Scale, PositionAnchored, GraphicAlfa or GraphicColor");
    const JsonNode target = node.OptionalField("Target");
    // Target stays empty when the key is absent, and an empty Target stands for the root.
    if (target.Present()) tween.Target = target.NonEmptyString();
    // The root always starts active, and a root without a group is caught below like any element.
    const ElementEntry* entry = tween.Target.empty() ? (elements_.empty() ? nullptr : &elements_.front())
                                                     : Entry(tween.Target);
    // The node that errors about the target point at: the Target key if there is one, otherwise
    // Kind, since the tween then has no other line to blame.
    const JsonNode where = target.Present() ? target : node.Field("Kind");
    if (node.Ok() && entry == nullptr && target.Present()) {
        target.Fail("expected the name of an element of this screen");
    } else if (node.Ok() && entry != nullptr) {
        // The first rule broken is the one reported. Scale and PositionAnchored need no particular
        // part, so for them an element that starts active is enough.
        if (!entry->startsActive) {
            where.Fail("expected an element that starts active: the animator groups only those");
        } else if (tween.Kind == UiTweenKind::CanvasGroupAlfa && !entry->group) {
            where.Fail("expected an element with a Group for a CanvasGroupAlfa tween");
        } else if ((tween.Kind == UiTweenKind::GraphicAlfa || tween.Kind == UiTweenKind::GraphicColor) &&
                   (entry->parts & (kImage | kText)) == 0) {
            where.Fail("expected an element with an Image or a Text for a Graphic tween");
        }
    }
    tween.Delay = OptionalNumber(node, "Delay", 0.0f, kMaxTweenSeconds, 0.0f);
    tween.Duration = node.Field("Duration").NumberIn(0.0f, kMaxTweenSeconds);
    const JsonNode curve = node.OptionalField("Curve");
    // Without a Curve the one UiTweenDef starts with stays in place.
    if (curve.Present()) tween.Curve = ReadAnimationCurve(curve);
    // Packs a value into a vec4 so that From and To have one type for all kinds, with unused
    // components at 0. An alfa of 0.5 becomes (0.5, 0, 0, 0), an even Scale of 1.2 becomes (1.2,
    // 1.2, 1.2, 0), and a colour fills all four. Whoever plays the tween must unpack it by Kind in
    // the same way.
    const auto value = [&](const JsonNode& v) -> glm::vec4 {
        switch (tween.Kind) {
            case UiTweenKind::CanvasGroupAlfa:
            case UiTweenKind::GraphicAlfa:
                return glm::vec4(v.NumberIn(0.0f, 1.0f), 0.0f, 0.0f, 0.0f);
            case UiTweenKind::Scale: {
                // A single number scales evenly.
                if (v.IsNumber()) return glm::vec4(glm::vec3(v.NumberIn(0.0f, kMaxScale)), 0.0f);
                if (!v.ExpectArray(3, 3)) return glm::vec4(0.0f);
                return {v.Element(0).NumberIn(0.0f, kMaxScale), v.Element(1).NumberIn(0.0f, kMaxScale),
                        v.Element(2).NumberIn(0.0f, kMaxScale), 0.0f};
            }
            case UiTweenKind::PositionAnchored:
                return glm::vec4(Vec2In(v, -kMaxOffset, kMaxOffset), 0.0f, 0.0f);
            case UiTweenKind::GraphicColor:
                return v.ColorValue();
        }
        return glm::vec4(0.0f);
    };
    // Both ends are required, so a tween does not take its start from wherever the element happens
    // to be.
    tween.From = value(node.Field("From"));
    tween.To = value(node.Field("To"));
    return tween;
}

void ScreenReader::CheckContract(const JsonNode& screen, const UiScreenContract& contract) {
    // After an error the record of elements may be incomplete, and the check would call elements
    // missing that were merely not read.
    if (!screen.Ok()) return;
    for (const UiElementContract& required : contract.Elements) {
        const ElementEntry* entry = Entry(required.Name);
        const std::string name(required.Name);
        if (entry == nullptr) {
            // There is no element to point at, so the error carries the path of the screen.
            reader_.Fail(screen.Path(), "missing the element " + name);
            return;
        }
        // 0 for a contract of kind Any: the tests below then pass, and being present is all that
        // is asked.
        const unsigned needs = PartsOf(required.Kind);
        // True means that an error was reported. The || chain below then leaves out the remaining
        // parts, and the whole check ends with that one message.
        const auto lacks = [&](unsigned part, const char* what) {
            if ((needs & part) == 0 || (entry->parts & part) != 0) return false;
            reader_.Fail(entry->path, std::string("expected ") + what + " on " + name + ": the screen's code uses it");
            return true;
        };
        if (lacks(kButton, "a Button") || lacks(kText, "a Text") || lacks(kImage, "an Image")) return;
    }
}

const ElementEntry* ScreenReader::Entry(std::string_view name) const {
    // The first element of that name: a later one is refused as it is read.
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : &elements_[found->second];
}

// Returns the first contract for the screen, or the empty one if there is none. The reference
// points into the caller's span or to kNoContract, so the contracts must outlive its use.
const UiScreenContract& ContractOf(std::string_view screen, std::span<const UiScreenContract> contracts) {
    const auto found = std::find_if(contracts.begin(), contracts.end(),
                                    [&](const UiScreenContract& contract) { return contract.Screen == screen; });
    return found == contracts.end() ? kNoContract : *found;
}

LoadResult<ScreenDefs> Load(JsonReader& reader, const JsonNode& root, std::span<const UiScreenContract> contracts) {
    // A contract with a misspelt screen would otherwise go unnoticed, because ContractOf is asked
    // only for the names in ScreenNames. The loop variable is marked as possibly unused for builds
    // in which the assertion expands to nothing.
    for ([[maybe_unused]] const UiScreenContract& contract : contracts) {
        ROLVEX_ASSERT(std::find(ScreenNames().begin(), ScreenNames().end(), contract.Screen) != ScreenNames().end(),
                      "a contract for a screen the game does not build");
    }
    ScreenDefs defs;
    if (root.ExpectObject({"ReferenceResolution", "SortOrder", "Screens"})) {
        // At least 1 on both axes, so code that divides by the resolution does not meet 0.
        defs.ReferenceResolution = Vec2In(root.Field("ReferenceResolution"), 1.0f, kMaxOffset);
        defs.SortOrder = root.Field("SortOrder").IntegerIn(-999, 999);
        const JsonNode screens = root.Field("Screens");
        // These keys must match ScreenNames, which drives the loop below and asks for each screen
        // as a required field. A new screen has to be added in both places.
        if (screens.ExpectObject(
                {"PanelMainMenu", "PanelGame", "PanelGameOver", "PanelPause", "PanelSettings", "PanelShop", "PanelRateUs",
                 "Splash"})) {
            ScreenReader screenReader(reader);
            for (const std::string_view name : ScreenNames()) {
                // After an error the remaining screens are left unread.
                if (!reader.Ok()) break;
                ScreenDef screen = screenReader.Read(name, screens.Field(name), ContractOf(name, contracts));
                // The key is copied from screen.Name before the value is moved, as a pair builds
                // its first member before its second.
                defs.Screens.emplace(screen.Name, std::move(screen));
            }
        }
    }
    if (!reader.Ok()) return LoadResult<ScreenDefs>::Failure(reader.Error());
    return LoadResult<ScreenDefs>::Success(std::move(defs));
}

}  // namespace

// Returns nullptr for an unknown name. The pointer leads into Screens and lasts only as long as
// that entry does.
const ScreenDef* ScreenDefs::Find(std::string_view name) const {
    const auto found = Screens.find(name);
    return found == Screens.end() ? nullptr : &found->second;
}

// The order is the order of reading, so it also decides which screen's error is met first. The
// list is built on the first call and kept from then on, so the reference and the views in it stay
// valid for callers that hold on to them.
const std::vector<std::string_view>& ScreenNames() {
    static const std::vector<std::string_view> names = {"PanelMainMenu", "PanelGame",     "PanelGameOver",
                                                        "PanelPause",    "PanelSettings", "PanelShop",
                                                        "PanelRateUs",   "Splash"};
    return names;
}

LoadResult<ScreenDefs> LoadScreenDefs(const std::filesystem::path& file, std::span<const UiScreenContract> contracts) {
    JsonReader reader(file.string());
    const JsonNode root = reader.ParseFile(file);
    // A file that could not be read or parsed ends here, before Load would look for screens in a
    // root without content.
    if (!reader.Ok()) return LoadResult<ScreenDefs>::Failure(reader.Error());
    return Load(reader, root, contracts);
}

// Parses `text` straight from memory; `fileName` goes to the reader as a label and is not opened
// here.
LoadResult<ScreenDefs> LoadScreenDefsFromText(std::string_view text, const std::string& fileName,
                                              std::span<const UiScreenContract> contracts) {
    JsonReader reader(fileName);
    const JsonNode root = reader.Parse(text);
    if (!reader.Ok()) return LoadResult<ScreenDefs>::Failure(reader.Error());
    return Load(reader, root, contracts);
}

}  // namespace Nuvra::Games::Rolvex
