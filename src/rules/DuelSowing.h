#pragma once

#include "rules/MindSow.h"

/// The sowing of a duel with its free turn and its capture, as the game's record of a duel against a bot and the
/// server's replay of that record both model it.
class DuelSowing final : public MindSow {
public:
    DuelSowing() {
        AddRule(&freeTurn);
        AddRule(&capture);
    }
    DuelSowing(const DuelSowing&) = delete;
    DuelSowing& operator=(const DuelSowing&) = delete;

private:
    MindFreeTurnRule freeTurn;
    MindCaptureRule capture;
};
