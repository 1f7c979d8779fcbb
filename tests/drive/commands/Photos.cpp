// The photos that the booth has saved.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "drive/Command.h"
#include "drive/Driver.h"
#include "engine/scene/Scene.h"
#include "profile/customization/Photoshooter.h"

namespace Drive {
namespace {

/// The booth develops on another thread, at the pace of the real clock rather than the game's.
void AwaitDeveloping(Driver& driver) {
    // The steady clock does not jump when the system's time is changed, so the limit stays 30 real
    // seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Searches the scene anew at each call, so no booth is held on to while frames run. Inactive
    // booths count too, as one that has been hidden may still be taking its picture.
    const auto busy = [] {
        const auto booths = Engine::FindAllInScene<Photoshooter>(Engine::Include::Inactive);
        return std::ranges::any_of(booths, [](const auto& booth) { return booth->IsTakingPicture(); });
    };
    while (busy()) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("The photo is still being developed after 30 seconds");
        }
        // The game goes on running while it waits, and the short sleep leaves the processor to the
        // thread that develops.
        driver.RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

const CommandSet kPhotosCommands{
    {"photos [COUNT]", "Waits for the photo being taken, then prints the saved photos' names, or expects so many",
     [](const Invocation& call) {
         AwaitDeveloping(call.driver);
         std::vector<std::string> names;
         const std::filesystem::path folder = call.driver.GetOptions().picturesFolder;
         // The iterator would throw on a folder that does not exist. Here a missing folder simply
         // means no photos.
         if (std::filesystem::exists(folder)) {
             for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                 if (entry.path().extension() == ".png") {
                     names.push_back(entry.path().filename().string());
                 }
             }
         }
         // A directory is listed in no particular order, and the output must not depend on it.
         std::ranges::sort(names);
         if (call.arguments.empty()) {
             for (const std::string& name : names) {
                 call.output << name << '\n';
             }
         } else if (std::cmp_not_equal(names.size(), call.arguments[0].Integer())) {
             // The comparison above takes signed and unsigned numbers by their value, so a COUNT
             // of -1 differs from every size instead of turning into a huge one.
             throw std::runtime_error(std::to_string(names.size()) + " photos are saved");
         }
     }},
};

}  // namespace
}  // namespace Drive
