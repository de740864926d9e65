#pragma once
// What the SQLite stores (preferences, the local game service) share about their files:
// which paths may be opened at all, and how a damaged one is set aside.

#include <filesystem>

namespace Nuvra::Platform {

/// True when `file` is there and is not a regular file (a folder, a FIFO, a device): SQLite's
/// open blocks on a FIFO, so such a path is never handed to it.
bool IsThereButNotARegularFile(const std::filesystem::path& file);

/// Renames a damaged `file` to `file`.damaged (then .damaged.2, .3, ..., never over an earlier
/// one) with its rollback journal or write-ahead log, so SQLite never replays them into a fresh
/// file, and removes its shared-memory index. The new name, or empty when it could not be moved.
std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file);

}  // namespace Nuvra::Platform
