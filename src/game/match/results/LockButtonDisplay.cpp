/*
 * Shows whether the next challenger can be played yet. SetLockFor looks up the level that the
 * challenger requires, asks the campaign whether it is unlocked, and ends in Lock or Unlock. Both
 * go through ShowLock, which keeps the lock, the guarded button and its opacity in step. The
 * second component here only registers its fields.
 */
#include "game/match/results/LockButtonDisplay.h"

#include "engine/graphics/Canvas.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Button.h"
#include "game/campaign/ChallengeManager.h"

namespace {

constexpr float kLockedAlpha = 0.6f;

}  // namespace

ULVARO_REGISTER(LockButtonDisplay);
ULVARO_REGISTER(NextChallengerLevelUpDisplay);

void LockButtonDisplay::Describe(Engine::TypeBuilder<LockButtonDisplay>& type) {
    type.Field("canvasGroup", &LockButtonDisplay::canvasGroup)
        .Field("lockButton", &LockButtonDisplay::lockButton)
        .Field("lockLevel", &LockButtonDisplay::lockLevel)
        .Method("OnTapLocked", &LockButtonDisplay::OnTapLocked);
}

void LockButtonDisplay::SetLockFor(const CharacterProfile& nextChallenger) {
    const int level = ChallengeManager::GetRequiredLevelForChallenger(nextChallenger);
    if (ChallengeManager::Instance()->IsUnlocked(level)) {
        Unlock();
    } else {
        Lock(level);
    }
}

void LockButtonDisplay::Lock(int levelRequired) {
    // Unlock leaves the old number in the text, which is hidden with the lock, so it has to be
    // written again at each locking.
    ShowLock(true);
    lockLevel->SetText(std::to_string(levelRequired));
}

void LockButtonDisplay::ShowLock(bool isLocked) {
    lockButton->GetNode().SetActive(isLocked);
    // Exactly one of the two buttons takes taps: the lock while locked, the guarded button
    // otherwise.
    canvasGroup->GetNode().Find<Engine::Button>()->SetInteractable(!isLocked);
    canvasGroup->alpha = isLocked ? kLockedAlpha : 1;
}

void NextChallengerLevelUpDisplay::Describe(Engine::TypeBuilder<NextChallengerLevelUpDisplay>& type) {
    type.Field("challengerLevel", &NextChallengerLevelUpDisplay::challengerLevel)
        .Field("maxChallengerLevel", &NextChallengerLevelUpDisplay::maxChallengerLevel);
}
