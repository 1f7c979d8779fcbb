#pragma once

#include <string>

#include "engine/reflection/Value.h"

namespace Engine {

/// A content file that holds the asset, or a record, as the content library reads it back: its saved fields by name,
/// assets by their content names, and records nested. An asset gets its `type`. A reference to anything that is not
/// an asset of the content is written as none.
std::string WriteContent(Value value);

}  // namespace Engine
