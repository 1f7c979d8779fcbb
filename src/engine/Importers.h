#pragma once

namespace Engine {

class ContentLibrary;

/// Teaches a library to read the content that is not YAML: pictures, fonts and sounds.
void AddImporters(ContentLibrary& content);

}  // namespace Engine
