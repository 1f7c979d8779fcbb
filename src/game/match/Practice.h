/*
 * Holds what a practice game needs: a profile, a launcher and a results screen. The profile
 * answers the questions of the AI, the avatars and the economy from its own fields, so nothing is
 * looked up in the campaign. The launcher passes such a profile to the duel, and the screen later
 * tells by the winner's profile whether the human won.
 */
#pragma once

#include "economy/prizes/Challenger.h"
#include "game/ai/SkillLevel.h"
#include "game/engine/modes/GameModeManager.h"
#include "game/match/hud/RoundDisplays.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Look.h"
#include "profile/player/Loadout.h"
#include "profile/player/Profile.h"

/// A player of practice duels, which keep no record.
class PracticeProfile : public Profile,
                        public SkillProvider,
                        public NamedChallenger,
                        public Challenger,
                        public Loadout::LoadoutProvider {
public:
    static void Describe(Engine::TypeBuilder<PracticeProfile>& type);

    Look& CurrentLook() override { return look; }
    std::vector<Engine::Ref<Ball>> GetBalls() const override { return balls; }
    // Empty whatever the loadout holds.
    std::vector<Engine::Ref<Powerup>> GetPowerups() const override { return {}; }
    AvatarView GetAvatarView() const override { return avatarView; }
    bool IsLocalPlayer() const override { return isLocalPlayer; }
    // Read afresh at each call, so a changed skill counts from the next time it is asked for.
    int GetSkillLevel() const override { return skill; }
    std::string ChallengerName() const override { return Name(); }
    // Fixed, whatever the skill is.
    int ChallengerLevel() const override { return 1; }
    const Prize::List& GetPrizes() const override { return prizes; }

    Loadout& GetLoadout() override { return loadout; }

    int skill = 0;
    Loadout loadout;

private:
    // Not among the described fields and filled nowhere in the class, so the opponent offers no
    // prizes.
    Prize::List prizes;
    Look look;
    AvatarView avatarView;
    std::vector<Engine::Ref<Ball>> balls;
    // Has to be set on the human's own profile, since ShowResults tells victory from defeat by it.
    bool isLocalPlayer = false;
};

/// Launches a duel against the computer, and starts its turns.
class PracticeDuel : public Engine::Component, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<PracticeDuel>& type);

    void Play() { Launch(GameTag::Challenge); }
    /// Does nothing during a game.
    void Launch(GameTag tags);

    // Handed to the duel at each launch, so a replacement takes effect with the next game.
    Engine::Ref<PracticeProfile> opponent;

private:
    // Must have run before Launch, or this component would miss the start notice and the duel
    // would wait for its first turn.
    void WhenStarted() override { GameModeManager::Instance()->AddGameModeListener(this); }
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}
};

/// Says who won a practice duel, on the popup book beside it.
class PracticeResults : public Engine::Component, public GameMode::ResultsScreen {
public:
    static void Describe(Engine::TypeBuilder<PracticeResults>& type);

    GameTag Tag() const override { return GameTag::None; }
    void ShowResults(const GameResults& results) override;
    Tamsel::Callback Dismiss() override;

private:
    // ShowResults leaves exactly one of victory and defeat active.
    Engine::Ref<Engine::Node> victory;
    Engine::Ref<Engine::Node> defeat;
    Engine::Ref<Engine::RichText> score;
};
