#pragma once

#include "engine/base/Signal.h"
#include "engine/math/Vector.h"
#include "ui/framework/ButtonAnimatable.h"
#include "ui/framework/Page.h"

class ChallengerMapDisplay;
class LockDisplay;

/// One stop on the campaign's map, with a locked, an unlocked and a completed page. A node that was completed since its
/// last update celebrates that, scrolls the map on and unlocks the next.
class MapNodeDisplay : public Engine::Component,
                       public Tamsel::ButtonAnimatable::StatusProvider,
                       public Tamsel::ButtonAnimatable::Handler {
public:
    static void Describe(Engine::TypeBuilder<MapNodeDisplay>& type);

    virtual bool IsAvailable() = 0;
    virtual bool IsCompleted() = 0;
    bool IsAvailableOnMap() { return isNodeReachedOnMap && IsAvailable(); }
    /// The node after this one is reached.
    bool LetsPass() { return !blockProgression || IsCompleted(); }
    bool ShouldScrollTo() const { return isScrollTarget; }
    Engine::Vec3 MapPosition() const;

    void UpdateDisplay(bool reached);
    void UpdateDisplay() { UpdateDisplay(isNodeReachedOnMap); }
    Tamsel::Page& GetActivePage();
    /// Shows the page that is due, without animation.
    void SetActivePage();
    void ShowUnlock();
    /// Draws the eye to the node.
    void FocusAsActive();

    void OnTapNode();
    Tamsel::ButtonAnimatable::Status GetStatus() override;
    bool OnPlayButtonAnimation(Tamsel::ButtonAnimatable& button) override;

    ChallengerMapDisplay& Map() const;
    /// Empty at the ends of the map.
    Engine::Ref<MapNodeDisplay> GetPreviousMapNodeDisplay() const;
    Engine::Ref<MapNodeDisplay> GetNextMapNodeDisplay() const;

    /// The state at the last update. Both start true, so the first update animates nothing; an onboarding may preset
    /// them to force or suppress an animation.
    bool wasAvailableOnMap = true;
    bool wasCompleted = true;
    /// The node has finished showing its unlock.
    Engine::Signal<> OnUnlock;

protected:
    virtual bool TransitionToUnlocked() const { return true; }
    virtual bool TransitionToCompleted() const { return true; }
    virtual void OnDisplayCompleted();
    /// The node has become available. It stays as it is until the one before unlocks it.
    virtual void OnDisplayAvailableOnMap() {}
    virtual void OnOpenNode() = 0;
    virtual void OnUpdateDisplay() = 0;
    virtual void OnUnlockDisplay() {}

    void WhenDisabled() override;

private:
    Tamsel::Page& PageFor(bool available, bool done) const;
    void Present(bool available, bool done);
    Engine::Ref<LockDisplay> Lock() const;
    void FinishUnlock();
    void UnlockNext();

    Engine::Ref<Tamsel::Page> locked;
    Engine::Ref<Tamsel::Page> unlocked;
    Engine::Ref<Tamsel::Page> completed;
    bool blockProgression = true;

    bool isNodeReachedOnMap = false;
    bool isScrollTarget = false;
    /// The pages lag behind the state, while an animation runs or is waited for.
    bool isBehind = false;
};
