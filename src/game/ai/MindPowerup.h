#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "rules/MindAction.h"

class Powerup;

/// The model of one real powerup of the planning side's stack. It pays from the model's store, occurs at most once in a
/// plan, and leaves the plan open. It knows nothing of immunities.
class MindPowerup : public MindAction {
public:
    /// Null for a kind that has no model.
    static std::unique_ptr<MindPowerup> Of(Powerup& powerup);

    void SetPowerup(Powerup& real);
    Engine::Ref<Powerup> GetPowerup() const { return powerup; }
    /// The model's store can pay for it.
    bool IsAvailable(const MindBoard& mindBoard) const { return mindBoard.GetScore() >= cost; }
    bool IsExhausted(const MindBoard& mindBoard) const override;

private:
    void OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const final;
    virtual void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& choice) const = 0;

    Engine::Ref<Powerup> powerup;
    int cost = 0;
};

/// One that is aimed at a pit.
class MindSlotPowerup : public MindPowerup {
public:
    void GetMovePossibilityIndexes(const MindBoard& mindBoard, std::vector<MoveIndex>& choices) const final;

protected:
    /// By default, the planning side's pits that hold stones.
    virtual bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const;
};

/// Unlike the real one, it does not pass over a store.
class MindBackOne : public MindSlotPowerup {
    std::string Name() const override { return "Back One"; }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};

class MindBomb : public MindSlotPowerup {
    std::string Name() const override { return "Bomb"; }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};

class MindIncinerate : public MindSlotPowerup {
    std::string Name() const override { return "Incinerate"; }
    bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const override {
        return mindBoard.GetBalls(pit) > 0;
    }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override { mindBoard.SetBalls(pit, 0); }
};

class MindSwap : public MindSlotPowerup {
    std::string Name() const override { return "Swap"; }
    bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const override;
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};

class MindVacuum : public MindSlotPowerup {
    std::string Name() const override { return "Vacuum"; }
    bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const override {
        return mindBoard.GetBalls(pit) == 0;
    }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};
