/*
 * Builds a small run overlay in code and turns taps, keys and a timer into calls on the game's
 * managers. Create makes the canvas, the tap areas and the labels first and hands them to the
 * GameHud component last, so Start has them all when it subscribes. From then on the labels follow
 * events, and a refresh reads the current value from its manager. Fingers and keys end in the same
 * two InputManager calls. AutoStarter works apart from these and drives runs from its own Update.
 */
#include "screens/GameHud.h"

#include <cstdio>

#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/RunPause.h"
#include "gameplay/ScoreManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

using namespace Nuvra::Platform;

namespace {
// Seconds from the end of a run to the automatic next one; the first run does not wait for it.
constexpr float RestartDelay = 1.5f;

RectTransform& Place(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                     glm::vec2 size) {
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) rect = object.AddComponent<RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return *rect;
}

// One value serves as both anchors and the pivot, so a label hangs by the point it is pinned to:
// the gems use {1, 1} with x at -40, which puts their right edge 40 units inside the parent's
// right edge.
Text* Label(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, HorizontalAlign align) {
    GameObject* object = GameObject::Create(name, &parent);
    Place(*object, anchor, anchor, anchor, position, {500.0f, 120.0f});
    auto* text = object->AddComponent<Text>();
    text->SetFontSize(84);
    text->SetAlignment(align, VerticalAlign::Middle);
    text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text->SetRaycastTarget(false);
    return text;
}

// The bounds are fractions of the parent's width. The zero size lets the anchors alone set the
// area, so 0 to 0.5 covers the left half at full height.
PointerTrigger* TapArea(Transform& parent, const char* name, float fromX, float toX) {
    GameObject* object = GameObject::Create(name, &parent);
    Place(*object, {fromX, 0.0f}, {toX, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // An invisible image catches the finger.
    object->AddComponent<Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    return object->AddComponent<PointerTrigger>();
}
}  // namespace

GameHud* GameHud::Create() {
    GameObject* root = GameObject::Create("GameHud");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Transform& t = root->GetTransform();
    PointerTrigger* left = TapArea(t, "TapLeft", 0.0f, 0.5f);
    PointerTrigger* right = TapArea(t, "TapRight", 0.5f, 1.0f);
    Text* score = Label(t, "Score", {0.5f, 1.0f}, {0.0f, -110.0f}, HorizontalAlign::Center);
    Text* gems = Label(t, "Gems", {1.0f, 1.0f}, {-40.0f, -110.0f}, HorizontalAlign::Right);
    gems->SetColor({0.55f, 0.95f, 1.0f, 1.0f});
    return root->AddComponent<GameHud>(*score, *gems, *left, *right);
}

void GameHud::Start() {
    Listen<&GameHud::RefreshScore>(ScoreManager::OnScoreChange);
    Listen<&GameHud::RefreshScore>(GameManager::OnResetGame);
    Listen<&GameHud::RefreshGems>(SaveDataManager::OnGemsChange);
    Listen<&GameHud::OnLeftDown>(left_->OnPointerDown);
    Listen<&GameHud::OnRightDown>(right_->OnPointerDown);
    // Events report only later changes, so both labels are filled once by hand.
    RefreshScore();
    RefreshGems();
}

void GameHud::RefreshScore() {
    const ScoreManager* score = ScoreManager::Instance();
    char text[24];
    // The buffer has room for the longest int, "-2147483648": 11 characters and the terminator.
    std::snprintf(text, sizeof text, "%d", score ? score->CurrentScore() : 0);
    score_->SetContent(text);  // short enough to stay in the string's own buffer
}

void GameHud::RefreshGems() {
    const SaveDataManager* save = SaveDataManager::Instance();
    char text[24];
    std::snprintf(text, sizeof text, "%d", save ? save->Gems() : 0);
    gems_->SetContent(text);
}

void GameHud::OnLeftDown(const PointerEventData&) {
    if (InputManager* input = InputManager::Instance()) input->TapLeftButton();
}

void GameHud::OnRightDown(const PointerEventData&) {
    if (InputManager* input = InputManager::Instance()) input->TapRightButton();
}

KeyboardTaps::KeyboardTaps(RunPause* pause) : _pause(pause) {}

void KeyboardTaps::Update() {
    InputManager* input = InputManager::Instance();
    if (input == nullptr) return;
    // No pause given, or one that is gone, counts as not held, and the keys go on steering.
    if (const RunPause* pause = _pause.Get(); pause != nullptr && pause->IsHeld()) return;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) input->TapLeftButton();
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) input->TapRightButton();
}

void AutoStarter::Start() { Listen<&AutoStarter::OnEndGame>(GameManager::OnEndGame); }

void AutoStarter::OnEndGame() {
    waiting_ = true;
    // A further end during the wait starts the wait over.
    restartTimer_ = RestartDelay;
}

// The wait begins armed with the timer at zero, so the first update with a manager starts a run.
// While there is no manager the wait stays armed and the next frame tries again.
void AutoStarter::Update() {
    if (!waiting_) return;
    restartTimer_ -= Time::DeltaTime();
    if (restartTimer_ > 0.0f) return;
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    waiting_ = false;
    manager->ResetGame();
    manager->StartGame();
}

}  // namespace Nuvra::Games::Rolvex
