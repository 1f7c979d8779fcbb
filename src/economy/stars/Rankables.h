#pragma once

#include "foundation/core/ValueScaler.h"
#include "game/match/hud/AnnouncerHUDManager.h"
#include "match/board/Player.h"
#include "match/board/Rankable.h"
#include "match/board/VictoryRule.h"

/// Pays for the rules, such as captures and free turns, that fire on the local player's turn.
class RuleRankable : public Rankable, public Rule::RuleActivatedListener {
public:
    static void Describe(Engine::TypeBuilder<RuleRankable>& type);

    void OnGameModeStart(GameMode& gameMode) override;
    void OnRuleActivated(Rule& rule) override;
};

/// Pays for the powerups that the local player uses.
class PowerupRankable : public Rankable, public Player::ActionInitiatedListener {
public:
    static void Describe(Engine::TypeBuilder<PowerupRankable>& type);

    void OnGameModeStart(GameMode& gameMode) override;
    void OnActionInitiated(PlayerActionIndex playerActionIndex) override;
};

/// Pays for each encouragement as the announcer shows it.
class EncouragementRankableManager : public Rankable, public AnnouncerHUDManager::AnnounceListener {
public:
    static void Describe(Engine::TypeBuilder<EncouragementRankableManager>& type);

    void OnGameModeStart(GameMode& gameMode) override;
    void OnAnnounce(const AnnouncerHUDManager::Announcement& announcement) override;
};

/// Pays for the local player's victory, by the lead and by the score if that reached the target, and closes the count.
class VictoryRankable : public Rankable, public VictoryRule::VictorFoundListener {
public:
    static void Describe(Engine::TypeBuilder<VictoryRankable>& type);

    void OnGameModeStart(GameMode& gameMode) override;
    float OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) override;
    void SubmitRank(float rank, Engine::Ref<Engine::Rect> source) const;

private:
    Core::MathValueScaler scoreScaler;
    Core::MathValueScaler differenceScaler;

    int victoryBallAmount = 0;
    Engine::Ref<Player> opponent;
    Engine::Ref<VictoryRule> victoryRule;
};
