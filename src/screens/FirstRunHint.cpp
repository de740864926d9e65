#include "screens/FirstRunHint.h"

#include <cmath>

#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/CanvasGroup.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Preferences;
using Nuvra::Platform::Time;

namespace {
constexpr std::string_view LearnedValue = "1";
// A slow breath between these alphas draws the eye without flashing.
constexpr float PulseSeconds = 1.4f;
constexpr float PulseLow = 0.7f;
constexpr float TwoPi = 6.2831853f;
}  // namespace

// Read when the screen is built, not at its first showing: a run's start reads no store.
FirstRunHint::FirstRunHint(Nuvra::Platform::GameObject& left, Nuvra::Platform::GameObject& right)
    : _left(&left), _right(&right) {
    const bool learned = Preferences::GetString(LearnedKey) == LearnedValue;
    _leftLearned = learned;
    _rightLearned = learned;
    _remembered = learned;
}

void FirstRunHint::Awake() {
    _group = GetComponent<Nuvra::Platform::CanvasGroup>();
    Listen<&FirstRunHint::OnInputLeft>(InputManager::OnInputLeft);
    Listen<&FirstRunHint::OnInputRight>(InputManager::OnInputRight);
    Listen<&FirstRunHint::OnEndGame>(GameManager::OnEndGame);
}

void FirstRunHint::OnEnable() {
    _pulse = 0.0f;
    ShowHalves();
}

void FirstRunHint::ShowHalves() {
    if (Nuvra::Platform::GameObject* left = _left.Get()) left->SetActive(!_leftLearned);
    if (Nuvra::Platform::GameObject* right = _right.Get()) right->SetActive(!_rightLearned);
}

void FirstRunHint::Update() {
    Nuvra::Platform::CanvasGroup* group = _group.Get();
    if (group == nullptr || Learned()) return;
    _pulse = std::fmod(_pulse + Time::DeltaTime() / PulseSeconds, 1.0f);
    const float breath = 0.5f - 0.5f * std::cos(TwoPi * _pulse);
    group->SetAlpha(1.0f - (1.0f - PulseLow) * breath);
}

// The taps of a run on this screen: heard while it is shown.
void FirstRunHint::OnInputLeft() {
    if (_leftLearned || !GetGameObject().ActiveInHierarchy()) return;
    _leftLearned = true;
    ShowHalves();
}

void FirstRunHint::OnInputRight() {
    if (_rightLearned || !GetGameObject().ActiveInHierarchy()) return;
    _rightLearned = true;
    ShowHalves();
}

void FirstRunHint::Remember(bool now) {
    if (!Learned() || _remembered) return;
    _remembered = true;
    Preferences::SetString(LearnedKey, LearnedValue);
    // At a run's end the record's own save, later in the frame, writes it too.
    if (now) Preferences::Save();
}

void FirstRunHint::OnApplicationPause(bool paused) {
    if (paused) Remember(true);
}

void FirstRunHint::OnApplicationFocus(bool focused) {
    if (!focused) Remember(true);
}

void FirstRunHint::OnApplicationQuit() { Remember(true); }

}  // namespace Nuvra::Games::Rolvex
