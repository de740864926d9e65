// playerInfo.dat as BinarySerialization reads it (from a file in this process's
// scratch folder: the store reads no other place). A damaged file is reported
// with std::runtime_error and nothing else; a record it reads is saved and must
// read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "FuzzSupport.h"
#include "foundation/BinarySerialization.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "progress/SaveData.h"

namespace {
using Nuvra::Fuzz::Check;
using Nuvra::Utils::BinarySerialization;
using Nuvra::Games::Rolvex::SaveData;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Nuvra::Platform::Application::SetPersistentDataPath(Nuvra::Fuzz::ScratchFolder());
        Nuvra::Platform::Log::SetEcho(false);
        return true;
    }();
    static_cast<void>(ready);
    std::FILE* out = std::fopen(BinarySerialization::FilePath().c_str(), "wb");
    Check(out != nullptr, "the scratch file can be written");
    Check(std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0, "the scratch file is written");
    SaveData record;
    try {
        record = BinarySerialization::LoadBinary<SaveData>();
    } catch (const std::runtime_error& error) {
        Nuvra::Fuzz::CheckErrorLine(error.what());
        return 0;
    }
    Check(BinarySerialization::SaveBinary(record), "a record read can be written again");
    Check(BinarySerialization::LoadBinary<SaveData>() == record, "a record written reads back the same");
    return 0;
}
