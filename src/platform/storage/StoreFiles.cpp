/*
 * Picks a free name for a damaged store and moves the file there together with its SQLite
 * companions, which are matched to a database by name alone.
 */
#include "platform/storage/StoreFiles.h"

#include <string>
#include <system_error>

namespace Nuvra::Platform {
namespace {

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// `file` + ".damaged", then ".damaged.2", ".damaged.3", ...: the first name not taken.
std::filesystem::path DamagedName(const std::filesystem::path& file) {
    const std::string first = file.string() + ".damaged";
    std::filesystem::path name = first;
    // A leftover journal or log also makes a name taken, since SQLite would pair it with the file
    // moved there: with x.damaged and x.damaged.2-wal present, x gets x.damaged.3.
    for (int n = 2; Exists(name) || Exists(name.string() + "-journal") || Exists(name.string() + "-wal"); ++n) {
        name = first + "." + std::to_string(n);
    }
    return name;
}

}  // namespace

bool IsThereButNotARegularFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // A missing path gives false, and a link is judged by its target.
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = DamagedName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    // Leaving here keeps the companions beside the file they belong to.
    if (ec) return {};
    for (const char* companion : {"-journal", "-wal"}) {
        const std::filesystem::path from = file.string() + companion;
        if (Exists(from)) std::filesystem::rename(from, aside.string() + companion, ec);
    }
    std::filesystem::remove(file.string() + "-shm", ec);
    return aside;
}

}  // namespace Nuvra::Platform
