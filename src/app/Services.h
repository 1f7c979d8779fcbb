#pragma once

namespace Platform {
class DataFolder;
}

namespace App {

struct Options;

/// Plugs in what the layers ask for through interfaces: the preference file, the outside services, and the receivers
/// in higher layers. It runs before the first scene loads.
void ProvideServices(const Platform::DataFolder& dataFolder, const Options& options);

}  // namespace App
