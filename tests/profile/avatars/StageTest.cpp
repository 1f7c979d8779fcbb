/*
 * Puts two avatars on the game's stage and checks how AvatarManager builds, reuses and animates
 * them. Character and Cast stand in for the profiles and defaults that the game would supply. A
 * test asks the manager for a transition, lets some time run and reads the result from the slots
 * of the stage: the ratio of a blender, the parts worn or the number of nodes left in the scene.
 */
#include "engine/animation/StateMachine.h"
#include "match/board/Profile.h"
#include "profile/avatars/AvatarDefaults.h"
#include "profile/avatars/AvatarHitReaction.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/AvatarTest.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/Blender.h"

namespace {

using Engine::Content;

struct Character : Profile {
    // Hands out the look itself and no copy, so a test can change it after the avatar was built.
    Look& CurrentLook() override { return look; }
    std::vector<Engine::Ref<Ball>> GetBalls() const override { return {}; }
    std::vector<Engine::Ref<Powerup>> GetPowerups() const override { return {}; }
    AvatarView GetAvatarView() const override {
        return {Content().Load<Lum::AvatarControl>("templates/avatars/" + rig)};
    }
    bool IsLocalPlayer() const override { return isLocal; }

    Look look;
    std::string rig = "rig";
    bool isLocal = false;
};

struct Cast : Engine::Component, AvatarDefaults {
    // The player must be set before this is called, as the reference is followed unchecked.
    Profile& LocalProfile() const override { return *player; }
    Engine::Ref<Backdrop> DefaultBackdrop() const override {
        return Content().Load<Backdrop>("templates/backdrops/default");
    }

    Engine::Ref<Profile> player;
};

class Stage : public AvatarTest {
protected:
    Stage() {
        player.isLocal = true;
        player.look = Wearing({"bodies/hoodie", "faces/round", "hair/curls"});
        rival.look = Wearing({"bodies/wrap", "faces/oval", "hair/bob", "hats/cap", "accessories/hoops"});
        // The cast is complete before the first frame runs, so the manager finds its local profile
        // from the start.
        manager.GetNode().Add<Cast>().player = player;
        RunFrames();
    }

    static float Ratio(const PlayerAvatar& slot, const std::string& blender) {
        return slot.GetAvatarControl()->GetNode().FindPath("Blenders/" + blender)->Find<Lum::Blender>()->ratio;
    }

    static bool Wears(const PlayerAvatar& slot, const std::string& ware) {
        // The rig wears an instance of the part, so its template is compared. An empty space
        // counts as not worn.
        const auto part = WareOf(ware).GetContent<Lum::AvatarComponent>();
        const auto worn = slot.GetAvatarControl()->GetAvatarComponent(part->Space());
        return worn && worn->Template() == part;
    }

    Character player;
    Character rival;
    AvatarManager& manager = *Spawn(
                                  "{name: Game, AvatarManager: {playerAvatarSet: AvatarStage}, children: [{template: "
                                  "templates/avatars/stage}]}")
                                  .Find<AvatarManager>();
    // Has to be declared after the manager, since members are initialised in this order.
    PlayerAvatarSet& stage = manager.Stage();
};

TEST_F(Stage, TheAvatarAnswersATapAndReturnsToIdle) {
    const auto& face = *stage.GetNode().FindBelow<AvatarHitReaction>();
    face.HitFace();
    RunSeconds(0.3f);
    EXPECT_EQ(Ratio(stage.PlayerSlot(), "Ouch"), 1);

    RunSeconds(1);
    EXPECT_EQ(Ratio(stage.PlayerSlot(), "Ouch"), 0);
    // The moment of a blink is not known, so the widest of 100 frames is taken; a single frame
    // could well fall between two blinks.
    float widestBlink = 0;
    for (int frame = 0; frame < 100; ++frame) {
        RunFrames();
        widestBlink = std::max(widestBlink, Ratio(stage.PlayerSlot(), "Blink"));
    }
    EXPECT_GT(widestBlink, 0.9f);

    manager.TransitionToPlayerVictor();
    face.HitFace();
    RunSeconds(0.3f);
    EXPECT_EQ(Ratio(stage.PlayerSlot(), "Reach"), 0) << "a tap counts only while one avatar is shown";
}

TEST_F(Stage, TenOpponentsInARowLeaveNothingAndThePlayerKeepsTheSameRig) {
    const auto playerRig = stage.PlayerSlot().GetAvatarControl();
    manager.TransitionToOpponent(rival);
    RunSeconds(1);
    // Counted with the rival on stage. The test ends with the same rival, so any node left by the
    // ten others would show as a higher count.
    const int nodes = CountNodes(Engine::Shared<Engine::Scene>().Root());

    std::array<Character, 10> others;
    for (std::size_t i = 0; i < others.size(); ++i) {
        // Ten opponents share six rigs, so the first four regions come round a second time.
        others[i].rig = std::string("bosses/") + kRegions[i % kRegions.size()];
        // The setup takes time only for an opponent who is not yet on stage; once the transition
        // has begun, the same question gives 0.
        EXPECT_EQ(manager.GetSetupTime(others[i]), 1.5f);
        manager.TransitionToOpponent(others[i]);
        EXPECT_EQ(manager.GetSetupTime(others[i]), 0);
        EXPECT_EQ(stage.GetNode().Find<Engine::StateMachine>()->CurrentState(), "Switch");
        RunSeconds(1.5f);
        EXPECT_EQ(stage.OpponentSlot().GetNode().LocalPosition().x, 0);
        // The look of these characters is empty, so the hat does not come from there.
        EXPECT_TRUE(stage.OpponentSlot().GetAvatarControl()->GetAvatarComponent("Hat"));
    }
    manager.TransitionToPlayer();
    manager.TransitionToOpponent(rival);
    RunSeconds(1);

    EXPECT_EQ(stage.PlayerSlot().GetAvatarControl(), playerRig);
    EXPECT_FALSE(stage.PlayerHolder().HasAvatar());
    EXPECT_EQ(CountNodes(Engine::Shared<Engine::Scene>().Root()), nodes);
}

TEST_F(Stage, AReusedProfileIsRebuiltOnlyForANewLookId) {
    // The second transition starts with the id changed from second back to first, which again
    // counts as a new look and brings the cap back.
    for (const auto transition : {&AvatarManager::TransitionToOpponent, &AvatarManager::TransitionToOpponentVersus}) {
        rival.look.Equip(WareOf("hats/cap"));
        rival.LookId = "first";
        std::invoke(transition, manager, rival);
        rival.look.Equip(WareOf("hats/crown"));
        // The crown is in the look by now, but the id is the same, so the avatar already built is
        // kept. Whoever changes the look of a reused profile has to change its LookId as well.
        std::invoke(transition, manager, rival);
        EXPECT_TRUE(Wears(stage.OpponentSlot(), "hats/cap"));

        rival.LookId = "second";
        std::invoke(transition, manager, rival);
        EXPECT_TRUE(Wears(stage.OpponentSlot(), "hats/crown"));
        EXPECT_TRUE(stage.PlayerSlot().HasAvatar(player));
    }
    RunSeconds(1.5f);
    // These are the faces of the versus transition, the last one made above.
    EXPECT_EQ(Ratio(stage.PlayerSlot(), "Smug"), 1);
    EXPECT_EQ(Ratio(stage.OpponentSlot(), "Grin"), 1);
}

TEST_F(Stage, AnOpponentSetWhileHiddenIsBuiltWhenShown) {
    stage.GetNode().SetActive(false);
    manager.TransitionToOpponent(rival);
    RunFrames();
    // No frame runs between this and the checks, so the avatar must be built and in its place as
    // soon as the stage is active.
    stage.GetNode().SetActive(true);

    EXPECT_TRUE(Wears(stage.OpponentSlot(), "faces/oval"));
    EXPECT_EQ(stage.OpponentSlot().GetNode().LocalPosition().x, 0);
}

}  // namespace
