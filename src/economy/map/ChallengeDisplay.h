#pragma once

#include "game/campaign/ChallengeManager.h"
#include "ui/shell/PopupDisplay.h"

class LoadoutDisplay;
class PrizeDisplayManager;
class RankDisplay;

namespace Engine {
class RichText;
}

/// The popup that presents a challenger, with the best stars won so far and the prizes, and starts the game. There is
/// one for each stage of the campaign, so that nothing is shown before it has been introduced.
class ChallengeDisplay : public PopupDisplay, public ChallengeManager::ChallengerPopup {
public:
    enum class Items { None, Powerups, PowerupsAndStones };

    static void Describe(Engine::TypeBuilder<ChallengeDisplay>& type);

    /// Of the popups that answer yes, the first is meant.
    bool CanShowLevel(int challengerLevel) const;

    void ShowChallenger(CharacterProfile& profile) override;
    void SetChallenger(CharacterProfile& profile);
    void UpdateChallenge();

    void OnTapChallenge();
    void OnTapClose() { Close(); }

protected:
    virtual void OnUpdateChallenge() = 0;

    Engine::Ref<CharacterProfile> characterProfile;

private:
    std::string level = "Level _{@}_";
    Engine::Ref<Engine::RichText> levelText;
    Engine::Ref<RankDisplay> rankDisplay;
    Engine::Ref<PrizeDisplayManager> prizeDisplayManager;
    Engine::Ref<LoadoutDisplay> opponentLoadoutDisplay;
    Engine::Ref<LoadoutDisplay> playerLoadoutDisplay;
    Items itemLevel = Items::None;
};

void Describe(Engine::EnumBuilder<ChallengeDisplay::Items>& type);

/// The popup of a generated challenger.
class NodeChallengeDisplay : public ChallengeDisplay {
public:
    static void Describe(Engine::TypeBuilder<NodeChallengeDisplay>& type);

    bool CanShow(const CharacterProfile& challenger) const override;

private:
    void OnUpdateChallenge() override {}
};
