/*
 * Keeps each layer in one named state and fades that layer's player over to the state's clip.
 * SetTrigger and SetBool both lead to Follow, which takes at most one transition in each layer and
 * calls Enter. While the machine is inactive only the state names change, and WhenEnabled shows
 * the result.
 */
#include "engine/animation/StateMachine.h"

#include <algorithm>

#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Engine {

ULVARO_REGISTER(StateMachine);

void StateMachine::Transition::Describe(TypeBuilder<Transition>& type) {
    type.Field("trigger", &Transition::trigger)
        .Field("when", &Transition::when)
        .Field("from", &Transition::from)
        .Field("to", &Transition::to)
        .Field("fade", &Transition::fade);
}

void StateMachine::Layer::Describe(TypeBuilder<Layer>& type) {
    type.Field("state", &Layer::state).Field("states", &Layer::states).Field("transitions", &Layer::transitions);
}

void StateMachine::Describe(TypeBuilder<StateMachine>& type) {
    type.Field("layers", &StateMachine::layers)
        .Method("SetTrigger", &StateMachine::SetTrigger)
        .Method("SetBool", &StateMachine::SetBool);
}

void StateMachine::SetTrigger(std::string_view trigger) {
    Follow(trigger);
}

void StateMachine::SetBool(std::string_view name, bool value) {
    // Stored first, because Fits reads it. The empty trigger then matches the transitions that
    // name none.
    bools[std::string(name)] = value;
    Follow({});
}

bool StateMachine::GetBool(std::string_view name) const {
    const auto found = bools.find(name);
    // A bool that was never set reads as false, and so meets a need for false.
    return found != bools.end() && found->second;
}

// Rejects unknown names on loading, since the lookup in Enter would otherwise throw in the middle
// of play.
void StateMachine::WhenLoaded() {
    for (const Layer& layer : layers) {
        const auto check = [&](const std::string& state) {
            if (!layer.states.contains(state)) {
                throw std::invalid_argument(Format("there is no state '{}'", state));
            }
        };
        check(layer.state);
        for (const Transition& transition : layer.transitions) {
            check(transition.to);
            std::ranges::for_each(transition.from, check);
        }
    }
}

void StateMachine::WhenEnabled() {
    for (Layer& layer : layers) {
        if (!layer.player) {
            // Each layer has its own player, because a CrossFade fades out all other states of the
            // same player.
            layer.player = GetNode().Add<ClipPlayer>();
        }
        layer.player->Rest();
        Enter(layer, 0, true);
    }
}

void StateMachine::Follow(std::string_view trigger) {
    for (Layer& layer : layers) {
        const auto taken =
            std::ranges::find_if(layer.transitions, [&](const Transition& each) { return Fits(each, layer, trigger); });
        if (taken != layer.transitions.end()) {
            layer.state = taken->to;
            if (layer.player && IsActiveAndEnabled()) {
                Enter(layer, taken->fade, false);
            }
        }
    }
}

// A trigger may lead back to the present state and restart it. Without one that is ruled out, or
// every SetBool would restart a state whose needs are still met.
bool StateMachine::Fits(const Transition& transition, const Layer& layer, std::string_view trigger) const {
    return transition.trigger == trigger && (!trigger.empty() || transition.to != layer.state) &&
           (transition.from.empty() || std::ranges::count(transition.from, layer.state) > 0) &&
           std::ranges::all_of(transition.when,
                               [this](const auto& need) { return GetBool(need.first) == need.second; });
}

void StateMachine::Enter(Layer& layer, float fade, bool atEnd) {
    const Clip& clip = *layer.states.at(layer.state);
    // Named after the layer's state, so two states that share a clip have separate times and
    // weights and can fade into each other.
    ClipPlayer::State& state = layer.player->StateOf(clip, layer.state);
    // ClampForever keeps a finished state playing in ClipPlayer, which holds the last pose instead
    // of dropping it.
    state.wrap = clip.Wrap() == WrapMode::Once ? WrapMode::ClampForever : WrapMode::Default;
    layer.player->CrossFade(state, fade);
    // Set after CrossFade, which leaves the time of a state under way as it is.
    state.time = atEnd ? clip.Length() : 0;
    if (atEnd) {
        layer.player->Sample(state);
    }
}

}  // namespace Engine
