#pragma once

#include "economy/EconomyReport.h"
#include "game/match/hud/AnnouncerHUDManager.h"
#include "match/modes/Recyclable.h"
#include "match/rules/RuleSet.h"

/// A rule that rewards a piece of good play by the human with an announcement, currency and rank points.
class Encouragement : public Rule,
                      public RankableRule,
                      public AnnouncementDisplay::AnnouncementMaker,
                      public CurrencySourceAble {
public:
    static void Describe(Engine::TypeBuilder<Encouragement>& type);

    /// Pays at once; the rank points count when the announcement is shown.
    void Announce(std::string announcement, Mercantile::CurrencyAmount reward);

    float RankPoints() const override { return rankPoints; }
    Engine::Ref<Engine::Rect> RankPointsSource() const override;
    std::string SourceType() const override { return "Encouragement"; }
    std::string SourceId() const override;

    std::string comment;
    Mercantile::CurrencyAmount baseReward;
    Engine::Ref<AnnouncementDisplay> announcer;
    float rankPoints = 0;
    float baseRankPoints = 0;
    float rankPointsPerScore = 0;

protected:
    /// Announces a feat done `count` times: each pays `perCount`, and each above the threshold earns more points.
    void Award(std::string text, int count, int threshold, Mercantile::CurrencyAmount perCount);
    /// The comment, followed by the count if there is one.
    std::string CommentTimes(int count) const;
};

/// Watches one run of the human's turns at a time: a turn, and the free turns that follow it.
class CheckPlayerEncouragement : public Encouragement, public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<CheckPlayerEncouragement>& type);

    void TurnStarted(Player& player) override;
    void OnRecycle() override { checkingPlayer = nullptr; }

private:
    /// A further turn of the run begins.
    virtual void OnCheckingPlayerTurn(Player& /*player*/) {}
    virtual void OnCheckingPlayerTurnStart(Player& player) = 0;
    virtual void OnCheckingPlayerTurnEnd(Player& player) = 0;

    Engine::Ref<Player> checkingPlayer;
};

/// Holds the encouragements, and knows the announcer that they share.
class EncouragementSet : public RuleSet {
public:
    static void Describe(Engine::TypeBuilder<EncouragementSet>& type);

    std::vector<Engine::Ref<Encouragement>> encouragements;
    Engine::Ref<AnnouncerHUDManager> announcerHUDManager;

private:
    void WhenLoaded() override;
};

/// Relays the game to the encouragements, but for the opponent's moves.
class EncouragementRule : public RuleSetNotifyRule {
public:
    static void Describe(Engine::TypeBuilder<EncouragementRule>& type);

    void MoveMade(Move& move) override;
};
