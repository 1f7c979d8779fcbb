/*
 * Fills analytics events for the stages of an online duel and logs them through `AnalyticsV2`:
 * search begun, match started, match completed, rematch asked for and rematch accepted. The match
 * events take the opponent from the session's current duel, while the rematch events get theirs
 * from the caller. Events of a started or completed match still go out when no opponent is known,
 * with the opponent fields left as they were constructed.
 */
#include "online/multiplayer/MultiplayerAnalytics.h"

#include <algorithm>

#include "game/campaign/ChallengeManager.h"
#include "match/modes/GameResults.h"
#include "online/analytics/AnalyticsV2.h"
#include "online/analytics/AnalyticsV2Events.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerBotManager.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/RemoteDuel.h"
#include "profile/player/PlayerProfile.h"

using Events = AnalyticsV2Events;

namespace {

const char* OpponentKind(const DuelPlayer& opponent) {
    return MultiplayerBotManager::IsBot(opponent) ? "Bot" : "Human";
}

/// The opponent of the session's current duel, if any.
std::shared_ptr<MatchDuelPlayer> CurrentOpponent() {
    const auto session = MultiplayerManager::Instance();
    return session && session->remoteDuel ? session->remoteDuel->Opponent : nullptr;
}

// Both rematch events share one record type, so the name comes from the caller instead of from the
// type as in `SendDuelEvent`.
void SendRematch(std::string_view name, const DuelPlayer& opponent) {
    Events::RematchEvent event;
    event.opponent_player_id = opponent.Id;
    event.opponent = OpponentKind(opponent);
    event.opponent_rank = opponent.Rank();
    AnalyticsV2::LogEvent(name, event);
}

/// Sends an event of the second catalogue under its own name.
template <class Event>
void SendDuelEvent(const Event& event) {
    // The name is a static member of the event type, so a type without `eventName` fails to
    // compile here.
    AnalyticsV2::LogEvent(Event::eventName, event);
}

}  // namespace

// `MatchmakingManager` calls this as the search begins, before an opponent is known, so the event
// carries just the ticket price.
void MultiplayerAnalytics::RegisterMatchLoadingStarted() {
    Events::MatchLoadingStartedEvent event;
    event.challenge_pins_spent = AnalyticsV2::DuelTicketPrice().IntValue();
    SendDuelEvent(event);
}

void MultiplayerAnalytics::RegisterMatchStarted(const Duel& /*duel*/, float waitTime) {
    const auto session = MultiplayerManager::Instance();
    Events::MatchStartedEvent event;
    // Without a session or a remote duel the event goes out with the id it was constructed with.
    if (session && session->remoteDuel)
        event.id = session->remoteDuel->Id();
    if (const auto opponent = CurrentOpponent()) {
        // `Rank()` gives an `int` from the low 32 bits of the stored 64-bit rank.
        event.opponent_rank = opponent->Rank();
        event.opponent_player_id = opponent->Id;
        event.opponent = OpponentKind(*opponent);
    }
    event.challenge_pins_spent = AnalyticsV2::DuelTicketPrice().IntValue();
    event.waiting_time = waitTime;
    SendDuelEvent(event);
}

void MultiplayerAnalytics::RegisterMatchCompleted(const GameResults& results, const RemoteDuel& remoteDuel) {
    const Engine::Ref<Profile> player(&ChallengeManager::Player());
    Events::MatchFinishedEvent event;
    // The id comes from the duel passed in, but the opponent below comes from the session. The two
    // belong together only while `remoteDuel` is the session's current duel.
    event.id = remoteDuel.Id();
    event.challenge_pins_obtained = AnalyticsV2::DuelTicketPrice().IntValue();
    event.coins_obtained = AnalyticsV2::CoinsWon(results);
    if (const auto opponent = CurrentOpponent()) {
        event.opponent_rank = opponent->Rank();
        event.opponent_player_id = opponent->Id;
        event.opponent = OpponentKind(*opponent);
    }
    // This is the point rank reached in the match, unlike the duel rank in `opponent_rank`. It is
    // held to 0 to 5, so 7 is reported as 5 and -1 as 0. Results without an opponent profile leave
    // the field alone.
    if (const auto opponentProfile = results.GetOpponentProfile())
        event.opponent_score = std::clamp(results.GetPlayerGameResult(opponentProfile).rank, 0, 5);
    event.powerups = AnalyticsV2::LoadoutReport();
    event.result = AnalyticsV2::ResultOf(results, player);
    event.duration = results.timeTaken;
    // The player's own score has the same limits as the opponent's, which keeps the two
    // comparable.
    event.score = std::clamp(results.GetPlayerGameResult(player).rank, 0, 5);
    SendDuelEvent(event);
}

void MultiplayerAnalytics::RegisterRematchRequested(const DuelPlayer& opponent) {
    SendRematch("rematchRequested", opponent);
}

void MultiplayerAnalytics::RegisterRematchAccepted(const DuelPlayer& opponent) {
    SendRematch("rematchAccepted", opponent);
}
