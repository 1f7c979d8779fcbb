#include "engine/Importers.h"

#include "engine/content/ContentLibrary.h"

namespace Engine {

void AddImporters([[maybe_unused]] ContentLibrary& content) {}

}  // namespace Engine
