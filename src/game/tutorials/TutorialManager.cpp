/*
 * Filters the set's tutorials down to the learned ones and starts a replay by flagging one before
 * its game.
 */
#include "game/tutorials/TutorialManager.h"

#include "engine/reflection/Reflect.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "game/tutorials/Tutorial.h"
#include "game/tutorials/TutorialSet.h"

ULVARO_REGISTER(TutorialManager);

void TutorialManager::Describe(Engine::TypeBuilder<TutorialManager>& type) {
    type.Field("tutorialCharacter", &TutorialManager::tutorialCharacter)
        .Field("tutorialSet", &TutorialManager::tutorialSet);
}

std::vector<Engine::Ref<Tutorial>> TutorialManager::Tutorials() const {
    auto tutorials = tutorialSet->Tutorials();
    std::erase_if(tutorials, [](const auto& tutorial) { return !tutorial->IsLearned(); });
    return tutorials;
}

// The index counts learned tutorials alone: if the first and third of the set are learned, 1 means
// the third. The flag must be set before the challenge starts, since the TutorialSet picks its
// tutorial at game start.
void TutorialManager::TryTutorial(int tutorialIndex) {
    Tutorials().at(static_cast<std::size_t>(tutorialIndex))->forceActive = true;
    ChallengeManager::Instance()->CasualChallengeCharacter(*tutorialCharacter);
}
