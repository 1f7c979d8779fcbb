#pragma once

#include "economy/map/MapNodeDisplay.h"

/// A chest between two challengers. It hands a box to the opening popup, and the map goes on when that has closed.
class ChestMapNodeDisplay : public MapNodeDisplay,
                            public Tamsel::Page::PageBeginListener,
                            public Tamsel::Page::PageEndListener {
public:
    static void Describe(Engine::TypeBuilder<ChestMapNodeDisplay>& type);

    void OnPageEndStart(Tamsel::Page& /*page*/) override {}
    void OnPageEndFinish(Tamsel::Page& page) override;
    void OnPageBeginStart(Tamsel::Page& /*page*/) override {}
    void OnPageBeginFinish(Tamsel::Page& page) override;

protected:
    /// Called for the first tap on a chest that is open to the player.
    virtual void Open() = 0;
    void UnlockAfterBoxOpening();

private:
    void OnOpenNode() final;

    bool opening = false;
};
