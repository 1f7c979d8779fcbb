#pragma once

#include <memory>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"

class DuelInfo;
class RoomInfoSelector;

/// Searches an opponent of a similar duel rank, in three ever wider windows around the player's rank, and tells
/// whether a search is running.
class MatchmakingManager : public Engine::Component {
public:
    struct FindingMatchUpdatedListener {
        virtual ~FindingMatchUpdatedListener() = default;
        virtual void OnFindingMatchUpdated(bool isFindingMatch) = 0;
    };

    static void Describe(Engine::TypeBuilder<MatchmakingManager>& type);

    /// The three windows of the search, tried in turn: the first with the highest rank first, the others the lowest.
    static std::shared_ptr<RoomInfoSelector> RankSelector(const DuelInfo& duelInfo, int firstRange, int secondRange,
                                                          int thirdRange);

    /// A new remote duel for the session, and a search for it.
    void FindMatchClient();
    void FindMatch() { FindMatchClient(); }
    /// Starts nothing without a ticket, and says so.
    bool ReserveTicketAndFindMatch();
    /// Gives the search up and leaves its room.
    void CancelFind();
    void SetIsFindingMatch(bool value);
    bool IsFindingMatch() const { return isFindingMatch; }
    float LastMatchmakingWaitTime() const { return lastMatchmakingWaitTime; }

    void AddFindingMatchUpdatedListener(Engine::Ref<FindingMatchUpdatedListener> listener) {
        FindingMatchUpdatedListeners.Add(listener);
    }
    void RemoveFindingMatchUpdatedListener(Engine::Ref<FindingMatchUpdatedListener> listener) {
        FindingMatchUpdatedListeners.Remove(listener);
    }

    Engine::Listeners<FindingMatchUpdatedListener> FindingMatchUpdatedListeners;
    float matchmakingTimeout = 30;
    int firstAttemptRankRange = 50;
    int secondAttemptRankRange = 150;
    int thirdAttemptRankRange = 500;

private:
    bool isFindingMatch = false;
    float lastMatchmakingWaitTime = 0;
    float matchmakingStartTime = 0;
};
