#pragma once

#include "foundation/core/Testable.h"
#include "match/board/Ball.h"
#include "match/board/Intercept.h"
#include "match/board/Player.h"

/// Fills one side's pits with that side's own types of stone: when the turns start, after a tie, and whenever a
/// tutorial or a powerup sets a count.
class SlotPopulator : public Engine::Component,
                      public Player::PlayerStartListener,
                      public Ball::MoveCompleteListener,
                      public Recyclable,
                      public Zekko::Testable {
public:
    struct SlotPopulateListener {
        virtual ~SlotPopulateListener() = default;
        virtual void OnSlotPopulateInitiated(Player& player, const BoardDesign::SlotDesign& slotDesign) = 0;
        virtual void OnSlotPopulateComplete(Player& player) = 0;
    };

    /// How long `PopulateSlots` takes.
    static constexpr float populateTime = 1;

    static void Describe(Engine::TypeBuilder<SlotPopulator>& type);

    void AddSlotPopulateListener(Engine::Ref<SlotPopulateListener> listener) { SlotPopulateListeners.Add(listener); }
    void RemoveSlotPopulateListener(Engine::Ref<SlotPopulateListener> listener) {
        SlotPopulateListeners.Remove(listener);
    }

    /// From the first there is of the test design, the side's preset, the direct design and a random one.
    void Populate();
    /// Adds the design's stones to those already there, each after a short random delay.
    void PopulateSlots(const BoardDesign::SlotDesign& slotDesign);
    /// Makes the slot hold exactly this many, at once.
    void SetPopulation(Slot& slot, int amount);
    /// The same, but in sight: the stones that come drop in from above, and those that go are destroyed.
    void SetPopulationInSight(Slot& slot, int amount);
    void ReplaceBall(Ball& ballToReplace, Ball& ballTemplate);
    Ball& GetRandomBall(Engine::Ref<Profile> profile) const;
    /// The most stones that a random fill puts into one pit.
    int LargestDrawnCount() const { return initialAmount + initialAmountVariance; }

    void OnRecycle() override;

    /// Lasts until the first recycle.
    std::optional<BoardDesign::SlotDesign> directSlotDesign;
    /// Lets online play agree on the counts before they are used.
    std::optional<Intercept<void(const BoardDesign::SlotDesign&)>> intercept;

private:
    void WhenLoaded() override;
    void OnPlayerStart() override { Populate(); }
    void OnMoveComplete(Ball& ball) override;
    BoardDesign::SlotDesign DrawDesign() const;
    void DropBalls(Engine::Ref<Slot> slot, int amount);
    Ball& InjectBall(Slot& slot, Engine::Vec3 offset = {});

    Engine::Listeners<SlotPopulateListener> SlotPopulateListeners;
    int initialAmount = 4;
    int initialAmountVariance = 1;
    Engine::Ref<Engine::Clip> boardAnimation;
    Engine::Ref<Ball> defaultBall;
    bool testDesign = false;
    BoardDesign::SlotDesign testSlotDesign;
    Engine::Ref<Player> player;
};
