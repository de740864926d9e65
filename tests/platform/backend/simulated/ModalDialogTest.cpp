// The two-choice dialog: drawn as a phone's (its title, message and two
// buttons in the usual order, a card of fixed width), answers by click, Enter
// and Escape delivered once in a later frame, and the back key that both
// closes the dialog and reaches the game.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/backend/simulated/GameServiceOverlay.h"
#include "platform/backend/simulated/ModalDialog.h"
#include "platform/backend/simulated/ServiceUi.h"
#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Services;

namespace {

// Drives a ModalDialog through queued input and whole frames, and checks its look, its layout and
// the answers it hands back. Ask opens the dialog with a callback that appends to `answers`; the
// tests then tap or press keys and run further frames, because the dialog closes at once but
// delivers its answer later. The back-key tests add a BackKeyAsker, a component that reacts to the
// same Escape as the dialog, and try both creation orders. Answers are kept apart from round to
// round by clearing `answers` or by a fresh component.
class ModalDialogTest : public RolvexTest::ServicesFixture {
protected:
    // Shows the game's exit question; answers land in `answers`.
    void Ask(ModalDialog& dialog, const std::string& message = "Are you sure you want to exit the game?") {
        dialog.SetLabels("yes", "NO!", "close");
        // The callback keeps a pointer to the running test, so an answer has to arrive while that
        // test is alive.
        dialog.ShowSelectDialog(message, [this](bool accepted) { answers.push_back(accepted); });
    }
    static std::string MessageOf(GameObject* root) { return TextOf(root, "Panel/Message"); }
    // A missing object gives an empty rectangle instead of a null access, so the test can go on to
    // its comparisons.
    static UiRect RectOf(GameObject* root, const std::string& path) {
        GameObject* object = Child(root, path);
        return object != nullptr ? object->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }
    std::vector<bool> answers;
};

TEST_F(ModalDialogTest, ItShowsTheTitleTheMessageAndTwoButtonsInThePhonesOrderOverEverything) {
    ModalDialog dialog;
    EXPECT_FALSE(dialog.IsShowing());
    Ask(dialog);
    // No frame has run since Ask: the dialog and its objects must exist as soon as
    // ShowSelectDialog returns.
    ASSERT_TRUE(dialog.IsShowing());
    GameObject* root = dialog.Root();
    EXPECT_EQ(TextOf(root, "Panel/Title"), "Rolvex") << "the application's name";
    EXPECT_EQ(MessageOf(root), "Are you sure you want to exit the game?");
    EXPECT_TRUE(Child(root, "Panel/Message")->GetComponent<Text>()->Wrap()) << "one line is too wide for the card";
    EXPECT_EQ(TextOf(root, "Panel/Cancel/Label"), "NO!");
    EXPECT_EQ(TextOf(root, "Panel/Decide/Label"), "YES") << "button labels in capitals, as the phone writes them";
    EXPECT_EQ(Child(root, "Panel/Close"), nullptr) << "a two-choice dialog has no close button";

    // The refusing answer left of the accepting one, both on the card's last row, at its right.
    const UiRect card = RectOf(root, "Panel");
    const UiRect cancel = RectOf(root, "Panel/Cancel");
    const UiRect decide = RectOf(root, "Panel/Decide");
    EXPECT_LT(cancel.x + cancel.width, decide.x);
    EXPECT_EQ(cancel.y, decide.y);
    EXPECT_GT(cancel.x, card.x + card.width * 0.4f);
    // Screen y grows upwards, so the buttons' top edge lying under the message's lower edge puts
    // them below it.
    EXPECT_LT(decide.y + decide.height, RectOf(root, "Panel/Message").y);
    // The canvas is drawn at half size in this window, so 48 px is 96 canvas units.
    EXPECT_GE(decide.height, 48.0f) << "a finger's height at 540 px wide";
    EXPECT_GT(root->GetComponent<Canvas>()->SortOrder(), 1000);
    ASSERT_NE(Child(root, "Backdrop"), nullptr);
}

TEST_F(ModalDialogTest, TheCardKeepsItsWidthAndStaysCentredInAnyWindow) {
    ModalDialog dialog;
    Ask(dialog);
    // The tighter side decides the scale: 1920x1080 could take 1920/1080 in width but only
    // 1080/1920 in height, so one pixel is 1920/1080 units. At 1080x2340 the width is the limit
    // and a unit is a pixel.
    const struct {
        int width, height;
        float unitsPerPixel;  // the canvas fits 1080x1920 into the window
    } windows[] = {{540, 960, 2.0f}, {1920, 1080, 1920.0f / 1080.0f}, {1080, 2340, 1.0f}};
    for (const auto& window : windows) {
        // The size changes while the dialog is open and no frame follows, so the rectangles read
        // next must already reflect the new window.
        Screen::SetSize(window.width, window.height);
        const UiRect card = RectOf(dialog.Root(), "Panel");
        EXPECT_NEAR(card.width * window.unitsPerPixel, ModalDialog::Width, 0.5f) << window.width;
        EXPECT_NEAR(card.Center().x, window.width * 0.5f, 0.5f) << window.width;
        EXPECT_NEAR(card.Center().y, window.height * 0.5f, 0.5f) << window.width;
    }
}

TEST(ServiceUiTest, MessagesBreakAtSpacesWithinTheLineWidth) {
    using Lines = std::vector<std::string>;
    // The limit of 26 is inclusive and counts characters, not bytes. "Are you sure you want to"
    // has 24, and " exit" would make it 29, so the line breaks there. Ten accented letters, a
    // space and fifteen letters make exactly 26 characters but 36 bytes in UTF-8, and stay on one
    // line. A word longer than the limit gets a line of its own, uncut.
    const std::pair<const char*, Lines> cases[] = {
        {"", {}},
        {"short", {"short"}},
        {"Are you sure you want to exit the game?", {"Are you sure you want to", "exit the game?"}},
        {"  spaces   between  ", {"spaces between"}},
        {"a unbreakablewordlongerthantheline b", {"a", "unbreakablewordlongerthantheline", "b"}},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 abcdefghijklmno",
         {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 abcdefghijklmno"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(ServiceUi::WrapWords(text, 26), lines) << text;
}

TEST_F(ModalDialogTest, EachWayOfAnsweringGivesItsAnswerOnceInALaterFrame) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below capture nothing and receive the test as
        // an argument.
        void (*answer)(ModalDialogTest& test, GameObject* root);
        bool accepted;
    };
    const Case cases[] = {
        {"decide button", [](ModalDialogTest& t, GameObject* r) { t.Tap(r, "Panel/Decide"); }, true},
        {"cancel button", [](ModalDialogTest& t, GameObject* r) { t.Tap(r, "Panel/Cancel"); }, false},
        {"Enter", [](ModalDialogTest& t, GameObject*) { t.Key(KeyCode::Return); }, true},
        {"Escape", [](ModalDialogTest& t, GameObject*) { t.Key(KeyCode::Escape); }, false},
    };
    for (const Case& c : cases) {
        // All the cases share `answers`, so each starts from an empty list.
        answers.clear();
        ModalDialog dialog;
        Ask(dialog);
        Frames(1);
        // A tap runs two frames and a key one; the answer must still be outstanding when the last
        // of them ends.
        c.answer(*this, dialog.Root());
        EXPECT_FALSE(dialog.IsShowing()) << c.what;
        EXPECT_TRUE(answers.empty()) << c.what << ": not in the frame it was given";
        // One frame would do for the delivery; the extra ones would expose a second answer.
        Frames(3);
        EXPECT_EQ(answers, std::vector<bool>{c.accepted}) << c.what;
    }
}

TEST_F(ModalDialogTest, TapsBesideThePanelAndOnTheMessageAnswerNothing) {
    ModalDialog dialog;
    Ask(dialog);
    // Low in the middle of the 540x960 window, below the centred card.
    TapAt({270.0f, 20.0f});
    Tap(dialog.Root(), "Panel/Message");
    Frames(2);
    EXPECT_TRUE(dialog.IsShowing());
    EXPECT_TRUE(answers.empty());
}

TEST_F(ModalDialogTest, ASecondQuestionReplacesTheFirstWhichIsRefused) {
    ModalDialog dialog;
    Ask(dialog, "first");
    Frames(1);
    // The first question is still open here. Its text is replaced at once, but its refusal goes
    // through the same delayed delivery and shows up a frame later.
    Ask(dialog, "second");
    EXPECT_EQ(MessageOf(dialog.Root()), "second");
    Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    Tap(dialog.Root(), "Panel/Decide");
    Frames(1);
    // The tap answers only the second question, so the first callback is not called again.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

// The game's back-key handler: asks the exit question whenever Escape goes down.
class BackKeyAsker final : public Behaviour {
public:
    ModalDialogTest* test = nullptr;
    ModalDialog* dialog = nullptr;
    int asked = 0;

protected:
    void Update() override {
        // There is no check whether the dialog is already open: each press asks, and the dialog
        // has to sort out the overlap.
        if (!Input::GetKeyDown(KeyCode::Escape)) return;
        // Counts questions put, including those refused without being seen.
        ++asked;
        dialog->ShowSelectDialog("Are you sure you want to exit the game?",
                                 [this](bool accepted) { results.push_back(accepted); });
    }

public:
    std::vector<bool> results;
};

TEST_F(ModalDialogTest, TheBackKeyThatClosesTheDialogDoesNotReopenItWhicheverRunsFirst) {
    // Behaviours run in creation order: the game's handler before the dialog's
    // keys when the game opened the dialog, after them when it came later.
    for (bool gameFirst : {true, false}) {
        const char* order = gameFirst ? "game first" : "dialog first";
        answers.clear();
        ModalDialog dialog;
        BackKeyAsker* game = nullptr;
        if (gameFirst) {
            game = GameObject::Create("game")->AddComponent<BackKeyAsker>();
            game->dialog = &dialog;
            Frames(1);
            // This press opens the dialog through the game's handler; the next one is the press
            // under test.
            Key(KeyCode::Escape);
            ASSERT_EQ(game->asked, 1) << order;
        } else {
            Ask(dialog);
            game = GameObject::Create("game")->AddComponent<BackKeyAsker>();
            game->dialog = &dialog;
            Frames(1);
        }
        ASSERT_TRUE(dialog.IsShowing()) << order;

        Key(KeyCode::Escape);
        Frames(2);
        EXPECT_FALSE(dialog.IsShowing()) << order << ": the press closed it and did not reopen it";
        if (gameFirst) {
            EXPECT_EQ(game->asked, 2);
            // The handler's new question replaces the open one, which is refused, and then the
            // dialog's own key handling refuses the new one in the same frame.
            EXPECT_EQ(game->results, (std::vector<bool>{false, false})) << "both questions refused, once each";
        } else {
            // Here the dialog takes the key first and refuses Ask's question; the handler then
            // asks within the same press and gets its refusal without the dialog opening again.
            EXPECT_EQ(answers, std::vector<bool>{false});
            EXPECT_EQ(game->asked, 1);
            EXPECT_EQ(game->results, std::vector<bool>{false});
        }

        Key(KeyCode::Escape);
        EXPECT_TRUE(dialog.IsShowing()) << order << ": a later press asks again";
        GameObject::Destroy(&game->GetGameObject());
        // The open question's callback points into the game component being destroyed. Stop drops
        // the question without an answer, so nothing is delivered to it.
        dialog.Stop();
        Frames(1);
    }
}

TEST_F(ModalDialogTest, TheBackKeyThatClosesAServiceScreenDoesNotAskToQuit) {
    for (bool gameFirst : {true, false}) {
        const char* order = gameFirst ? "game first" : "screen first";
        ModalDialog dialog;
        GameServiceOverlay screen;
        BackKeyAsker* game = nullptr;
        auto makeGame = [&] {
            game = GameObject::Create("game")->AddComponent<BackKeyAsker>();
            game->dialog = &dialog;
        };
        // Creating the handler before or after the screen decides which of them sees Escape first.
        if (gameFirst) makeGame();
        screen.ShowLeaderboard({"Best Score", {{"1", "Player", "10", true}}, {}});
        if (!gameFirst) makeGame();
        Frames(1);

        Key(KeyCode::Escape);
        Frames(2);
        EXPECT_FALSE(screen.IsShowing()) << order;
        EXPECT_FALSE(dialog.IsShowing()) << order;
        // The handler did ask, and its question was refused rather than dropped, so the game gets
        // exactly one answer.
        EXPECT_EQ(game->results, std::vector<bool>{false}) << order;

        Key(KeyCode::Escape);
        EXPECT_TRUE(dialog.IsShowing()) << order << ": with the screen gone the game has the key";
        GameObject::Destroy(&game->GetGameObject());
        dialog.Stop();
        Frames(1);
    }
}

TEST_F(ModalDialogTest, StopClosesWithoutAnAnswer) {
    ModalDialog dialog;
    Ask(dialog);
    Frames(1);
    dialog.Stop();
    // Enough frames for a delayed answer to arrive if Stop had left one waiting.
    Frames(3);
    EXPECT_FALSE(dialog.IsShowing());
    EXPECT_TRUE(answers.empty());
}

}  // namespace
