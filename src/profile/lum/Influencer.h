#pragma once

#include "engine/scene/Component.h"

namespace Lum {

/// Turns the height of its first child into a number, so that whatever can move a bone can drive a value.
class BoneSlider : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BoneSlider>& type);

    float GetValue() const;
    /// Puts the handle back on its track, from 0 to 1.
    void Constrain();
};

/// Maps a slider's 0 to 1 onto a range, and acts when the result changes.
class Influencer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Influencer>& type);

    void Change(float sliderValue);

protected:
    virtual void OnChange() = 0;
    float Value() const { return value; }

private:
    void EachFrame() override;

    Engine::Ref<BoneSlider> slider;
    float min = 0;
    float max = 0;
    float value = 0;
    float lValue = 0;
};

/// Lets a pose change a sorting order, as when a hand comes round from behind the body to the chin.
class SortingInfluencer : public Influencer {
public:
    static void Describe(Engine::TypeBuilder<SortingInfluencer>& type);

private:
    void OnChange() override;
};

}  // namespace Lum
