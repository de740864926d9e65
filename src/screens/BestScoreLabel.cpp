#include "screens/BestScoreLabel.h"

#include <cstdio>

#include "gameplay/ScoreManager.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

BestScoreLabel::BestScoreLabel(Nuvra::Platform::Text& text) : _text(&text) {
    const std::string& designed = text.Content();
    std::size_t end = designed.size();
    while (end > 0 && designed[end - 1] >= '0' && designed[end - 1] <= '9') --end;
    _label = designed.substr(0, end);
}

void BestScoreLabel::Awake() { Listen<&BestScoreLabel::Refresh>(ScoreManager::OnHighScoreChange); }

void BestScoreLabel::Refresh() {
    Nuvra::Platform::Text* text = _text.Get();
    if (text == nullptr) return;
    const SaveDataManager* save = SaveDataManager::Instance();
    char number[16];
    std::snprintf(number, sizeof number, "%d", save != nullptr ? save->HighestScore() : 0);
    _shown.assign(_label).append(number);
    if (_shown != text->Content()) text->SetContent(_shown);
}

}  // namespace Nuvra::Games::Rolvex
