#pragma once

#include "match/board/Aggregate.h"

/// Keeps a shadow under each stone of the holder beside it, so that all shadows lie below all stones.
class SlotShadowSet : public Engine::Component, public Aggregate::ChildrenChangeListener {
public:
    static void Describe(Engine::TypeBuilder<SlotShadowSet>& type);

private:
    struct Shadowed {
        Engine::Ref<Ball> ball;
        Engine::Ref<Engine::Image> shadow;
    };

    void WhenCreated() override;
    /// The holder says nothing of what it loses while the table is hidden.
    void WhenEnabled() override { OnChildrenChange(); }
    void EachFrame() override;
    void OnChildrenChange() override;
    Engine::Ref<Engine::Image> MakeShadow(const Ball& ball) const;

    /// How far below its stone a shadow lies, in UI units.
    float offset = 0;
    /// The stones now in the holder. A shadow is made on the stone's first frame here.
    std::vector<Shadowed> shadowed;
    Engine::Ref<Aggregate> aggregate;
};
