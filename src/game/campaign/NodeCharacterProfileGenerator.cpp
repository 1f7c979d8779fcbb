/*
 * Turns a list of level entries into challenger profiles for consecutive levels. On loading, the
 * automated entries get their skill and first prize from scalers. Profiles are then made on
 * request, each a copy of its entry, and kept by level, so that repeated requests give the same
 * object. The entries must be complete before the first request, since a later change to them does
 * not reach a profile already built.
 */
#include "game/campaign/NodeCharacterProfileGenerator.h"

#include "engine/base/Format.h"
#include "engine/content/ContentLibrary.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "goods/wallet/Currency.h"
#include "match/board/Ball.h"

namespace {

using Generator = NodeCharacterProfileGenerator;

// Automated rewards are rounded down to a multiple of this.
constexpr int kPrizeStep = 5;

}  // namespace

ULVARO_REGISTER(NodeCharacterProfileGenerator);
ULVARO_REGISTER(NodeCharacterProfile);

void Generator::ChallengerLevel::Describe(Engine::TypeBuilder<ChallengerLevel>& type) {
    type.Field("automated", &ChallengerLevel::automated)
        .Field("skillLevel", &ChallengerLevel::skillLevel)
        .Field("skillLevelRatioPerAttempt", &ChallengerLevel::skillLevelRatioPerAttempt)
        .Field("look", &ChallengerLevel::look)
        .Field("loadout", &ChallengerLevel::loadout)
        .Field("prizes", &ChallengerLevel::prizes);
}

void Generator::ChallengerLevelSet::Describe(Engine::TypeBuilder<ChallengerLevelSet>& type) {
    type.Field("challengerLevels", &ChallengerLevelSet::challengerLevels);
}

void Generator::ChallengerLevelSet::SetAutomatedValues(const Core::ValueScaler& skillScaler,
                                                       const Core::ValueScaler& rewardScaler,
                                                       Engine::Ref<Mercantile::Currency> currency) {
    // The scalers receive the position in the list, from 0, and not the campaign level. Entries
    // that are not automated keep their own values but still take up a position, so they do not
    // shift those after them.
    for (std::size_t i = 0; i < challengerLevels.size(); ++i) {
        ChallengerLevel& entry = challengerLevels[i];
        if (!entry.automated) {
            continue;
        }
        entry.skillLevel = static_cast<int>(skillScaler.ScaleTo(static_cast<float>(i)));
        // Whole division drops the remainder: a scaled reward of 37.9 becomes 37, then 7 steps,
        // then 35. Anything from 0 to below 5 becomes 0.
        const int amount = static_cast<int>(rewardScaler.ScaleTo(static_cast<float>(i))) / kPrizeStep * kPrizeStep;
        // Makes room for the first prize without cutting off further ones. Only the first is
        // replaced, so running this again does not pile up rewards.
        entry.prizes.resize(std::max<std::size_t>(entry.prizes.size(), 1));
        entry.prizes.front() = std::make_shared<Prize>(currency->OfAmount(amount));
    }
}

void Generator::Describe(Engine::TypeBuilder<Generator>& type) {
    type.Field("automation", &Generator::automation)
        .Field("startLevel", &Generator::startLevel)
        .Field("avatar", &Generator::avatar)
        .Field("skillLevelPerLevel", &Generator::skillLevelPerLevel)
        .Field("currencyRewardPerLevel", &Generator::currencyRewardPerLevel)
        .Field("currency", &Generator::currency)
        .Field("challengerLevels", &Generator::challengerLevels);
}

void Generator::WhenLoaded() {
    challengerLevels.SetAutomatedValues(skillLevelPerLevel, currencyRewardPerLevel, currency);
    for (ChallengerLevel& entry : challengerLevels.challengerLevels) {
        entry.look.Inventory().Trim();
    }
}

std::vector<Engine::Ref<NodeCharacterProfile>> Generator::GetNodeCharacterProfiles() {
    std::vector<Engine::Ref<NodeCharacterProfile>> profiles;
    // Stops at the first level without an entry. A start level of 11 with 9 entries gives levels
    // 11 to 19, and an empty list gives no profiles.
    for (int level = startLevel; GetChallengerLevel(level) != nullptr; ++level) {
        profiles.push_back(GetNodeCharacterProfile(level));
    }
    return profiles;
}

Engine::Ref<NodeCharacterProfile> Generator::GetNodeCharacterProfile(int level) {
    const ChallengerLevel* entry = GetChallengerLevel(level);
    if (entry == nullptr) {
        return nullptr;
    }
    // A reference to the stored slot, so the assignment below also fills the cache. The slot is
    // touched only after the entry was found, so levels outside the list leave nothing behind.
    Engine::Ref<NodeCharacterProfile>& profile = nodeCharacterProfiles[level];
    if (!profile) {
        profile = Engine::Content().Create<NodeCharacterProfile>();
        profile->SetName(Engine::Format("Challenger {}", level));
        profile->BuildFrom(level, *entry);
        profile->avatarView = avatar;
    }
    return profile;
}

// Level and position differ by the start level: with a start of 11, level 13 is position 2. The
// pointer leads into the list itself and holds only until that list is resized or replaced.
const Generator::ChallengerLevel* Generator::GetChallengerLevel(int level) const {
    const auto& entries = challengerLevels.challengerLevels;
    return Core::CanHaveIndex(entries, level - startLevel) ? &entries[level - startLevel] : nullptr;
}

void NodeCharacterProfile::Describe(Engine::TypeBuilder<NodeCharacterProfile>& type) {
    type.Base<CharacterProfile>()
        .Field("look", &NodeCharacterProfile::look)
        .Field("avatarView", &NodeCharacterProfile::avatarView);
}

// The avatar view is not part of an entry, so the generator sets it afterwards. The list of prizes
// is copied, but the prizes in it are shared with the entry.
void NodeCharacterProfile::BuildFrom(int ownLevel, const Generator::ChallengerLevel& entry) {
    level = ownLevel;
    look = entry.look;
    skillLevel = entry.skillLevel;
    skillLevelRatioPerAttempt = entry.skillLevelRatioPerAttempt;
    loadout = entry.loadout;
    prizes = entry.prizes;
}

// These balls come from the look's inventory, whereas GetBallsToPlay takes those of the loadout,
// so the two can differ.
std::vector<Engine::Ref<Ball>> NodeCharacterProfile::GetBalls() const {
    return look.Inventory().GetItemsFromWares<Ball>();
}
