#pragma once

#include <map>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class Clip;
class ClipPlayer;

/// Chooses which clips play on its node, by named triggers and bools. Each layer is in one state, whose clip holds its
/// last pose. A trigger acts at once or not at all, so several in one frame act in order.
class StateMachine : public Component {
public:
    struct Transition {
        static void Describe(TypeBuilder<Transition>& type);

        /// Without one, the transition is taken when a bool changes, if it leads to another state.
        std::string trigger;
        /// The values that bools must have.
        std::map<std::string, bool> when;
        /// Empty for any state.
        std::vector<std::string> from;
        std::string to;
        float fade = 0;
    };

    struct Layer {
        static void Describe(TypeBuilder<Layer>& type);

        /// The present state; content gives the first.
        std::string state;
        std::map<std::string, Ref<Clip>> states;
        /// The first that fits is taken.
        std::vector<Transition> transitions;

        Ref<ClipPlayer> player;
    };

    static void Describe(TypeBuilder<StateMachine>& type);

    void SetTrigger(std::string_view trigger);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    const std::string& CurrentState(std::size_t layer = 0) const { return layers.at(layer).state; }

private:
    void WhenLoaded() override;
    /// A machine that was hidden shows its states as they end, whatever happened meanwhile.
    void WhenEnabled() override;

    void Follow(std::string_view trigger);
    bool Fits(const Transition& transition, const Layer& layer, std::string_view trigger) const;
    void Enter(Layer& layer, float fade, bool atEnd);

    std::vector<Layer> layers;
    std::map<std::string, bool, std::less<>> bools;
};

}  // namespace Engine
