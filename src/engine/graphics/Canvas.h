#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Makes a top node the root of widgets: its rectangle is the camera's view, and its units are UI units.
class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);

private:
    void WhenLoaded() override { FitView(); }
    void EachFrame() override { FitView(); }
    void FitView() const;
};

}  // namespace Engine
