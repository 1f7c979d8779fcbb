#include "engine/base/Device.h"

#include <filesystem>

namespace Engine {

std::string InstalledFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "share" / "ulvaro";
}

}  // namespace Engine
