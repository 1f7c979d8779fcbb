#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Engine {
class RichText;
}
namespace Tamsel {
class Animatable;
}
class MapNodeDisplay;

/// A bubble over a stop that is still locked and has just been tapped: it says which stop opens the way, the one where
/// the player's progress waits. It lies on the map, so it scrolls with the stop, and goes by itself.
class LockNoteDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LockNoteDisplay>& type);

    /// Without a stop in the way, there is nothing to say.
    void Explain(const MapNodeDisplay& tapped, MapNodeDisplay* inTheWay);

private:
    /// The words of the note for that stop.
    std::string Reason(MapNodeDisplay& inTheWay) const;

    Engine::Ref<Engine::Node> bubble;
    Engine::Ref<Engine::RichText> text;
    Engine::Ref<Engine::Node> tail;
    Engine::Ref<Tamsel::Animatable> appear;
    std::string winFirst = "Win level _{@}_ first!";
    std::string openFirst = "Open the chest first!";
    /// Above the middle of the stop.
    float height = 190;
    /// How far the bubble's middle may stray from the map's, so that it stays on the screen.
    float reach = 260;
    float showSeconds = 2.5f;

    Engine::RoutineHandle hiding;
};
