#pragma once

#include <map>

#include "economy/prizes/Prize.h"
#include "match/board/GameModeManager.h"
#include "match/powerups/Affect.h"

/// Works out what each game of its kind pays, writes that into the results, and pays it if the local player won.
class PrizeManager : public Engine::Component,
                     public GameModeManager::GameModeListener,
                     public GameModeManager::GameResultPreparationListener {
public:
    struct PrizesClaimedListener {
        virtual ~PrizesClaimedListener() = default;
        virtual void OnPrizesClaimed(const Prize::List& claimedPrizes) = 0;
    };

    void AddPrizesClaimedListener(Engine::Ref<PrizesClaimedListener> listener) { claimedListeners.Add(listener); }
    void RemovePrizesClaimedListener(Engine::Ref<PrizesClaimedListener> listener) { claimedListeners.Remove(listener); }

    /// What was worked out for a game of this run, won or not; nothing for any other.
    Prize::List GetClaimedPrizes(const std::string& gameId) const;

    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    GameResults OnGameResultPreparation(GameResults gameResults) override;

    /// Changes the coins that a game pays.
    Affect<float>::Set coinAffectSet;

protected:
    void WhenStarted() override;

    /// The games that it serves.
    virtual GameTag Tags() const = 0;
    virtual Prize::List GetPrizes(const GameResults& gameResults) = 0;
    virtual Prize::List OnGetClaimedPrizes(Prize::List prizes) const { return prizes; }
    /// Grants the prizes and tells the listeners.
    void ClaimPrizes(const Prize::List& prizes);
    /// What was worked out for the game, or null when it is not the last game of this run.
    const Prize::List* StoredPrizes(const std::string& gameId) const;

private:
    Engine::Listeners<PrizesClaimedListener> claimedListeners;
    /// By game id, for the last game only: its game-over screen is the last to ask.
    std::map<std::string, Prize::List> gamePrizes;
};
