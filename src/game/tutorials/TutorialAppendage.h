#pragma once

#include "engine/scene/Component.h"

class Board;

/// Something extra that goes with the tutorial on its node.
class TutorialAppendage : public Engine::Component {
public:
    virtual void OnTutorialBegun() {}
    virtual void OnTutorialEnded() {}

protected:
    Board& GetBoard() const;
};
