#pragma once

#include "ui/onboarding/Onboard.h"

class MapNodeDisplay;

/// An onboarding that starts when a node of the map is unlocked, or at once if it is open already.
class MapNodeOnboard : public Onboard {
public:
    static void Describe(Engine::TypeBuilder<MapNodeOnboard>& type);

    bool DisableOtherButtons() const override { return true; }

protected:
    void OnInitializeOnboard() override;

    Engine::Ref<MapNodeDisplay> mapNode;

private:
    void OnUnlockMapNode();
};
