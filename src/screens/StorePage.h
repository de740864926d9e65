#pragma once
// The game's page in the store, opened by the settings and rate-us screens.

#include <string>

namespace Nuvra::Games::Rolvex {

/// "market://details?id=" and the package name; on iOS the App Store form with the same identifier.
std::string StorePageAddress();
/// Opens the store page with the platform's opener; false (with the opener's one
/// log line) when it could not be opened.
bool OpenStorePage();

}  // namespace Nuvra::Games::Rolvex
