#pragma once
// The tools on the game's main scene: the recorder hearing the screens, the bot
// steering with the pilot's taps, and a main scene loaded with its recorder for
// tests and benchmarks. main wires these through the scene's OnBuilt.

#include "scenes/GameScenes.h"
#include "tools/AutoPlayer.h"

namespace Nuvra::Games::Rolvex {

class GameCanvas;
class MenuPilot;
class RunRecorder;

/// A built main scene with the recorder a tool watches it through.
struct RecordedParts : MainSceneParts {
    RunRecorder* Recorder = nullptr;
};

/// The screens' names as the summary reports their openings, with each one's OnOpen.
void HearScreens(GameCanvas& canvas, RunRecorder& recorder);

/// The bot on a built main scene. With a pilot it plays the runs the screens start
/// and steers with the pilot's taps on the in-game screen; without one it starts its own.
AutoPlayer* AddBot(const MainSceneParts& parts, BotSettings settings, MenuPilot* pilot);

/// Registers and loads the main scene in the running engine, as playing, and
/// adds a run recorder. Empty parts (the reason logged) when the scene has no
/// drum or hero.
RecordedParts LoadMainScene(const GameDefinitions& definitions, const SceneDefs& scene, SceneOptions options = {});

}  // namespace Nuvra::Games::Rolvex
