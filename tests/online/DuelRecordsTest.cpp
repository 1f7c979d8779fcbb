/*
 * Checks the records that two duelling players exchange: their short keys, how they read back, and
 * that the server's own reader and catalogue agree with the game. Records are serialized to JSON
 * and read again, either by the game's types or by the wire types that the server uses. The rank
 * rules and the scaling of a duel's prizes are checked on plain values. The last test compares the
 * server's table of powerups and stones with the loaded game content, so a change to one side
 * without the other shows here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/prizes/Prize.h"
#include "engine/content/ContentLibrary.h"
#include "goods/wallet/Currency.h"
#include "match/board/Ball.h"
#include "match/board/MindPowerup.h"
#include "match/board/Powerup.h"
#include "match/powerups/buffs/Immunities.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/DuelPrizeManager.h"
#include "online/plexo/Action.h"
#include "profile/persistence/PersistentItems.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "rules/OnlineCatalogue.h"
#include "support/EngineTest.h"
#include "wire/Duel.h"

namespace {

class DuelRecords : public EngineTest {};

}  // namespace

TEST_F(DuelRecords, AMatchPlayerTravelsUnderItsShortKeysAndReadsBack) {
    MatchDuelPlayer player;
    player.username = "Player#48213";
    player.rank = 120;
    player.maxRank = 150;
    player.lookWares = {"3", "7"};
    player.balls = {"12"};
    player.powerups = {"40", "41"};
    player.backdrop = "9";
    player.traits = {{"Skin", "C08040FF"}};
    player.playerFileId = "0123456789ABCDEF";
    player.peerId = "peer-1";
    // Set so that its absence can be checked: the id has no key in the record and is empty after
    // reading back.
    player.SetPlayerId("stays home");

    const Engine::JsonValue serialized = player.Serialize();
    std::vector<std::string> keys;
    for (const auto& [key, value] : serialized.AsObject())
        keys.push_back(key);
    // Sorted because the test is about which keys are present and not about their order.
    std::ranges::sort(keys);
    // These names are the format between peers, so renaming one breaks reading on the other side.
    EXPECT_EQ(keys, (std::vector<std::string>{"bp", "bs", "lW", "mR", "p", "pFI", "pI", "r", "t", "u"}));

    const auto back = SelfSerializer::CreateFrom<MatchDuelPlayer>(&serialized);
    EXPECT_EQ(back.username, player.username);
    EXPECT_EQ(back.maxRank, 150);
    EXPECT_EQ(back.powerups, player.powerups);
    EXPECT_EQ(back.traits, player.traits);
    EXPECT_EQ(back.playerFileId, player.playerFileId);
    EXPECT_EQ(back.peerId, "peer-1");
    EXPECT_TRUE(back.Id.empty());
}

TEST_F(DuelRecords, ARankNeverLowersTheHighestAndAColourIsEightHexDigits) {
    DuelPlayer player;
    player.maxRank = 150;
    // A rank below the maximum moves the rank alone: 120 leaves 150 standing, while 200 below
    // raises both.
    player.SetRank(120);
    EXPECT_EQ(player.rank, 120);
    EXPECT_EQ(player.maxRank, 150);
    player.SetRank(200);
    EXPECT_EQ(player.maxRank, 200);
    // Two hex digits per channel, in the order red, green, blue, alpha. Half of 255 is 127.5,
    // which rounds up to 128, or 80 in hex.
    EXPECT_EQ(DuelPlayer::ColorText(Engine::Color{1, 0.5f, 0, 1}), "FF8000FF");
    // Channels are held within 0 to 1 before the conversion, so 2 becomes FF and -1 becomes 00 and
    // neither spills into the next digits.
    EXPECT_EQ(DuelPlayer::ColorText(Engine::Color{2, -1, 0, 0}), "FF000000");
}

TEST_F(DuelRecords, OpeningStonesReachEachPlayersRowFromTheOtherSide) {
    // Each pair is a row of six slots and its store. The stores differ, 0 and 2, so that the rows
    // can be told apart after the trip.
    SlotPopulateAction sent = SlotPopulateAction::CreateFrom({{{1, 2, 3, 4, 5, 6}, 0}, {{6, 5, 4, 3, 2, 1}, 2}});
    EXPECT_EQ(sent.player1Slots, (std::vector<std::int64_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(sent.player2Slots, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));

    const Engine::JsonValue wire = sent.Serialize();
    SlotPopulateAction received;
    received.Parse(wire);
    const auto rows = received.ToBoardDesign();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].slots, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The store of 2 was sent with the second row and arrives with the first, and the 0 goes the
    // other way: each player sees the board from the opposite side.
    EXPECT_EQ(rows[0].store, 2);
    EXPECT_EQ(rows[1].slots, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(rows[1].store, 0);
}

TEST_F(DuelRecords, ADrawOfNoPowerupsIsAnEmptyArray) {
    RemoteDrawPowerupAction none = RemoteDrawPowerupAction::CreateFrom({});
    const Engine::JsonValue serialized = none.Serialize();
    // The key must be there even with nothing drawn, so that a reader finds an empty list and not
    // a missing field.
    ASSERT_NE(serialized.Find("p"), nullptr);
    EXPECT_TRUE(serialized.Find("p")->AsArray().empty());
    EXPECT_TRUE(none.GetPowerups().empty());
}

TEST_F(DuelRecords, ADuelsCoinsGrowWithTheRanksAndNeverBecomeACharge) {
    auto& coin = Engine::Content().Load<Mercantile::Currency>("data/currencies/coin");
    auto& jewel = Engine::Content().Load<Mercantile::Currency>("data/currencies/jewel");
    // The coins come to amount + 0.1 × own rank + 0.5 × (opponent's rank - own rank), and no less
    // than 0. For 30 coins at rank 100 against 140 that is 30 + 10 + 20 = 60; against 60 it is 30
    // + 10 - 20 = 20.
    const DuelPrizeManager::DuelPrizeCurrencyScaler scaler{
        .currency = &coin, .duelRankDifferenceMultiplier = 0.5f, .duelRankMultiplier = 0.1f};
    struct Case {
        float rank, opponentRank, coins;
    };
    // In the last case the sum is 30 + 10 - 50 = -10. It is held at 0, because a negative prize
    // would take coins from the player.
    for (const Case& c : {Case{0, 0, 30}, Case{100, 100, 40}, Case{100, 140, 60}, Case{100, 60, 20}, Case{100, 0, 0}}) {
        // The jewel prize is there to show that a currency other than the scaler's passes through.
        const Prize::List scaled = DuelPrizeManager::Scale(
            {std::make_shared<Prize>(coin.OfAmount(30)), std::make_shared<Prize>(jewel.OfAmount(2))}, scaler, c.rank,
            c.opponentRank);
        ASSERT_EQ(scaled.size(), 2U);
        // The other currency keeps its place; the scaled coins go to the end.
        EXPECT_EQ(scaled[0]->currency.currency, &jewel);
        EXPECT_EQ(scaled[1]->currency.currency, &coin);
        EXPECT_FLOAT_EQ(scaled[1]->currency.FloatValue(), c.coins) << c.rank << " " << c.opponentRank;
    }
}

TEST_F(DuelRecords, TheServerReadsEachRecordAsTheGameWritesIt) {
    RemoteMoveAction move;
    move.moveIndex = 0;
    move.playerIndex = 1;
    move.slotIndex = 4;
    RemotePowerupAction use;
    use.powerupId = "72";
    use.playerIndex = 0;
    use.slotIndex = 3;
    RemoteDrawPowerupAction draw;
    // The second entry is the text null, not a missing value, and has to reach the server as such.
    draw.powerups = {"70", "null"};
    SlotPopulateAction populate = SlotPopulateAction::CreateFrom({{{1, 2, 3, 4, 5, 6}, 0}, {{6, 5, 4, 3, 2, 1}, 2}});
    RemoteGameOverRankAction rank;
    rank.rank = 4;
    // Wraps a record in the envelope that the game sends and gives its JSON to the server's
    // reader, so both halves of the format are exercised in one call.
    const auto read = [](auto& record) {
        return Wire::Duel::ReadAction(Action::CreateNewAction(record, 2, "uid-1").Serialize());
    };

    // Kept in a variable because readMove below refers into it. The other reads copy their record
    // out, since the result of read() is gone at the end of the statement.
    const auto sent = read(move);
    EXPECT_EQ(sent.provider, "uid-1");
    const auto& readMove = std::get<Wire::Duel::Move>(sent.record);
    EXPECT_EQ(std::tuple(readMove.moveIndex, readMove.playerIndex, readMove.slotIndex), std::tuple(0, 1, 4));
    const auto readUse = std::get<Wire::Duel::PowerupUse>(read(use).record);
    EXPECT_EQ(std::tuple(readUse.powerupId, readUse.playerIndex, readUse.slotIndex), std::tuple("72", 0, 3));
    EXPECT_EQ(std::get<Wire::Duel::Draw>(read(draw).record).powerups, draw.powerups);
    const auto readPopulate = std::get<Wire::Duel::Populate>(read(populate).record);
    EXPECT_EQ(readPopulate.player1Slots, populate.player1Slots);
    EXPECT_EQ(readPopulate.player2Slots, populate.player2Slots);
    EXPECT_EQ(readPopulate.player2Store, 2);
    EXPECT_EQ(std::get<Wire::Duel::GameOverRank>(read(rank).record).rank, 4);
    // A forfeit and a rematch request are checked by their kind alone: the reader must pick the
    // right alternative of the variant.
    RemoteForfeitAction forfeit;
    EXPECT_TRUE(std::holds_alternative<Wire::Duel::Forfeit>(read(forfeit).record));
    RemoteRematchRequestAction rematch;
    EXPECT_TRUE(std::holds_alternative<Wire::Duel::RematchRequest>(read(rematch).record));
}

TEST_F(DuelRecords, TheServersCatalogueNamesThePowerupsAndImmuneStonesAsTheGamesContentDoes) {
    // The encoder looks ids up in a table that it holds statically, so the table must be set
    // before the first Get and is taken away again at the end.
    SceneObjectEncoder::SetPersistentItems(&Engine::Content().Load<Cassette::PersistentItems>("data/persistent_items"));
    // From the catalogue to the content: each id must name a powerup of the same kind and cost, or
    // the server would judge a move by other rules than the players see.
    for (const OnlineCatalogue::PowerupEntry& entry : OnlineCatalogue::Powerups()) {
        const auto powerup = SceneObjectEncoder::Get<Powerup>(entry.id);
        ASSERT_TRUE(powerup) << entry.id;
        const auto model = MindPowerupOf(*powerup);
        ASSERT_TRUE(model) << entry.id;
        EXPECT_EQ(model->Kind(), entry.kind) << entry.id;
        EXPECT_EQ(powerup->cost, entry.cost) << entry.id;
    }
    // The other way round: a powerup of the game that the catalogue lacks would pass the loop
    // above unnoticed.
    for (const std::string kind : {"swap", "incinerate", "back_one", "bomb", "vacuum"}) {
        const std::string id =
            SceneObjectEncoder::GetId(&Engine::Content().Load<Powerup>("templates/powerups/" + kind));
        EXPECT_TRUE(OnlineCatalogue::FindPowerup(id)) << kind << " is missing from the catalogue";
    }
    // Gives the kind named by the first immunity among the ball's buffs, or nothing if there is
    // none, which matches an entry without an immunity.
    const auto immunityOf = [](const Ball& ball) -> std::optional<PowerupKind> {
        for (const auto& buff : ball.buffs) {
            if (buff.As<SwapImmunityBuff>())
                return PowerupKind::Swap;
            if (buff.As<IncinerateImmunityBuff>())
                return PowerupKind::Incinerate;
            if (buff.As<BackOneImmunityBuff>())
                return PowerupKind::BackOne;
            if (buff.As<BombImmunityBuff>())
                return PowerupKind::Bomb;
            if (buff.As<VacuumImmunity>())
                return PowerupKind::Vacuum;
        }
        return std::nullopt;
    };
    for (const OnlineCatalogue::StoneEntry& entry : OnlineCatalogue::Stones()) {
        auto ball = SceneObjectEncoder::Get<Ball>(entry.id);
        // An id may name the ball itself or a ware that contains it, so the ware's content is
        // tried second.
        if (!ball) {
            const auto ware = SceneObjectEncoder::Get<Mercantile::Ware>(entry.id);
            ball = ware ? ware->GetContent<Ball>() : nullptr;
        }
        ASSERT_TRUE(ball) << entry.id;
        EXPECT_EQ(immunityOf(*ball), entry.immuneTo) << entry.id;
    }
    SceneObjectEncoder::SetPersistentItems(nullptr);
}
