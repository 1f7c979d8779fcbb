/*
 * Finds the scene's manager, then the set that should play a noise, and passes the noise on. A set
 * is chosen by reference first, then by name, then by the clip it holds. The sets are gathered
 * afresh for each search, so no list has to be kept in step with the nodes.
 */
#include "foundation/audio/NoiseManager.h"

#include "engine/audio/Sound.h"
#include "engine/base/Letters.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "foundation/audio/NoiseSet.h"
#include "foundation/core/Collections.h"

namespace Brumo {
namespace {

// Found on demand and kept. Once it is empty, the next call searches the scene again.
Engine::Ref<NoiseManager> instance;

template <class Test>
Engine::Ref<NoiseSet> FirstSet(Test test) {
    const auto sets = NoiseManager::GetNoiseSets();
    const auto set = std::ranges::find_if(sets, test);
    return set != sets.end() ? *set : nullptr;
}

}  // namespace

ULVARO_REGISTER(NoiseManager);

void NoiseManager::Describe(Engine::TypeBuilder<NoiseManager>& /*type*/) {}

Engine::Ref<NoiseManager> NoiseManager::Instance() {
    if (!instance) {
        instance = Engine::FindInScene<NoiseManager>();
    }
    return instance;
}

void NoiseManager::CheckInstanceValidity() {
    if (!HasInstance()) {
        throw std::logic_error("Cannot find a NoiseManager in active scene.");
    }
}

std::vector<Engine::Ref<NoiseSet>> NoiseManager::GetNoiseSets() {
    CheckInstanceValidity();
    return Instance()->GetNode().FindAllBelow<NoiseSet>();
}

Engine::Ref<NoiseSet> NoiseManager::GetNoiseSet(const Noise& noise) {
    // A set that isn't below the manager is passed over, and the name or the clip decides instead.
    if (noise.noiseSet && Core::Contains(GetNoiseSets(), noise.noiseSet)) {
        return noise.noiseSet;
    }
    // A name that matches no set ends the search: the clip isn't tried after it.
    if (!noise.noiseSetName.empty()) {
        return GetNoiseSet(noise.noiseSetName);
    }
    return FirstSet([&](const auto& set) { return Core::Contains(set->GetAudioClips(), noise.audioClip); });
}

Engine::Ref<NoiseSet> NoiseManager::GetNoiseSet(std::string_view noiseSetName) {
    const std::string wanted = Engine::ToLower(noiseSetName);
    return FirstSet([&](const auto& set) { return Engine::ToLower(set->Name()) == wanted; });
}

void NoiseManager::MakeNoise(const Noise& noise) {
    if (const auto set = GetNoiseSet(noise)) {
        set->Play(noise);
    } else {
        Engine::Log::Warning("No sound set plays " + (noise.audioClip ? noise.audioClip->Name() : noise.audioClipName));
    }
}

}  // namespace Brumo
