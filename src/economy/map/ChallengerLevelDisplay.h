#pragma once

#include "engine/scene/Component.h"

/// Shows a level as a numeral on the child of that number, counted from 1, and hides the other children.
class ChallengerLevelDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ChallengerLevelDisplay>& type);

    /// A level without a child shows nothing.
    void SetLevel(int level);

private:
    int maxLevel = 0;
};
