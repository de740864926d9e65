#pragma once
// The platform's own screens as the game makes them appear, shown alone for
// the layout tools (--ui-test=NAME): the exit question through the installed
// dialog, and the game service's leaderboard and achievements filled with a
// few rows as a player who has played a while would see them. Nothing is
// stored: the lists are drawn from made-up rows, not from the service's store.

#include <string_view>
#include <vector>

#include "platform/services/GameServiceCatalogue.h"

namespace Nuvra::Games::Rolvex {

/// "ExitDialog", "Leaderboard", "Leaderboards" and "Achievements".
const std::vector<std::string_view>& ServiceScreenNames();

/// Builds the named screen over a plain scene (the scene being built); false when
/// `name` is not one of ServiceScreenNames().
bool BuildServiceScreenPreview(std::string_view name, const Nuvra::Platform::Services::GameServiceCatalogue& catalogue);

}  // namespace Nuvra::Games::Rolvex
