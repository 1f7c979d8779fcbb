#include "app/Services.h"

#include "engine/base/Shared.h"
#include "platform/DataFolder.h"

namespace App {

void ProvideServices([[maybe_unused]] const Platform::DataFolder& dataFolder) {}

}  // namespace App
