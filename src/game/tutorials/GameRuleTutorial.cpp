/*
 * Runs a lesson against campaign challengers of chosen levels and bends the board's rules for its
 * game. OnIsValid decides whether the opponent fits, OnBegin applies the overrides, OnEndTutorial
 * records what was learned, and OnRecycle puts the rules and points back. The two affect handles
 * link beginning and recycling: they are needed to remove exactly what was added, so a game must
 * be recycled before the next one begins.
 */
#include "game/tutorials/GameRuleTutorial.h"

#include <algorithm>

#include "engine/base/Shared.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/campaign/CampaignReport.h"
#include "game/tutorials/TutorialSet.h"
#include "game/tutorials/TutorialStep.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/PointRankBoardManager.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/VictoryRule.h"
#include "match/diagnostics/BoardDescriptor.h"
#include "match/rules/CaptureRule.h"
#include "match/rules/FreeTurnRule.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(GameRuleTutorial);

void Describe(Engine::EnumBuilder<GameRuleTutorial::OverrideRules>& type) {
    using Rules = GameRuleTutorial::OverrideRules;
    // Capture is 4, not the 3 that would come next in a plain count, so it is named together with
    // its value.
    type.Flags().Names({"None", "Victory", "FreeTurn"}).Value("Capture", Rules::Capture);
}

void GameRuleTutorial::Describe(Engine::TypeBuilder<GameRuleTutorial>& type) {
    type.Base<Tutorial>()
        .Field("continuable", &GameRuleTutorial::continuable)
        .Field("victoryBallAmount", &GameRuleTutorial::victoryBallAmount)
        .Field("gameRuleStage", &GameRuleTutorial::gameRuleStage)
        .Field("scoreMultiplier", &GameRuleTutorial::scoreMultiplier)
        .Field("levels", &GameRuleTutorial::levels)
        .Field("previewImage", &GameRuleTutorial::previewImage)
        .Field("previewColor", &GameRuleTutorial::previewColor)
        .Field("overrideRules", &GameRuleTutorial::overrideRules)
        .Field("provideApprenticeAchievement", &GameRuleTutorial::provideApprenticeAchievement);
}

std::string GameRuleTutorial::Title() const {
    return GetNode().Find<TutorialStep>()->title;
}

void GameRuleTutorial::OnRecycle() {
    Tutorial::OnRecycle();
    // All rules are switched on, not just the three that the lesson may have switched off.
    for (const auto& rule : board->ruleManager->rules.All()) {
        rule->SetEnabled(true);
    }
    if (const auto points = board->pointRankBoardManager) {
        points->multiplierAffect.RemoveAffect(scoreMultiplierAffect);
        points->maxRankAffect.RemoveAffect(maxRankOverrideAffect);
    }
}

bool GameRuleTutorial::OnIsValid() const {
    // The cast yields nothing for an opponent whose profile is not a ranked challenger, and the
    // lesson is then not valid.
    const auto challenger =
        board->GetPseudoControlledPlayer()->controller->profile.As<BoardDescriptor::RankedChallenger>();
    // With levels 1 and 2, a challenger of level 2 fits and one of level 3 does not. An empty list
    // fits nobody.
    return challenger && std::ranges::count(levels, challenger->ChallengerLevel()) > 0;
}

void GameRuleTutorial::OnBegin() {
    tutorialSet->continuing = continuable;
    ImplementRuleOverrides();
}

void GameRuleTutorial::OnEndTutorial() {
    // A reference, so that the assignment below changes the player's profile itself.
    int& learned = CharacterManager::Player().learnedGameRules;
    // The maximum keeps a replayed lesson from lowering progress: at stage 1, a player with 3
    // learned stays at 3, while one with 1 rises to 2.
    learned = std::max(learned, gameRuleStage + 1);
    // The achievements service is optional, and without it the lesson still counts as learned.
    if (auto* achievements = Engine::Provided<CampaignAchievements>(); achievements && provideApprenticeAchievement) {
        achievements->Grant(CampaignAchievements::Achievement::Apprentice);
    }
}

void GameRuleTutorial::ShowStepExplanation(TutorialStep& step) {
    Tutorial::ShowStepExplanation(step);
    if (step.extraInfo) {
        step.extraInfo->GoTo();
    }
}

void GameRuleTutorial::ImplementRuleOverrides() {
    // Without this test, None would match no flag and switch off all three rules.
    if (overrideRules != OverrideRules::None) {
        KeepOnlyIf<VictoryRule>(OverrideRules::Victory);
        KeepOnlyIf<FreeTurnRule>(OverrideRules::FreeTurn);
        KeepOnlyIf<CaptureRule>(OverrideRules::Capture);
    }
    OverrideVictoryTarget(victoryBallAmount);
    if (const auto points = board->pointRankBoardManager) {
        scoreMultiplierAffect = Affect<float>::Create(scoreMultiplier, Affect<float>::Multiply);
        // The points' maximum is pinned to the threshold of rank three, whatever the multiplier
        // does.
        maxRankOverrideAffect = Affect<float>::Create(points->GetThreshold(Rank::Three), Affect<float>::Override);
        points->multiplierAffect.AddAffect(scoreMultiplierAffect);
        points->maxRankAffect.AddAffect(maxRankOverrideAffect);
    }
}

template <class RuleClass>
void GameRuleTutorial::KeepOnlyIf(OverrideRules flag) const {
    // A board without this rule is left alone. With Victory and Capture combined, the value is 5:
    // 5 & 1 and 5 & 4 are not zero, so those rules stay on, but 5 & 2 is 0, so FreeTurn goes off.
    if (const auto rule = board->ruleManager->GetRule<RuleClass>()) {
        rule->SetEnabled((static_cast<int>(overrideRules) & static_cast<int>(flag)) != 0);
    }
}
