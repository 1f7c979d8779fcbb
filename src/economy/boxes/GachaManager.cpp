/*
 * Keeps the player's star count, star box level, opening counts and due prizes in the player's
 * saved storage, and turns an opening into a signal for the display. OpenBox and UpgradeBox store
 * the opener, draw the prizes through DrawDuePrizes and trigger last, so handlers find everything
 * recorded. A prize stays due until OnClaim strikes it off; WhenStarted claims what an earlier run
 * left. Stars come from won challenge duels, by comparing the rank with the best one noted at the
 * start.
 */
#include "economy/boxes/GachaManager.h"

#include "economy/boxes/BoxReport.h"
#include "economy/prizes/Challenger.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Duel.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

namespace {

constexpr int kMostStarsForAWin = 4;

GachaProgressStorage& Storage() {
    return CharacterManager::Player();
}

// Null for a box with no entry yet. The pointer leads into the saved vector, so don't hold it
// across a push_back.
GachaBoxStat* FindStat(const GachaBox& gachaBox) {
    auto& stats = Storage().GachaBoxStats();
    const auto stat = std::ranges::find_if(stats, [&](const GachaBoxStat& each) { return each.gachaBox == &gachaBox; });
    return stat != stats.end() ? &*stat : nullptr;
}

/// The star box's level, as the running manager keeps it.
class ManagedStarBoxLevels : public StarBoxLevels {
public:
    // Asks the manager at each call, so an upgrade shows at once.
    int StarBoxLevel() const override { return GachaManager::Instance()->StarBoxLevel(); }
};

}  // namespace

ULVARO_REGISTER(GachaManager);

void GachaManager::OverrideGachaBox::Describe(Engine::TypeBuilder<OverrideGachaBox>& type) {
    type.Field("chestLevel", &OverrideGachaBox::chestLevel)
        .Field("condition", &OverrideGachaBox::condition)
        .Field("gachaBox", &OverrideGachaBox::gachaBox);
}

void GachaManager::Describe(Engine::TypeBuilder<GachaManager>& type) {
    type.Base<ManagerBase>()
        .Field("adBox", &GachaManager::adBox)
        .Field("gachaBoxLevels", &GachaManager::gachaBoxLevels)
        .Field("overrideGachaBoxes", &GachaManager::overrideGachaBoxes);
}

void GachaManager::Initialize() {
    Manager::Initialize();
    // Leaves a source that is already provided in place.
    if (Engine::Provided<StarBoxLevels>() == nullptr) {
        Engine::Provide<StarBoxLevels>(std::make_shared<ManagedStarBoxLevels>());
    }
}

void GachaManager::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
    // The list is emptied here because OnClaim cannot do it: the manager listens just to prizes it
    // has drawn itself in DrawDuePrizes.
    Prize::List due = std::exchange(Storage().DuePrizes(), {});
    std::erase_if(due, [](const auto& prize) { return !prize || !prize->HasContent(); });
    Prize::Claim(due);
}

int GachaManager::GetStars() const {
    return Storage().Stars();
}

void GachaManager::AddStars(int stars) {
    Storage().Stars() += stars;
}

// Storage counts from 0, callers from 1. With five boxes, a stored 2 gives level 3, a stored 9
// gives 5 and a stored -1 gives 1. There must be at least one box in gachaBoxLevels.
int GachaManager::StarBoxLevel() const {
    // A damaged save may name a level that has no box.
    return std::clamp(Storage().ChestLevel(), 0, static_cast<int>(gachaBoxLevels.size()) - 1) + 1;
}

void GachaManager::UpgradeGachaBoxLevelTo(int chestLevel) {
    // The larger of the two wins, so asking for 2 at level 3 keeps a stored 2, while asking for 5
    // stores 4.
    Storage().ChestLevel() = std::max(StarBoxLevel(), chestLevel) - 1;
}

Engine::Ref<GachaBox> GachaManager::GetGachaBoxAtLevel(int chestLevel) const {
    // The first entry that fits wins, so the order of the overrides matters.
    for (const OverrideGachaBox& entry : overrideGachaBoxes) {
        if (entry.chestLevel == chestLevel && entry.condition.IsSatisfied()) {
            return entry.gachaBox;
        }
    }
    // A level outside 1 to the number of boxes throws here, level 0 included, as it wraps to a
    // huge index.
    return gachaBoxLevels.at(static_cast<std::size_t>(chestLevel - 1));
}

int GachaManager::GetBoxesOpened(const GachaBox& gachaBox) const {
    const GachaBoxStat* stat = FindStat(gachaBox);
    return stat != nullptr ? stat->timesOpened : 0;
}

void GachaManager::OpenBox(GachaBox& gachaBox, Engine::Ref<GachaBoxOpener> opener) {
    gachaBoxOpener = opener;
    const std::vector<RarePrize> prizes = DrawDuePrizes(gachaBox);
    if (GachaBoxStat* stat = FindStat(gachaBox)) {
        ++stat->timesOpened;
    } else {
        Storage().GachaBoxStats().push_back({gachaBox, 1});
    }
    OnOpenGachaBox.Trigger(gachaBox, prizes);
}

// Does not test whether the box is full; that is up to the caller.
void GachaManager::OpenStarBox(Engine::Ref<GachaBoxOpener> opener) {
    Storage().Stars() = 0;
    OpenBox(GetActiveBox(), opener);
}

void GachaManager::UpgradeBox(int newChestLevel, Engine::Ref<GachaBox> upgradeBox) {
    // Must be read before the level goes up, or the old box would already be the new one. An
    // upgrade adds nothing to the opening counts.
    const GachaBox& from = GetActiveBox();
    UpgradeGachaBoxLevelTo(newChestLevel);
    const GachaBox& to = upgradeBox ? *upgradeBox : GetActiveBox();
    gachaBoxOpener = upgradeOpener;
    const std::vector<RarePrize> prizes = DrawDuePrizes(to);
    if (auto* report = Engine::Provided<BoxReport>()) {
        report->RegisterPowerupUnlocked(prizes);
    }
    OnUpgradeGachaBox.Trigger(from, to, prizes);
}

std::vector<RarePrize> GachaManager::DrawDuePrizes(const GachaBox& gachaBox) {
    std::vector<RarePrize> prizes = gachaBox.DrawPrizes();
    for (const RarePrize& drawn : prizes) {
        // Recorded and listened to before the prizes are returned, so even a claim made during the
        // signal finds its entry.
        Storage().DuePrizes().push_back(drawn.prize);
        drawn.prize->AddClaimListener(this);
    }
    return prizes;
}

void GachaManager::OnClaim(Prize& prize) {
    // A box can draw one prize twice, and the second is due until its own card lands.
    Prize::List& due = Storage().DuePrizes();
    // Matches by address and erases a single entry. A prize that is not due changes nothing.
    if (const auto entry = std::ranges::find(due, &prize, &std::shared_ptr<Prize>::get); entry != due.end()) {
        due.erase(entry);
    }
}

void GachaManager::OnGameModeStart(GameMode& gameMode) {
    // Noted now, so that a better rank set by this game cannot hide the gain.
    starsAtGameStart = Challenger::Of(gameMode).BestRank();
}

void GachaManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& gameResults) {
    if (gameResults.IsWinner(CharacterManager::Player())) {
        // Pays for improvement alone: a win at rank 3 after a best of 1 adds 2 stars, and a win at
        // or below the old best adds 0.
        AddStars(std::clamp(gameResults.winner.rank - static_cast<int>(starsAtGameStart), 0, kMostStarsForAWin));
    }
}
