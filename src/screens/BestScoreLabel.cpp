/*
 * Splits the label off the designers' text once, at construction, then writes it back with the
 * saved best score on each refresh.
 */
#include "screens/BestScoreLabel.h"

#include "gameplay/ScoreManager.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "screens/ScreenText.h"

namespace Nuvra::Games::Rolvex {

BestScoreLabel::BestScoreLabel(Nuvra::Platform::Text& text) : _text(&text) {
    const std::string& designed = text.Content();
    // Steps back over trailing digits: "BEST 0" leaves "BEST " with its space, and digits alone
    // leave an empty label.
    std::size_t end = designed.size();
    while (end > 0 && designed[end - 1] >= '0' && designed[end - 1] <= '9') --end;
    _label = designed.substr(0, end);
}

void BestScoreLabel::Awake() { Listen<&BestScoreLabel::Refresh>(ScoreManager::OnHighScoreChange); }

void BestScoreLabel::Refresh() {
    const SaveDataManager* save = SaveDataManager::Instance();
    // Without a save manager the score shown is 0.
    WriteNumber(_text.Get(), save != nullptr ? save->HighestScore() : 0, _label.c_str());
}

}  // namespace Nuvra::Games::Rolvex
