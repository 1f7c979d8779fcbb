#pragma once

#include <vector>

#include "engine/scene/Component.h"

class CharacterProfile;
class Tutorial;
class TutorialSet;

/// Lists the tutorials that count as learned, and replays one in a game that costs no ticket.
class TutorialManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TutorialManager>& type);

    std::vector<Engine::Ref<Tutorial>> Tutorials() const;
    /// Throws, starting nothing, for an index outside the list.
    void TryTutorial(int tutorialIndex);

private:
    Engine::Ref<CharacterProfile> tutorialCharacter;
    Engine::Ref<TutorialSet> tutorialSet;
};
