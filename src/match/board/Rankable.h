#pragma once

#include "engine/scene/Rect.h"
#include "match/board/GameModeManager.h"

/// Notices one kind of good play by the local player, and reports the rank points that it earns to the
/// `PointRankBoardManager` above it.
class Rankable : public Engine::Component, public GameModeManager::GameModeListener {
public:
    struct RankableActivatedListener {
        virtual ~RankableActivatedListener() = default;
        /// `source` is where the points fly from, and may be empty.
        virtual void OnRankableActivated(float rankPoints, Engine::Ref<Engine::Rect> source) = 0;
        /// The game is decided, and no more points are to come.
        virtual void OnRankFinalized() = 0;
    };

    static void Describe(Engine::TypeBuilder<Rankable>& type);

    void AddRankableActivatedListener(Engine::Ref<RankableActivatedListener> listener) { listeners.Add(listener); }
    void RemoveRankableActivatedListener(Engine::Ref<RankableActivatedListener> listener) {
        listeners.Remove(listener);
    }

    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}

protected:
    void AddRank(float rankAmount, Engine::Ref<Engine::Rect> source) const;
    void TriggerRankFinalizedListeners() const { listeners.Trigger(&RankableActivatedListener::OnRankFinalized); }

private:
    void WhenStarted() override;

    Engine::Listeners<RankableActivatedListener> listeners;
    float multiplier = 1;
};
