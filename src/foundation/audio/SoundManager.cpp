/*
 * Loops and plays the first track when the component starts, and does nothing when the list is
 * empty.
 */
#include "foundation/audio/SoundManager.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(SoundManager);

void SoundManager::Describe(Engine::TypeBuilder<SoundManager>& type) {
    type.Base<ManagerBase>().Field("backgroundMusic", &SoundManager::backgroundMusic);
}

void SoundManager::WhenStarted() {
    if (!backgroundMusic.empty()) {
        backgroundMusic.front().loop = true;
        backgroundMusic.front().Play();
    }
}
