/*
 * Finds a sound's file by name and measures it only when its length is first asked for.
 */
#include "engine/audio/Sound.h"

#include <filesystem>

#include "engine/audio/SoundReader.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"

namespace Engine {

ULVARO_REGISTER(Sound);

void Sound::Describe(TypeBuilder<Sound>& /*type*/) {}

std::unique_ptr<Sound> Sound::Import(const std::string& assetFolder, const std::string& name) {
    auto sound = std::make_unique<Sound>();
    sound->path = assetFolder + "/" + name + ".ogg";
    if (!std::filesystem::is_regular_file(sound->path)) {
        throw std::invalid_argument("There is no sound '" + name + "'");
    }
    return sound;
}

float Sound::Length() const {
    if (!length) {
        // Stored before the file is opened, so that a failed read leaves zero behind and later
        // calls do not try again.
        length = 0;
        Guarded([this] { length = SoundReader(path).Length(); });
    }
    return *length;
}

}  // namespace Engine
