#pragma once
// A text that shows the player's best score, refreshed whenever it is shown
// and whenever the best score rises. The designers' text gives the label: what
// stands before its trailing number ("BEST 0" shows "BEST 1234").

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class Text;
}

namespace Nuvra::Games::Rolvex {

class BestScoreLabel : public Nuvra::Platform::Behaviour {
public:
    explicit BestScoreLabel(Nuvra::Platform::Text& text);

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _text;
    std::string _label;
};

}  // namespace Nuvra::Games::Rolvex
