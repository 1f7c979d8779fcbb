#pragma once

#include "engine/scene/Component.h"

struct GameResults;

/// The line of a result page that gives the final score: the local player's store, then the best of the others'.
class FinalScoreDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FinalScoreDisplay>& type);

    void Show(const GameResults& results) const;
};
