/*
 * Registers an importer for each media folder, keyed by the prefix of the content name. The setup
 * object below hands the function over during static initialisation, ready for the library that a
 * `Runtime` creates.
 */
#include "engine/Runtime.h"
#include "engine/audio/Sound.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"

namespace Engine {
namespace {

/// Pictures, fonts and sounds.
void AddMediaImporters(ContentLibrary& content) {
    // The lambda holds its own copy of the folder.
    content.AddImporter("art/",
                        [folder = content.Folder()](const std::string& name) { return Sprite::Import(folder, name); });
    content.AddImporter("sounds/",
                        [folder = content.Folder()](const std::string& name) { return Sound::Import(folder, name); });
    content.AddImporter("fonts/", &Font::Import);
}

const ImporterSetup mediaImporters(&AddMediaImporters);

}  // namespace
}  // namespace Engine
