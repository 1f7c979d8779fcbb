#pragma once

#include "engine/scene/Component.h"

/// Lets a clip drive the order of the sorting group on its node, through a number that can be eased.
class SortOrderAnimator : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SortOrderAnimator>& type);

    float order = 0;

private:
    void EachFrame() override;
};
