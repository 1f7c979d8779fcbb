/*
 * Names the platforms for reflection and locates the installed files.
 */
#include "engine/base/Device.h"

#include <filesystem>

#include "engine/reflection/Reflect.h"

namespace Engine {

void Describe(EnumBuilder<PlatformKind>& type) {
    type.Names({"Desktop", "Android", "IOS"});
}

std::string InstalledFolder() {
    // An executable at /opt/game/bin/run gives /opt/game/share/ulvaro.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "share" / "ulvaro";
}

}  // namespace Engine
