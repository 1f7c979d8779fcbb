#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// While its node shows, has the pictures of screens that may open next read ahead off the main thread and put into
/// the atlas a little at a time, so that the frame that opens one need not read, decode and place them.
class ReadsAhead : public Component {
public:
    static void Describe(TypeBuilder<ReadsAhead>& type);

    /// What may open next, shown or not.
    std::vector<Ref<Node>> nodes;
    /// Seconds after its node first shows, so that its own first frames come first.
    float delay = 1;

private:
    void WhenEnabled() override;

    bool isStarted = false;
};

}  // namespace Engine
