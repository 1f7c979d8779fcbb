/*
 * Runs the search for an online opponent and keeps track of whether one is under way.
 * `FindMatchClient` gives the session a fresh `RemoteDuel`, describes the player's rank as a
 * `DuelInfo`, and hands both to `Plexor` with a chain of rank windows. Starting and cancelling
 * both end in `SetIsFindingMatch`, which times the wait and tells the listeners.
 */
#include "online/multiplayer/MatchmakingManager.h"

#include <algorithm>

#include "economy/tickets/TicketManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerAnalytics.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/RemoteDuel.h"
#include "online/plexo/Plexor.h"
#include "online/plexo/RoomInfoSelector.h"

ULVARO_REGISTER(MatchmakingManager);

void MatchmakingManager::Describe(Engine::TypeBuilder<MatchmakingManager>& type) {
    type.Field("matchmakingTimeout", &MatchmakingManager::matchmakingTimeout, Engine::AboveZero{})
        .Field("firstAttemptRankRange", &MatchmakingManager::firstAttemptRankRange, Engine::AtLeast{0})
        .Field("secondAttemptRankRange", &MatchmakingManager::secondAttemptRankRange, Engine::AtLeast{0})
        .Field("thirdAttemptRankRange", &MatchmakingManager::thirdAttemptRankRange, Engine::AtLeast{0})
        .Property("isFindingMatch", &MatchmakingManager::IsFindingMatch, nullptr, Engine::Transient{})
        .Method("FindMatch", &MatchmakingManager::FindMatch)
        .Method("CancelFind", &MatchmakingManager::CancelFind);
}

std::shared_ptr<RoomInfoSelector> MatchmakingManager::RankSelector(const DuelInfo& duelInfo, int firstRange,
                                                                   int secondRange, int thirdRange) {
    const auto window = [&](int halfWidth) {
        const auto rank = static_cast<double>(duelInfo.rank);
        // The lower bound stops at 0. For rank 100 and the ranges 50, 150 and 500 the windows are
        // 50 to 150, 0 to 250 and 0 to 600.
        return std::pair{static_cast<float>(std::max(rank - halfWidth, 0.0)), static_cast<float>(rank + halfWidth)};
    };
    const auto [min1, max1] = window(firstRange);
    const auto [min2, max2] = window(secondRange);
    const auto [min3, max3] = window(thirdRange);
    // The chain is built from its end, since each selector needs the next one to exist before
    // `ThenTry` can link it. The first selector is returned and leads to the other two.
    auto third = RoomInfoSelector::NumericInfo("rank");
    third->Between(min3, max3).Lowest();
    auto second = RoomInfoSelector::NumericInfo("rank");
    second->Between(min2, max2).Lowest();
    second->ThenTry(0, third);
    auto first = RoomInfoSelector::NumericInfo("rank");
    first->Between(min1, max1).Highest();
    first->ThenTry(0, second);
    return first;
}

// The session must exist, as it is used unchecked.
void MatchmakingManager::FindMatchClient() {
    const auto session = MultiplayerManager::Instance();
    auto remoteDuel = std::make_shared<RemoteDuel>();
    // The session shares ownership, so the duel outlives this call although `FindGame` gets only a
    // reference. The control is connected before the search starts, so it is in place for whatever
    // the search brings.
    session->remoteDuel = remoteDuel;
    if (session->remoteDuelControl)
        session->remoteDuelControl->ConnectToRemoteDuel(*remoteDuel);
    const auto self = DuelPlayer::Self();
    // Without an identity the search runs with rank 0, so the windows start at 0.
    DuelInfo duelInfo = self ? DuelInfo::BuildFrom(*self) : DuelInfo();
    const auto selector = RankSelector(duelInfo, firstAttemptRankRange, secondAttemptRankRange, thirdAttemptRankRange);
    // The room knows each player by the record registered last, so the rank and the ids it shows are today's.
    if (auto* identity = dynamic_cast<MultiplayerIdentity*>(session->GetIdentity())) {
        MatchDuelPlayer match = identity->GetMatchIdentity();
        Plexor::Register(match);
    }
    Plexor::FindGame(*selector, duelInfo, 2, matchmakingTimeout, *remoteDuel);
    if (auto* identity = dynamic_cast<MultiplayerIdentity*>(session->GetIdentity()))
        identity->UpdateIdentity();
    SetIsFindingMatch(true);
    MultiplayerAnalytics::RegisterMatchLoadingStarted();
}

bool MatchmakingManager::ReserveTicketAndFindMatch() {
    const auto session = MultiplayerManager::Instance();
    // A session without a ticket manager skips the check and goes straight to the search. The
    // result tells whether a search was started.
    if (session->ticketManager && !session->ticketManager->ConfirmHasTickets())
        return false;
    FindMatchClient();
    return true;
}

// Stops the search before leaving the room, and reports the end last. The session may be missing
// here, and its duel object stays in place.
void MatchmakingManager::CancelFind() {
    Plexor::AbortFind();
    if (const auto session = MultiplayerManager::Instance(); session && session->remoteDuel)
        session->remoteDuel->Leave();
    SetIsFindingMatch(false);
}

void MatchmakingManager::SetIsFindingMatch(bool value) {
    const bool was = isFindingMatch;
    isFindingMatch = value;
    const auto now = static_cast<float>(Engine::Time::Now());
    if (value) {
        // Setting true again during a search restarts the clock without telling the listeners.
        matchmakingStartTime = now;
    } else {
        // A search begun at 10 seconds and ended at 17.5 leaves a wait of 7.5.
        lastMatchmakingWaitTime = now - matchmakingStartTime;
    }
    // The flag and the times are already updated at this point, so a listener that asks back sees
    // the new state. Setting the same value again triggers nothing.
    if (was != value)
        FindingMatchUpdatedListeners.Trigger(&FindingMatchUpdatedListener::OnFindingMatchUpdated, value);
}
