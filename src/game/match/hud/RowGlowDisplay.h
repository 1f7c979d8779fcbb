#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

class Player;

/// Lights the hollows of the pits that a side can sow. It follows the side's turn highlight, an image that is not seen
/// itself, and lights a pit's hollow only while that pit holds stones.
class RowGlowDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RowGlowDisplay>& type);

private:
    void WhenStarted() override;
    void EachFrame() override;

    Engine::Ref<Player> player;
    Engine::Ref<Engine::Image> highlight;
    /// One for each pit, in the order of the side's pits from the left.
    std::vector<Engine::Ref<Engine::Image>> glows;

    std::vector<bool> lit;
};
