/*
 * Checks the loader of screen layouts against the shipped screens.json, both as it stands and
 * after edits made in memory. Each test parses the file anew, changes the JSON tree, dumps it to
 * text and hands that text to the loader, so no edit reaches the disk or another test. Contracts
 * name the elements a screen must hold, and the loader is expected to hold the layout to them. A
 * bad layout should give one message with the full path of the field, which ties these tests to
 * the order of children in the shipped file: moving an element there means updating the paths
 * here.
 */
#include "definitions/ScreenDefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Nuvra::Games::Rolvex {
namespace {

using Json = nlohmann::json;

// Parses from disk on each call, so callers may change the returned tree freely. A missing file
// leaves the stream empty, and Json::parse then throws, so the test ends with an exception instead
// of a failed expectation.
Json ShippedScreens() {
    std::ifstream in(ROLVEX_ASSETS "/screens.json");
    return Json::parse(in);
}

// Builds one JSON Patch operation. Op("replace", "/a/0", 2) gives
// {"op":"replace","path":"/a/0","value":2}.
Json Op(const char* op, const char* path, Json value = nullptr) {
    Json o = {{"op", op}, {"path", path}};
    // "remove" takes no value; the other operations need one, so leaving the argument out writes
    // an explicit null.
    if (std::string_view(op) != "remove") o["value"] = std::move(value);
    return o;
}

// What the screens' code might need, one element of each kind, on elements of the shipped file.
const std::vector<UiScreenContract>& Contracts() {
    // Static because LoadPatched takes this vector as a span by default, and a span does not keep
    // its elements alive.
    static const std::vector<UiScreenContract> contracts = {
        {"PanelMainMenu",
         {{"Title", UiElementKind::Text}, {"StartButton", UiElementKind::Button}, {"ShopCanBuy", UiElementKind::Any}}},
        {"Splash", {{"Logo", UiElementKind::Image}}},
    };
    return contracts;
}

// Loads the shipped file with one operation applied. The contracts default to Contracts(); an
// empty span asks for no elements at all.
LoadResult<ScreenDefs> LoadPatched(const Json& operation,
                                   std::span<const UiScreenContract> contracts = Contracts()) {
    // patch() wants an array of operations, hence the list of one, and returns a changed copy. It
    // throws when a replace or remove names a path that does not exist, so a test whose path has
    // gone stale stops here and not at a wrong message.
    const Json patched = ShippedScreens().patch(Json::array({operation}));
    // The second argument stands in for a file path and comes back as the prefix of each error
    // message.
    return LoadScreenDefsFromText(patched.dump(), "screens.json", contracts);
}

// Searches depth first, the element itself before its children, and gives the first match or null.
// The pointer leads into the tree passed in, so it is valid for as long as the loaded definitions
// are.
const UiElementDef* FindElement(const UiElementDef& element, const std::string& name) {
    if (element.Name == name) return &element;
    for (const UiElementDef& child : element.Children) {
        if (const UiElementDef* found = FindElement(child, name)) return found;
    }
    return nullptr;
}

TEST(ScreenDefs, ShippedFileLoadsWithEveryScreenAndItsTweens) {
    // The one test that goes through the loader taking a path; the others hand over text.
    const auto result = LoadScreenDefs(ROLVEX_ASSETS "/screens.json", Contracts());
    ASSERT_TRUE(result.Ok()) << result.Error();
    const ScreenDefs& defs = result.Value();
    EXPECT_EQ(defs.ReferenceResolution, glm::vec2(1080.0f, 1920.0f));
    for (std::string_view name : ScreenNames()) {
        const ScreenDef* screen = defs.Find(name);
        // An assertion that stops the test, since the next lines dereference the pointer.
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_FALSE(screen->Open.empty()) << name;
        EXPECT_FALSE(screen->Close.empty()) << name;
    }
    EXPECT_EQ(defs.Find("PanelShop")->SpeedBar.FullSpeed, 26.0f) << "the fastest hero fills the bar";
}

// A few fields read back as written, so the reader maps keys to the right members.
TEST(ScreenDefs, FieldsReadBackAsWritten) {
    Json doc = ShippedScreens();
    // A reference into doc, so what is pushed through it is part of the text dumped below.
    Json& root = doc["Screens"]["PanelRateUs"]["Root"];
    // Neighbouring fields get different values, so a key read into the wrong member shows. The
    // width of -40 is legal because the anchors run from 0 to 1 across and so do not meet; the
    // table of bad files below has the opposite case, where a negative size is refused.
    root["Children"].push_back({{"Name", "Probe"},
                                {"Active", false},
                                {"Rect", {{"AnchorMin", {0, 0.25}}, {"AnchorMax", {1, 0.75}}, {"Pivot", {0, 1}},
                                          {"Position", {12, -34}}, {"Size", {-40, 20}}}},
                                {"Text", {{"Content", "hi"}, {"Face", "Display"}, {"Size", 72},
                                          {"Horizontal", "Right"}, {"Vertical", "Bottom"}, {"Wrap", true},
                                          {"LineSpacing", 1.5}, {"Outline", {{"Color", {1, 0, 0}}, {"Width", 4}}}}},
                                {"Group", {{"Alpha", 0.5}, {"BlocksRaycasts", false}}}});
    // Replaces the whole list of closing tweens, so the probe tween is at index 0. From is a
    // single number and To a list of three, which covers both ways of writing a scale.
    doc["Screens"]["PanelRateUs"]["Close"] = Json::parse(
        R"([{"Kind": "Scale", "Target": "YesButton", "Delay": 0.1, "Duration": 0.2, "From": 1, "To": [0.5, 0.6, 0.7]}])");
    // Has to lie from 10 to 1000, the range the loader accepts for this field.
    doc["Screens"]["PanelGame"]["Swipe"]["MinDistance"] = 55;
    const auto result = LoadScreenDefsFromText(doc.dump(), "screens.json", Contracts());
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_FLOAT_EQ(result.Value().Find("PanelGame")->Swipe.MinDistance, 55.0f);
    // A reference into result, which therefore has to outlive screen, probe and close.
    const ScreenDef& screen = *result.Value().Find("PanelRateUs");
    const UiElementDef* probe = FindElement(screen.Root, "Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->Active);
    EXPECT_EQ(probe->Rect.AnchorMin, glm::vec2(0.0f, 0.25f));
    EXPECT_EQ(probe->Rect.AnchorMax, glm::vec2(1.0f, 0.75f));
    EXPECT_EQ(probe->Rect.Pivot, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(probe->Rect.Position, glm::vec2(12.0f, -34.0f));
    EXPECT_EQ(probe->Rect.Size, glm::vec2(-40.0f, 20.0f));
    // Guards the reads through the optional that follow; reading an empty optional is undefined
    // behaviour.
    ASSERT_TRUE(probe->Text.has_value());
    // The probe gives no Image key, and the optional must stay empty and not hold a default
    // picture.
    EXPECT_FALSE(probe->Image.has_value());
    EXPECT_EQ(probe->Text->Face, Nuvra::Platform::FontFace::Display);
    EXPECT_EQ(probe->Text->Size, 72);
    EXPECT_EQ(probe->Text->Horizontal, Nuvra::Platform::HorizontalAlign::Right);
    EXPECT_EQ(probe->Text->Vertical, Nuvra::Platform::VerticalAlign::Bottom);
    EXPECT_TRUE(probe->Text->Wrap);
    EXPECT_FLOAT_EQ(probe->Text->LineSpacing, 1.5f);
    EXPECT_FLOAT_EQ(probe->Text->Outline.width, 4.0f);
    // The file gives three components, {1, 0, 0}; the alpha that was left out is read as 1.
    EXPECT_EQ(probe->Text->Outline.color, Nuvra::Platform::Color(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(probe->Group.has_value());
    EXPECT_FLOAT_EQ(probe->Group->Alpha, 0.5f);
    EXPECT_FALSE(probe->Group->BlocksRaycasts);
    ASSERT_EQ(screen.Close.size(), 1u);
    const UiTweenDef& close = screen.Close[0];
    EXPECT_EQ(close.Kind, UiTweenKind::Scale);
    EXPECT_EQ(close.Target, "YesButton");
    EXPECT_FLOAT_EQ(close.Delay, 0.1f);
    EXPECT_FLOAT_EQ(close.Duration, 0.2f);
    // The single number 1 is spread over x, y and z. The glm::vec3 conversion limits both
    // comparisons to the first three components.
    EXPECT_EQ(glm::vec3(close.From), glm::vec3(1.0f));
    EXPECT_EQ(glm::vec3(close.To), glm::vec3(0.5f, 0.6f, 0.7f));
}

// One way to break the shipped file: a label for the failure output, the operation that does the
// damage, and the complete message expected from the loader.
struct BadCase {
    const char* fault;
    Json operation;
    const char* message;
};

// Paths into the shipped file: the main menu, and the third element of its content (the start button).

TEST(ScreenDefs, BadFilesGiveOneLineNamingTheFieldAndTheFault) {
    // In these paths Children/0/Children/2 under the main menu's root is the start button; its own
    // child 0 holds the icon text and child 1 the label. The loader writes the JSON pointer
    // /Root/Children/0 as Root.Children[0]. Adding at Close/- appends, and the shipped list has
    // one tween, so the fault is reported at Close[1]. Long values are cut short with dots in the
    // message, and object keys appear in sorted order because nlohmann::json stores them that way.
    const BadCase cases[] = {
        {"unknown screen", Op("add", "/Screens/PanelStore", Json::object()),
         "screens.json: Screens.PanelStore: unknown field; expected one of PanelMainMenu, PanelGame, PanelGameOver, "
         "PanelPause, PanelSettings, PanelShop, PanelRateUs, Splash"},
        {"speed bar on another screen", Op("add", "/Screens/PanelRateUs/SpeedBar", Json::object()),
         "screens.json: Screens.PanelRateUs.SpeedBar: unknown field; expected one of Root, Open, Close"},
        {"speed bar filled at no speed", Op("replace", "/Screens/PanelShop/SpeedBar/FullSpeed", 0),
         "screens.json: Screens.PanelShop.SpeedBar.FullSpeed: expected a number from 1 to 1000, got 0"},
        {"swipe on another screen", Op("add", "/Screens/PanelShop/Swipe", Json::object()),
         "screens.json: Screens.PanelShop.Swipe: unknown field; expected one of Root, Open, Close, SpeedBar"},
        {"swipe a wobble would make", Op("replace", "/Screens/PanelGame/Swipe/MinDistance", 2),
         "screens.json: Screens.PanelGame.Swipe.MinDistance: expected a number from 10 to 1000, got 2"},
        {"missing screen", Op("remove", "/Screens/Splash"), "screens.json: Screens.Splash: missing required field"},
        {"unknown key in an element", Op("add", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Colour", 1),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Colour: unknown field; expected one of "
         "Name, Rect, Image, Text, Button, Group, Active, Children"},
        {"unknown face", Op("replace", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Children/1/Text/Face", "Bold"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Children[1].Text.Face: expected Ui, "
         "Display or Icons, got \"Bold\""},
        {"text size of the wrong type", Op("replace", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Children/1/Text/Size", "big"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Children[1].Text.Size: expected an "
         "integer from 1 to 400, got \"big\""},
        {"anchor outside the parent", Op("replace", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Rect/Anchor", {0.5, 1.5}),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Rect.Anchor[1]: expected a number from 0 "
         "to 1, got 1.5"},
        {"anchors both ways", Op("add", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Rect/AnchorMin", {0, 0}),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Rect.Anchor: expected either Anchor or "
         "AnchorMin and AnchorMax, not both, got [0.5,0]"},
        {"negative size where the anchors meet", Op("replace", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Rect/Size", {-10, 200}),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Rect.Size: expected a size of at least 0 "
         "where the anchors meet, got [-10,200]"},
        {"alpha past one", Op("replace", "/Screens/PanelMainMenu/Root/Group/Alpha", 1.5),
         "screens.json: Screens.PanelMainMenu.Root.Group.Alpha: expected a number from 0 to 1, got 1.5"},
        {"sprite that is a path", Op("add", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Image/Sprite", "../logo"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Image.Sprite: expected the name of a "
         "picture in ui/: lower-case letters, digits, - and _, got \"../logo\""},
        {"letters in the icon face", Op("replace", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Children/0/Text/Content", "play"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Children[0].Text.Content: expected icon "
         "code points from \\uf000 to \\uf2ff for the Icons face, got \"play\""},
        {"image and text on one element", Op("add", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Text", Json{{"Content", "x"}, {"Size", 10}}),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Text: expected an Image or a Text on one "
         "element, not both, got {\"Content\":\"x\",\"Size\":10}"},
        {"button without an image", Op("remove", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Image"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Button: expected an Image on the element "
         "too: presses hit it, got {\"Colors\":{\"Disabled\":[0.6,0.6,0.6,0.6],\"Highlighted\":[1,..."},
        {"name used twice", Op("replace", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Name", "Title"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2].Name: expected a name used once in the "
         "screen (also at Screens.PanelMainMenu.Root.Children[0].Children[0]), got \"Title\""},
        {"element the code needs is missing", Op("replace", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Name", "GoButton"),
         "screens.json: Screens.PanelMainMenu: missing the element StartButton"},
        {"element the code presses is no button", Op("remove", "/Screens/PanelMainMenu/Root/Children/0/Children/2/Button"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[2]: expected a Button on StartButton: the "
         "screen's code uses it"},
        {"element the code writes to is no text", Op("remove", "/Screens/PanelMainMenu/Root/Children/0/Children/0/Text"),
         "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[0]: expected a Text on Title: the screen's "
         "code uses it"},

        {"tween of an unknown kind", Op("replace", "/Screens/PanelMainMenu/Open/0/Kind", "Spin"),
         "screens.json: Screens.PanelMainMenu.Open[0].Kind: expected CanvasGroupAlfa, Scale, PositionAnchored, "
         "GraphicAlfa or GraphicColor, got \"Spin\""},
        {"tween of an element not in the screen", Op("replace", "/Screens/PanelMainMenu/Open/1/Target", "Window"),
         "screens.json: Screens.PanelMainMenu.Open[1].Target: expected the name of an element of this screen, got "
         "\"Window\""},
        {"fade of an element without a group", Op("add", "/Screens/PanelMainMenu/Open/0/Target", "Title"),
         "screens.json: Screens.PanelMainMenu.Open[0].Target: expected an element with a Group for a "
         "CanvasGroupAlfa tween, got \"Title\""},
        {"tween of an element that starts hidden",
         Op("add", "/Screens/PanelMainMenu/Close/-", Json{{"Kind", "Scale"}, {"Target", "ShopCanBuy"}, {"Duration", 1}, {"From", 1},
                                        {"To", 0}}),
         "screens.json: Screens.PanelMainMenu.Close[1].Target: expected an element that starts active: the animator "
         "groups only those, got \"ShopCanBuy\""},
        {"fade past one", Op("replace", "/Screens/PanelMainMenu/Close/0/From", 2),
         "screens.json: Screens.PanelMainMenu.Close[0].From: expected a number from 0 to 1, got 2"},
        {"curve keys out of order", Op("replace", "/Screens/PanelMainMenu/Open/0/Curve", Json::parse("[[0.5, 0], [0.2, 1]]")),
         "screens.json: Screens.PanelMainMenu.Open[0].Curve[1][0]: expected key times in increasing order, got 0.2"},
    };
    // Some operations break two rules at once, and the expected text then fixes which is reported.
    // Renaming StartButton to Title both repeats a name and leaves the contract without its
    // StartButton; the repeated name has to win. Renaming it to GoButton breaks the contract
    // alone.
    for (const BadCase& c : cases) {
        const auto result = LoadPatched(c.operation);
        EXPECT_FALSE(result.Ok()) << c.fault;
        // Compares the whole text, so a change of wording, path or range in the loader has to be
        // made in the table too. Neither expectation stops the loop, and the label tells which
        // case failed.
        EXPECT_EQ(result.Error(), c.message) << c.fault;
    }
}

// The screens' code decides what a layout must hold: the same file passes without a contract
// for the element and fails with one.
TEST(ScreenDefs, ElementsAreCheckedAsTheContractsHandedInSay) {
    // After this the Splash screen has no element called Loading, while Logo, its sibling at index
    // 0, is untouched.
    const Json rename = Op("replace", "/Screens/Splash/Root/Children/0/Children/1/Name", "Words");
    // The empty braces become an empty span, so nothing is demanded of the layout. The second load
    // runs just when the expectation fails, to print the reason.
    EXPECT_TRUE(LoadPatched(rename, {}).Ok()) << LoadPatched(rename, {}).Error();
    EXPECT_TRUE(LoadPatched(rename, Contracts()).Ok()) << "no contract asks for it";
    const std::vector<UiScreenContract> loading = {{"Splash", {{"Loading", UiElementKind::Text}}}};
    EXPECT_EQ(LoadPatched(rename, loading).Error(), "screens.json: Screens.Splash: missing the element Loading");
    // In the contract's order: the first element the file lacks is the one named.
    const std::vector<UiScreenContract> ordered = {
        {"Splash", {{"Logo", UiElementKind::Image}, {"Nowhere", UiElementKind::Any}, {"Loading", UiElementKind::Text}}}};
    // Logo is found and passes, Nowhere is the first one absent, and Loading, absent as well, goes
    // unmentioned.
    EXPECT_EQ(LoadPatched(rename, ordered).Error(), "screens.json: Screens.Splash: missing the element Nowhere");
    // Uses the default contracts, which want Logo to be an Image: the name is still there, but the
    // kind no longer fits.
    const auto image = LoadPatched(Op("remove", "/Screens/Splash/Root/Children/0/Children/0/Image"));
    EXPECT_EQ(image.Error(),
              "screens.json: Screens.Splash.Root.Children[0].Children[0]: expected an Image on Logo: the screen's code "
              "uses it");
}

TEST(ScreenDefs, DeepTreesAreRefused) {
    Json doc = ShippedScreens();
    Json leaf = {{"Name", "Leaf"}, {"Rect", {{"Anchor", {0.5, 0.5}}, {"Size", {1, 1}}}}};
    // Wraps the element twelve times, giving a chain of 13 with the leaf, one more than the limit
    // even before the screen's root is counted. The right side is built from the old leaf before
    // it is assigned. Names "0" to "11" differ and each link has a valid Rect, so depth is the
    // fault left to find.
    for (int i = 0; i < 12; ++i) leaf = {{"Name", std::to_string(i)}, {"Rect", leaf["Rect"]}, {"Children", {leaf}}};
    doc["Screens"]["Splash"]["Root"]["Children"].push_back(leaf);
    const auto result = LoadScreenDefsFromText(doc.dump(), "screens.json", Contracts());
    ASSERT_FALSE(result.Ok());
    // Looks for part of the message, so the path at which the loader gives up is left open.
    EXPECT_NE(result.Error().find("expected elements nested at most 12 levels deep"), std::string::npos)
        << result.Error();
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
