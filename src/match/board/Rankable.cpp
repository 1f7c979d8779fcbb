/*
 * Subscribes a rankable to `Duel` games and scales its points by its own `multiplier` before
 * reporting them: 10 points at 1.5 go out as 15.
 */
#include "match/board/Rankable.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Duel.h"

void Rankable::Describe(Engine::TypeBuilder<Rankable>& type) {
    type.Field("multiplier", &Rankable::multiplier);
}

void Rankable::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this);
}

void Rankable::AddRank(float rankAmount, Engine::Ref<Engine::Rect> source) const {
    listeners.Trigger(&RankableActivatedListener::OnRankableActivated, multiplier * rankAmount, source);
}
