/*
 * Builds the line of challengers, starts duels against them and writes the outcome to the player's
 * record. A start with a ticket runs from ChallengeCharacter through RequestTicketApproval and
 * OnHasTickets to BeginChallenge, while a casual one enters at the last step. After a duel,
 * CharacterProfile calls ChallengerVictorious or ChallengerDefeated, and only the latter changes
 * ranks and unlocks levels. Progress lives in the player's profile, and the current level is read
 * from there on each request.
 */
#include "game/campaign/ChallengeManager.h"

#include "economy/tickets/TicketManager.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "game/campaign/CampaignReport.h"
#include "game/campaign/MainCharacterProfile.h"
#include "game/campaign/NodeCharacterProfileGenerator.h"
#include "match/ai/AIController.h"
#include "match/board/Duel.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/shell/UIManager.h"

using Engine::Ref;

namespace {

constexpr int kBowToMeLevel = 60;
constexpr int kCafeConquerorIndex = 5;

// A reference into the player's profile, so a change made through it is a change to the player's
// own record.
ChallengerProgressSetV2& Progress() {
    return ChallengeManager::Player().challengerProgressV2;
}

void Grant(CampaignAchievements::Achievement achievement) {
    if (auto* achievements = Engine::Provided<CampaignAchievements>()) {
        achievements->Grant(achievement);
    }
}

}  // namespace

ULVARO_REGISTER(ChallengeManager);

void ChallengeManager::Describe(Engine::TypeBuilder<ChallengeManager>& type) {
    type.Base<ManagerBase>()
        .Field("powerupIntroductionLevel", &ChallengeManager::powerupIntroductionLevel)
        .Field("stoneIntroductionLevel", &ChallengeManager::stoneIntroductionLevel)
        .Field("mainCharacterTags", &ChallengeManager::mainCharacterTags)
        .Field("nodeCharacterTags", &ChallengeManager::nodeCharacterTags)
        .Field("nodeCharacterProfileGenerators", &ChallengeManager::nodeCharacterProfileGenerators)
        .Field("mainCharacterProfiles", &ChallengeManager::mainCharacterProfiles)
        .Property("CurrentChallengerLevel", &ChallengeManager::CurrentChallengerLevel, nullptr);
}

PlayerProfile& ChallengeManager::Player() {
    return CharacterManager::Player();
}

void ChallengeManager::Initialize() {
    Manager::Initialize();
    ticketManager = GetNode().Find<TicketManager>();
}

int ChallengeManager::CurrentChallengerLevel() const {
    return Progress().GetCurrentChallenger()->level;
}

int ChallengeManager::GetChallengerLevel(const CharacterProfile& character) {
    return character.level;
}

// Takes the first profile with this level. It gives null when there is none, as for the level
// after the last, which NextChallenger asks for once the player has reached the end.
Ref<CharacterProfile> ChallengeManager::GetChallengerAtLevel(int level) const {
    const auto challenger = std::ranges::find(characterProfiles, level, &CharacterProfile::level);
    return challenger != characterProfiles.end() ? *challenger : nullptr;
}

Ref<CharacterProfile> ChallengeManager::GetChallengerAfter(Ref<CharacterProfile> challenger) const {
    return Core::IsLastElement(characterProfiles, challenger) ? nullptr
                                                              : Core::GetElementAfter(characterProfiles, challenger);
}

GameTag ChallengeManager::GetChallengerTags(Ref<CharacterProfile> challenger) const {
    if (challenger.As<MainCharacterProfile>()) {
        return mainCharacterTags;
    }
    return challenger.As<NodeCharacterProfile>() ? nodeCharacterTags : GameTag::Challenge;
}

// The unlock check comes first, so the record is never asked about a locked level. With the player
// at level 12, levels 1 to 12 give their progress, while 0 and 13 give null.
std::shared_ptr<ChallengerProgressV2> ChallengeManager::ProgressAt(int level) const {
    return level > 0 && IsUnlocked(level) ? Progress().GetChallengerProgress(level) : nullptr;
}

Rank ChallengeManager::GetChallengerBestRank(int level) const {
    const auto progress = ProgressAt(level);
    return progress ? progress->rank : Rank::None;
}

bool ChallengeManager::IsBossChestUnlocked(int bossLevel) const {
    return Progress().IsBossChestUnlocked(bossLevel);
}

void ChallengeManager::OpenBossChest(int bossLevel) {
    Progress().OpenBossChest(bossLevel);
}

void ChallengeManager::ShowChallenger(Ref<CharacterProfile> challenger) const {
    for (const auto& popup : UIManager::Instance()->FindPopups<ChallengerPopup>()) {
        if (challenger && popup->CanShow(*challenger)) {
            popup->ShowChallenger(*challenger);
            return;
        }
    }
}

void ChallengeManager::ChallengeCharacter(CharacterProfile& challenger) {
    RequestTicketApproval(challenger);
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterLevelLoadingStarted(challenger);
    }
}

void ChallengeManager::RequestTicketApproval(CharacterProfile& challenger) {
    // The order matters: during a game the first test fails and no ticket is reserved.
    if (!GameModeManager::Instance()->IsInGame() && ticketManager->ReserveTicket(GameTag::Challenge)) {
        OnHasTickets(challenger);
    }
}

void ChallengeManager::OnHasTickets(CharacterProfile& challenger) {
    Engine::Log::Info("Ticket Approved");
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterSpending(challenger);
    }
    BeginChallenge(challenger);
}

void ChallengeManager::BeginChallenge(CharacterProfile& challenger) {
    GameModeManager& modes = *GameModeManager::Instance();
    // Checked again here because casual challenges arrive without passing through
    // RequestTicketApproval.
    if (modes.IsInGame()) {
        return;
    }
    // The opponent is set before the launch, so that the duel starts with this challenger in
    // place. The tags passed to the launch depend on whether the challenger is a main or a node
    // character.
    modes.GetGameMode<Duel>()->SetOpponent<AIController>(challenger);
    modes.LaunchGameMode<Duel>(GetChallengerTags(challenger));
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterStartChallenge(challenger);
    }
}

// A lost duel is only reported. Rank and unlocked levels stay as they were, and the attempt has
// already been counted by CharacterProfile.
void ChallengeManager::ChallengerVictorious(const CharacterProfile& /*challenger*/, const GameResults& results) {
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterEndChallenge(results);
    }
}

// Expects a duel that the player has won, which CharacterProfile::OnDefeat checks before calling.
// Beating the same challenger again runs all of this again, so a receiver of achievements can be
// granted the same one more than once.
void ChallengeManager::ChallengerDefeated(const CharacterProfile& challenger, const GameResults& results) {
    if (challenger.level == kBowToMeLevel) {
        Grant(CampaignAchievements::Achievement::BowToMe);
    }
    UpdateChallengerProgress(challenger, results);
    // The index is read after the progress update, so it reflects any change that the update
    // makes.
    if (Player().challengeIndex == kCafeConquerorIndex) {
        Grant(CampaignAchievements::Achievement::CafeConqueror);
    }
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterEndChallenge(results);
    }
}

void ChallengeManager::UpdateChallengerProgress(const CharacterProfile& challenger, const GameResults& results) {
    // The winner's rank is recorded as the player's, so this must not be called for a duel that
    // the challenger won.
    UpdateChallengerRank(challenger, static_cast<Rank>(results.winner.rank));
    IncrementChallengerLevel(challenger);
}

void ChallengeManager::UpdateChallengerRank(const CharacterProfile& challenger, Rank rank) {
    if (const auto progress = ProgressAt(challenger.level)) {
        // A weaker replay does not lower the record: a stored rank of value 3 stays 3 after a win
        // worth 2.
        progress->rank = std::max(progress->rank, rank);
    }
}

void ChallengeManager::IncrementChallengerLevel(const CharacterProfile& challenger) {
    // The size of the line serves as the highest level, which holds as long as levels run from 1
    // without gaps or repeats. In a line of 100, beating level 99 unlocks 100, and beating 100
    // unlocks nothing.
    if (challenger.level < std::ssize(characterProfiles)) {
        Progress().UnlockChallenger(challenger.level + 1);
    }
}

// Main characters go in first and the generated ones follow, so a position in the line is not the
// level minus one. Because assign replaces the old content, a second run does not double the line.
// The listeners are told last, when the line is complete. ClaimUpdatedWarePrizes walks this line
// and finds nothing before it is built.
void ChallengeManager::CollectCharacterProfiles() {
    characterProfiles.assign(mainCharacterProfiles.begin(), mainCharacterProfiles.end());
    for (const auto& generator : nodeCharacterProfileGenerators) {
        std::ranges::copy(generator->GetNodeCharacterProfiles(), std::back_inserter(characterProfiles));
    }
    CollectCharacterProfilesListeners.Trigger(&CollectCharacterProfilesListener::OnCollectCharacterProfiles);
}

void ChallengeManager::ClaimUpdatedWarePrizes() const {
    const int currentLevel = CurrentChallengerLevel();
    for (const auto& challenger : characterProfiles) {
        for (const auto& prize : challenger->prizes) {
            // The current challenger may still be unbeaten, so only lower levels count: at level
            // 12, those up to 11. Wares already in the inventory are passed over, which keeps a
            // later start from claiming them again.
            if (challenger->level < currentLevel && prize->type == Prize::Type::Ware &&
                !Player().inventory.HasWare(prize->ware)) {
                prize->Claim();
            }
        }
    }
}
