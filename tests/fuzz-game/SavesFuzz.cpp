// Random saves, as the game reads them at start: the first byte picks the profile's record in a sound file (even) or
// the whole file (odd), which the rest replaces. Every start must load to a game that runs, logging no exception.
#include <cstdint>
#include <fstream>
#include <string>

#include "drive/Driver.h"
#include "engine/storage/Preferences.h"

namespace {

/// Their ids in data/persistent_items.
constexpr const char* kProfile = "2";

/// Made once and never destroyed: the game's own objects outlive the run, to the end of the process.
Drive::Driver* game = nullptr;

std::string SaveFile() {
    return game->GetOptions().dataFolder + "/save.db";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    game = new Drive::Driver();
    game->RunSeconds(1);
    game->Stop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        Engine::Preferences store(SaveFile());
        store.Set(kProfile, rest);
        store.Delete(std::string(kProfile) + ".unreadable");
    } else {
        std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << rest;
    }
    // Throws, and so stops the run, on any exception that the game logs.
    game->Restart();
    game->RunSeconds(0.5F);
    game->Stop();
    return 0;
}
