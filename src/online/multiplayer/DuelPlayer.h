#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "online/plexo/Action.h"
#include "online/plexo/PlayerInfo.h"

class Powerup;

/// One duel player as others see it: the name, the duel rank, and what the avatar wears, plays with and stands before.
/// It is the local player's online identity, kept in the backend's user data, and, as a `MatchDuelPlayer`, what each
/// player puts into the room.
class DuelPlayer : public PlayerInfo {
public:
    static void Describe(Engine::TypeBuilder<DuelPlayer>& type);

    /// The local player's own identity; none before the session made it.
    static std::shared_ptr<DuelPlayer> Self();

    /// The low 32 bits of the rank points.
    int Rank() const { return static_cast<int>(static_cast<std::uint32_t>(rank)); }
    /// Never lowers `maxRank`.
    void SetRank(int value);
    void SetPlayerId(const std::string& id) { Id = id; }

    /// The looks, stones, powerups, backdrop and colours from the local profile; name and rank from the identity.
    void GenerateFromProfile(const std::string& identityUsername, int identityRank);
    /// A colour as its eight upper-case hex digits, red, green, blue and alpha.
    static std::string ColorText(const Engine::Color& color);
    /// Makes a record that another device sent fit to show: the name within the name limit and without the angle
    /// brackets that labels read as markup, no rank below 0, at most `kMaxListed` ids in each list and
    /// `kMaxTraits` traits. Gives whether anything had to change.
    bool MakeFitToShow();

    static constexpr std::size_t kMaxListed = 100;
    static constexpr std::size_t kMaxTraits = 32;

    std::string username;
    std::int64_t rank = 0;
    std::int64_t maxRank = 0;
    std::vector<std::string> lookWares;
    std::vector<std::string> balls;
    std::vector<std::string> powerups;
    std::string backdrop;
    std::map<std::string, std::string> traits;

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
};

/// The duel player in a room, with the ids of the player in both services.
class MatchDuelPlayer : public DuelPlayer {
public:
    static void Describe(Engine::TypeBuilder<MatchDuelPlayer>& type);

    std::string playerFileId;
    std::string peerId;

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
};

/// A duel player with nothing of its own. Nothing makes one.
class PseudoDuelPlayer final : public DuelPlayer {
public:
    static void Describe(Engine::TypeBuilder<PseudoDuelPlayer>& type);

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
};

/// What a duel room offers the search: the rank of the player who offers it.
class DuelInfo final : public RoomInfo {
public:
    static void Describe(Engine::TypeBuilder<DuelInfo>& type);
    static DuelInfo BuildFrom(const DuelPlayer& duelPlayer);

    std::int64_t rank = 0;

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
};

/// A sowing move: the index of the move in the board's list, and the pit as the sender numbers it.
class RemoteMoveAction final : public ActionRecord<RemoteMoveAction> {
public:
    static void Describe(Engine::TypeBuilder<RemoteMoveAction>& type);

    std::int64_t moveIndex = 0;
    std::int64_t playerIndex = 0;
    std::int64_t slotIndex = 0;
};

/// A powerup used on a pit as the sender numbers it.
class RemotePowerupAction final : public ActionRecord<RemotePowerupAction> {
public:
    static void Describe(Engine::TypeBuilder<RemotePowerupAction>& type);

    std::string powerupId;
    std::int64_t playerIndex = 0;
    std::int64_t slotIndex = 0;
};

/// The powerups that the sender drew, in the order of its stack.
class RemoteDrawPowerupAction final : public ActionRecord<RemoteDrawPowerupAction> {
public:
    static void Describe(Engine::TypeBuilder<RemoteDrawPowerupAction>& type);
    static RemoteDrawPowerupAction CreateFrom(const std::vector<Engine::Ref<Powerup>>& templates);

    /// Ids that name no powerup give empty places.
    std::vector<Engine::Ref<Powerup>> GetPowerups() const;

    std::vector<std::string> powerups;
};

/// The opening stones of both rows, from the sender's side.
class SlotPopulateAction final : public ActionRecord<SlotPopulateAction> {
public:
    /// One row's pits and store, as a board design gives them.
    struct Row {
        std::vector<int> slots;
        int store = 0;
    };

    static void Describe(Engine::TypeBuilder<SlotPopulateAction>& type);
    /// The sender's two rows, by board player.
    static SlotPopulateAction CreateFrom(const std::vector<Row>& slotDesigns);
    /// The rows for the receiver's board: each player's row gets what the other device sent for it.
    std::vector<Row> ToBoardDesign() const;

    std::vector<std::int64_t> player1Slots;
    std::int64_t player1Store = 0;
    std::vector<std::int64_t> player2Slots;
    std::int64_t player2Store = 0;
};

/// The sender gave up; only the type is read.
class RemoteForfeitAction final : public ActionRecord<RemoteForfeitAction> {
public:
    static void Describe(Engine::TypeBuilder<RemoteForfeitAction>& type);

    std::int64_t forfeit = 0;
};

/// The sender's final point rank of the game.
class RemoteGameOverRankAction final : public ActionRecord<RemoteGameOverRankAction> {
public:
    static void Describe(Engine::TypeBuilder<RemoteGameOverRankAction>& type);

    std::int64_t rank = 0;
};

/// The sender asks for a rematch; only the type is read.
class RemoteRematchRequestAction final : public ActionRecord<RemoteRematchRequestAction> {
public:
    static void Describe(Engine::TypeBuilder<RemoteRematchRequestAction>& type);

    int request = 0;
};

/// Makes the duel's action records the only ones that a peer may name.
void RegisterDuelActions();
