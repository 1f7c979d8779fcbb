#pragma once

class Duel;
class DuelPlayer;
class RemoteDuel;
struct GameResults;

/// The events of the second catalogue that online duels send: a search begun, a duel started and finished, a rematch
/// asked for and accepted.
struct MultiplayerAnalytics {
    static void RegisterMatchLoadingStarted();
    /// The duel is not read: the session's own remote duel names the game and the opponent.
    static void RegisterMatchStarted(const Duel& duel, float waitTime);
    static void RegisterMatchCompleted(const GameResults& results, const RemoteDuel& remoteDuel);
    static void RegisterRematchRequested(const DuelPlayer& opponent);
    static void RegisterRematchAccepted(const DuelPlayer& opponent);
};
