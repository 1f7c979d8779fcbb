#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Brumo {

struct Noise;
class NoiseSet;

/// The registry of sound sets: those on active nodes at or below its own. It hands each noise to its set.
class NoiseManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NoiseManager>& type);

    static Engine::Ref<NoiseManager> Instance();
    static bool HasInstance() { return static_cast<bool>(Instance()); }
    /// Throws when the scene has no manager, as does everything below.
    static void CheckInstanceValidity();

    static std::vector<Engine::Ref<NoiseSet>> GetNoiseSets();
    static Engine::Ref<NoiseSet> GetNoiseSet(const Noise& noise);
    /// By the name of its node, in any letter case.
    static Engine::Ref<NoiseSet> GetNoiseSet(std::string_view noiseSetName);

    /// A noise that belongs to no set only logs a warning.
    static void MakeNoise(const Noise& noise);
};

}  // namespace Brumo
