/*
 * Chooses an expression by type and plays its clip on the rig's player. Play, ChangeDefaultTo and
 * the lookup work on the rig above, so an AvatarControl must be among the parents. Enabling rests
 * the player, wakes the blender sets and starts the default expression, which Play later queues
 * behind each clip it fades in.
 */
#include "profile/lum/ExpressionManager.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/BlenderSet.h"
#include "profile/lum/ExpressionSet.h"
#include "profile/lum/LumU.h"

namespace Lum {

namespace {

/// One for a ratio to propagate, and one for what follows from it.
constexpr int kCatchUpSteps = 2;

Engine::ClipPlayer::State& StateOf(Engine::ClipPlayer& player, const Expression& expression) {
    return player.StateOf(*expression.animationClip, expression.AnimationName());
}

}  // namespace

ULVARO_REGISTER(ExpressionManager);

void ExpressionManager::Describe(Engine::TypeBuilder<ExpressionManager>& type) {
    type.Field("expressionSet", &ExpressionManager::expressionSet)
        .Method("Play", Engine::Overload<std::string_view>(&ExpressionManager::Play));
}

void ExpressionManager::Play(std::string_view type, bool overrideAnimation) {
    const Expression* const expression = GetExpression(type);
    if (expression == nullptr) {
        return;
    }
    Engine::ClipPlayer& player = Player();
    Engine::ClipPlayer::State& state = StateOf(player, *expression);
    // Without the override the state keeps its time, so asking again for a running clip does not
    // rewind it.
    if (overrideAnimation) {
        state.time = 0;
    }
    player.CrossFade(state, expression->fadeInTime);
    if (defaultExpression != nullptr) {
        player.CrossFadeQueued(StateOf(player, *defaultExpression), defaultExpression->fadeInTime);
    }
}

void ExpressionManager::ChangeDefaultTo(std::string_view type) {
    // A failed lookup keeps the former default. The new one is not started here; it is queued by
    // the next Play. Only a pointer is kept, so the expression must outlive its use as default.
    if (const Expression* expression = GetExpression(type)) {
        defaultExpression = expression;
    }
}

const Expression* ExpressionManager::GetExpression(std::string_view type) const {
    Engine::Ref<ExpressionProvider> best = expressionSet->HasExpression(type) ? expressionSet : nullptr;
    for (const auto& provider : Rig().FindAllBelow<ExpressionProvider>()) {
        // The comparison is strict, so on equal priority the manager's own set wins, and among
        // providers the one found first.
        if (provider->HasExpression(type) && (!best || provider->Priority() > best->Priority())) {
            best = provider;
        }
    }
    // Only the winner is asked, and once, because asking moves its rotation on. If its expression
    // has no clip, there is no fallback to a lower priority.
    const Expression* const expression = best ? best->GetExpression(type) : nullptr;
    if (expression == nullptr || !expression->animationClip) {
        Engine::Log::Warning(Engine::Format("'{}' has no expression '{}' to play", Rig().Path(), type));
        return nullptr;
    }
    return expression;
}

void ExpressionManager::InitializeBlenderSets() const {
    for (const auto& set : Rig().FindAllBelow<BlenderSet>()) {
        // This matters for sets that do not update all the time: they run for two frames and then
        // stand still.
        set->updateSteps = kCatchUpSteps;
    }
}

void ExpressionManager::WhenEnabled() {
    Engine::ClipPlayer& player = Player();
    // The rig may have been hidden in the middle of an expression.
    player.Rest();
    InitializeBlenderSets();
    // Asks the manager's own set alone, passing over the providers, and replaces whatever
    // ChangeDefaultTo had chosen.
    defaultExpression = expressionSet->GetExpression(kDefaultExpressionType);
    if (defaultExpression != nullptr) {
        player.Play(StateOf(player, *defaultExpression));
    }
}

Engine::Node& ExpressionManager::Rig() const {
    return LumU::GetComponentInParents<AvatarControl>(*this)->GetNode();
}

Engine::ClipPlayer& ExpressionManager::Player() const {
    const auto player = Rig().Find<Engine::ClipPlayer>();
    // A rig without a player gets one on first use, and later calls find it.
    return player ? *player : Rig().Add<Engine::ClipPlayer>();
}

}  // namespace Lum
