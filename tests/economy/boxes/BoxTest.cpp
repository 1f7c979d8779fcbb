/*
 * Opens boxes in a running game and checks what they grant, what the cards show and how stars and
 * levels move. Many tests define a box in YAML through BoxOf, hand it to GachaManager and let
 * SeeThrough tap the display away, after which the balances tell what was paid. Tests of the odds
 * skip the display and draw many times from the content's own boxes and prize sources. A new game
 * starts with 100 coins, and the expected balances build on that.
 */
#include "economy/boxes/CardDisplay.h"
#include "economy/boxes/GachaBoxOpenDisplay.h"
#include "economy/boxes/GachaManager.h"
#include "economy/prizes/PrizeSourceObjects.h"
#include "engine/base/Format.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

// Each entry ends in a comma so that entries can be joined freely; a YAML flow list accepts one
// after its last item.
const std::string kTenCoins = "{rarity: data/rarities/common, prize: {currency: [10, data/currencies/coin]}},";
const std::string kAmber = "{rarity: data/rarities/unusual, prize: {type: Ware, ware: data/wares/stones/amber}},";

class Boxes : public GameTest {
protected:
    static GachaManager& Gacha() { return *GachaManager::Instance(); }
    static bool IsOpening() { return At<GachaBoxOpenDisplay>("BoxOpening").IsShowingGachaBoxOpening(); }

    template <class T>
    T& Define(const std::string& yaml) {
        // A new name for each definition keeps the boxes of one test apart, as content is looked
        // up by name.
        const std::string name = Engine::Format("data/test_{}", ++definedCount);
        Engine::Content().Define(name, yaml);
        return Engine::Content().Load<T>(name);
    }

    GachaBox& BoxOf(const std::string& fields) {
        return Define<GachaBox>("{type: GachaBox, art: {background: templates/boxes/light}, " + fields + "}");
    }

    void SeeThrough() {
        Play("until \"Tap to continue\"\ntap \"Tap to continue\"\nwait 1.5");
        // A failure here ends this helper alone; the calling test goes on.
        ASSERT_FALSE(IsOpening());
    }

    void Open(const std::string& prizes) {
        Gacha().OpenBox(BoxOf("specificPrizes: [" + prizes + "]"), {});
        SeeThrough();
    }

    int definedCount = 0;
};

TEST_F(Boxes, ANewWareIsMarkedAndKeptAndAnOwnedOneIsPaidOut) {
    Gacha().OpenBox(BoxOf("specificPrizes: [" + kAmber + "]"), {});
    Play("until \"New\"");
    SeeThrough();
    Play("balance stones/amber 1\nbalance coin 100");

    // The second amber is turned into 60 coins, which takes the balance from 100 to 160, and no
    // prize is left waiting.
    Open(kAmber);
    Play("balance coin 160");
    EXPECT_TRUE(CharacterManager::Player().DuePrizes().empty());
}

TEST_F(Boxes, EachCardNamesWhatItHolds) {
    Play("give powerups/swap 1");
    Gacha().OpenBox(BoxOf("specificPrizes: [" + kTenCoins + kAmber +
                          "{rarity: data/rarities/common, prize: {type: MultiWare, multiware: [Powerup, "
                          "data/wares/powerups/swap, 2]}}]"),
                    {});
    Play("until \"Tap to continue\"\nexpect \"Coins\"\nexpect \"Amber\"\nexpect \"Swap\"");
    SeeThrough();
}

TEST_F(Boxes, NoDrawnThingComesAsTwoCards) {
    Play("level 33");
    // With how many prizes that the box always holds, last, which may repeat a drawn one.
    const std::pair<const char*, std::size_t> boxes[] = {{"wood", 0},  {"copper", 0}, {"silver", 0}, {"gold", 1},
                                                         {"royal", 0}, {"boss", 0},   {"upgrade", 0}};
    for (const auto& [name, always] : boxes) {
        SCOPED_TRACE(name);
        const auto& box = Engine::Content().Load<GachaBox>(Engine::Format("data/boxes/{}", name));
        // The draw is random, so a single box would prove little.
        for (int opened = 0; opened < 200; ++opened) {
            std::vector<const void*> things;
            auto cards = box.DrawPrizes();
            // Cuts the fixed cards off the end, so that gold's one may repeat a drawn card without
            // failing the test.
            cards.resize(cards.size() - always);
            for (const RarePrize& card : cards) {
                const Prize& prize = *card.prize;
                // Things are compared by address. A multiware is judged by the ware inside it, so
                // stacks of two and of three swaps count as the same thing.
                const void* thing = prize.multiware.ware ? static_cast<const void*>(prize.multiware.ware.Get())
                                    : prize.ware         ? static_cast<const void*>(prize.ware.Get())
                                                         : static_cast<const void*>(prize.currency.currency.Get());
                ASSERT_EQ(std::ranges::count(things, thing), 0) << prize.ToString();
                things.push_back(thing);
            }
        }
    }
}

TEST_F(Boxes, OneWithNothingOrWithMoreCardsThanPlacesCanBeLeft) {
    // A box without cards must still bring up the prompt that SeeThrough waits for, or the player
    // could not leave it.
    Open("");
    std::string many;
    for (int i = 0; i < 10; ++i) {
        many += kTenCoins;
    }
    // Ten cards of 10 coins take the balance from 100 to 200, so cards without a place are paid as
    // well.
    Open(many);
    Play("balance coin 200");
}

TEST_F(Boxes, ATapBeforeTheLastCardDoesNothing) {
    Play("box boss\nwait 3");
    Tap({});
    RunSeconds(2);
    EXPECT_TRUE(IsOpening());
}

TEST_F(Boxes, StoppingAtAnyMomentGrantsEveryPrizeOnce) {
    int coins = 100;
    // Eight rounds, stopped between the very start of the opening and 4.9 seconds into it.
    for (float moment = 0; moment < 5.5f; moment += 0.7f) {
        // All three cards are the very same prize.
        const std::string set = "{rarity: data/rarities/common, prizes: [{currency: [10, data/currencies/coin]}]}";
        GachaBox& box = BoxOf("prizeSources: [{draws: 3, source: {type: Set, set: " + set + "}}]");
        Gacha().OpenBox(box, {});
        CharacterManager::Player().GachaBoxStats().clear();  // A save cannot name a box made here.
        RunSeconds(moment);
        Restart();
        RunFrames(2);
        // Three draws of 10 coins add 30 a round, so the balance runs 130, 160 and on to 340. A
        // prize that is lost or granted twice fails its own round and the later ones too, since
        // the balance carries over.
        Play(Engine::Format("balance coin {}", coins += 30));
    }
}

TEST_F(Boxes, AFullBarPromptsAndOpeningUsesUpAllStars) {
    // Two stars do not fill the bar, so a tap on the orb opens nothing.
    Play("stars 2\nwait 2\ntap StarBar/Orb");
    EXPECT_FALSE(IsOpening());
    for (int opened = 1; opened <= 2; ++opened) {
        Play("stars 9\nuntil \"Open\"\nwait 0.5\ntap \"Open\"");
        SeeThrough();
        EXPECT_EQ(Gacha().GetStars(), 0);
        EXPECT_EQ(Gacha().GetBoxesOpened(Gacha().GetActiveBox()), opened);
    }
}

TEST_F(Boxes, AnUpgradeKeepsTheStarsAndNeverLowersTheLevel) {
    Play("stars 3");
    // Level 3 brings the silver box, and the later call with level 2 must leave it in place. The
    // restart then shows that both the level and the stars were saved.
    for (const int level : {3, 2}) {
        Gacha().UpgradeBox(level, {});
        SeeThrough();
    }
    Restart();
    EXPECT_EQ(Gacha().GetActiveBox().Name(), "silver");
    EXPECT_EQ(Gacha().GetStars(), 3);
}

TEST_F(Boxes, ASavedLevelWithoutABoxGivesTheNearestOne) {
    // Levels below and above the range, up to the largest int, must land on the lowest and the
    // highest box rather than on none.
    for (const auto& [level, box] : {std::pair{-7, "wood"}, {2147483647, "royal"}}) {
        CharacterManager::Player().ChestLevel() = level;
        Play("restart\nwait 0.1");
        EXPECT_EQ(Gacha().GetActiveBox().Name(), box);
    }
}

TEST_F(Boxes, AnOfferOpensOnlyWhenItIsPaid) {
    Engine::Instantiate(Engine::Content().Load<Engine::Node>("templates/boxes/offer"), NodeAt("Canvas/Popups"));
    const double jewels = std::stod(Play("balance jewel"));
    // The offer costs 10 jewels. This brings the balance to exactly 9, by a negative gift if the
    // player has more, so the first tap must fail. One more jewel makes the price, and paying it
    // leaves 0.
    Play(Engine::Format("give jewel {}\ntap BoxOffer/Buy", 9 - jewels));
    EXPECT_FALSE(IsOpening());
    Play("give jewel 1\ntap BoxOffer/Buy\nbalance jewel 0");
    EXPECT_TRUE(IsOpening());
}

TEST_F(Boxes, OnceTheCampaignHasBroughtEachPowerupTheyHoldEveryPowerupStoneAndShard) {
    // An upper limit: the search stops at its first hit, so the full count is drawn just for a
    // ware that does not come.
    constexpr int kBoxes = 2000;
    Play("level 33");
    const auto& box = Engine::Content().Load<GachaBox>("data/boxes/royal");
    const auto drawn = [&](std::string_view name) {
        const auto& ware = Engine::Content().Load<Mercantile::Ware>(Engine::Format("data/wares/{}", name));
        for (int opened = 0; opened < kBoxes; ++opened) {
            for (const RarePrize& card : box.DrawPrizes()) {
                // A ware can be the prize itself or the content of a multiware, and both count as
                // drawn.
                if (card.prize->ware == &ware || card.prize->multiware.ware == &ware) {
                    return true;
                }
            }
        }
        return false;
    };

    for (const char* name : {"powerups/swap", "powerups/incinerate", "powerups/back_one", "powerups/bomb",
                             "powerups/vacuum", "shards/onyx", "shards/frost", "shards/comet", "shards/sunstone"}) {
        EXPECT_TRUE(drawn(name)) << name;
    }
    for (const char* stone :
         {"amber", "pearl", "tide", "ember", "moss", "onyx", "storm", "coral", "frost", "comet", "sunstone"}) {
        const std::string name = Engine::Format("stones/{}", stone);
        // A stone that the player already owns at level 33 passes by its balance, and boxes are
        // drawn just for the others.
        EXPECT_TRUE(Play("balance " + name).starts_with("1") || drawn(name)) << name;
    }
}

TEST_F(Boxes, SourcesDrawOnlyWhatThePlayerMayGet) {
    const auto source = [](const std::string& name) -> PrizeSourceObject& {
        return Engine::Content().Load<PrizeSourceObject>("data/prize_sources/" + name);
    };
    // No powerup is owned yet, so this source has nothing to give and returns an empty result.
    EXPECT_FALSE(source("powerups").GetPrize());
    // The bomb becomes the one powerup that can be drawn. Owning ember and storm leaves coral as
    // the one rare stone still to be had.
    Play("give powerups/bomb 1\ngive stones/ember 1\ngive stones/storm 1");
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(source("powerups").GetPrize().prize->multiware.ware->Name(), "bomb");
        EXPECT_EQ(source("rare_stones").GetPrize().prize->ware->Name(), "coral");
        EXPECT_EQ(source("coins").GetPrize().prize->currency.IntValue() % 5, 0);
    }
    Play("give stones/coral 1");
    EXPECT_TRUE(source("rare_stones").GetPrize()) << "A set that is all owned still gives one, to be cashed in";

    // The single provider is held back until a wood box has been opened, so the source is empty
    // before that box and gives coins after it.
    const auto& gated = Define<PrizeSourceObject>(R"(
type: CumulativePrizeSourceObject
prizeProviderChances: [{prizeProvider: {provider: data/prize_sources/coins}}]
providerConditions: [{condition: {type: BoxesOpened, boxType: data/boxes/wood, boxes: {value: 1}}}]
)");
    EXPECT_FALSE(gated.GetPrize());
    Play("box wood");
    EXPECT_TRUE(gated.GetPrize());
}

}  // namespace
