#include "engine/Importers.h"

#include "engine/audio/Sound.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"

namespace Engine {

void AddImporters(ContentLibrary& content) {
    content.AddImporter("art/",
                        [folder = content.Folder()](const std::string& name) { return Sprite::Import(folder, name); });
    content.AddImporter("sounds/",
                        [folder = content.Folder()](const std::string& name) { return Sound::Import(folder, name); });
    content.AddImporter("fonts/", &Font::Import);
}

}  // namespace Engine
