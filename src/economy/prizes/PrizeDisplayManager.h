#pragma once

#include "economy/prizes/Prize.h"
#include "ui/framework/Callback.h"

class PrizeDisplayer;

/// Shows a list of prizes as children of its node, all at once or one by one. A new list replaces the last.
class PrizeDisplayManager : public Engine::Component {
public:
    /// A component at or above the manager that places the displayers of a list that is shown at once.
    struct PrizeArrangement {
        virtual ~PrizeArrangement() = default;
        virtual void OnPrizeDisplayerCreated(PrizeDisplayer& prizeDisplayer) = 0;
    };

    static void Describe(Engine::TypeBuilder<PrizeDisplayManager>& type);

    bool IsAnimated() const { return animated; }

    /// Calls back when all are shown. An inactive manager shows them at once.
    Tamsel::Callback DisplayPrizes(const Prize::List& prizes);
    Tamsel::Callback MixAndDisplayPrizes(const std::vector<Prize::List>& prizeSet);
    void Clear();

private:
    void WhenDisabled() override;

    Engine::Routine Reveal(Tamsel::Callback done);

    bool animated = false;
    /// Keeps the unique prizes that were claimed already in the list.
    bool showClaimed = false;
    Engine::Ref<PrizeDisplayer> prizeDisplayer;
    bool clearOnDisable = true;

    std::vector<Engine::Ref<PrizeDisplayer>> prizeDisplayers;
};
