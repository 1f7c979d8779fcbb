/*
 * Declares a tutorial appendage that holds the settings of an encouragement and a reference to the
 * one it has added to the board.
 */
#pragma once

#include "game/tutorials/TutorialAppendage.h"
#include "goods/wallet/CurrencyAmount.h"
#include "match/board/GameModeManager.h"

class AnnouncementDisplay;
class ExtraTurnEncouragement;

/// Praises and pays the player's free turns, for the game of its tutorial only.
class AddExtraTurnEncouragementAppendage : public TutorialAppendage, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<AddExtraTurnEncouragementAppendage>& type);

    void OnTutorialBegun() override;

private:
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;

    // This text, the announcer and the reward are authored here and copied to the encouragement at
    // the tutorial's beginning.
    std::string comment;
    Engine::Ref<AnnouncementDisplay> announcer;
    Mercantile::CurrencyAmount reward;
    // Empty until the tutorial begins; the object it refers to is destroyed at the game's end.
    Engine::Ref<ExtraTurnEncouragement> extraTurnEncouragement;
};
