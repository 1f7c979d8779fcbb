#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "rules/MindAction.h"

/// The kinds of powerup that the board has, each with its model below.
enum class PowerupKind : std::uint8_t { Swap, Incinerate, BackOne, Bomb, Vacuum };

/// One bit for each kind that a side's stones make it immune to.
using PowerupImmunities = std::uint8_t;

constexpr PowerupImmunities ImmunityTo(PowerupKind kind) {
    return static_cast<PowerupImmunities>(1U << static_cast<unsigned>(kind));
}

/// The model of one powerup of the side to move. It pays from the model's store, occurs at most once in a plan, and
/// leaves the plan open.
class MindPowerup : public MindAction {
public:
    static std::unique_ptr<MindPowerup> Make(PowerupKind kind, int cost);

    PowerupKind Kind() const { return kind; }
    int Cost() const { return cost; }
    /// The model's store can pay for it.
    bool IsAvailable(const MindBoard& mindBoard) const { return mindBoard.GetScore() >= cost; }
    bool IsExhausted(const MindBoard& mindBoard) const override;

    /// Whether the other side's immunities turn this use aside: it is paid for, and moves no stone.
    virtual bool IsTurnedAside(const MindBoard& mindBoard, const MoveIndex& choice, PowerupImmunities otherSide) const;
    /// Uses it for the side to move, as `MindBoard::Apply` makes a move: false, and nothing changed, where the side
    /// cannot pay for it or the pit is none that it may be aimed at. A use that the other side's immunities turn aside
    /// is only paid for.
    bool Use(MindBoard& mindBoard, const MoveIndex& choice, PowerupImmunities otherSide) const;

protected:
    MindPowerup(PowerupKind kind, int cost) : kind(kind), cost(cost) {}

private:
    void OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const final;
    virtual void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& choice) const = 0;

    PowerupKind kind;
    int cost;
};

/// One that is aimed at a pit.
class MindSlotPowerup : public MindPowerup {
public:
    void GetMovePossibilityIndexes(const MindBoard& mindBoard, std::vector<MoveIndex>& choices) const final;

protected:
    using MindPowerup::MindPowerup;
    /// By default, the planning side's pits that hold stones.
    virtual bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const;
};

/// The stones of the pit go back to the pit before it, passing over a store.
class MindBackOne : public MindSlotPowerup {
public:
    explicit MindBackOne(int cost) : MindSlotPowerup(PowerupKind::BackOne, cost) {}

private:
    std::string Name() const override { return "Back One"; }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};

class MindBomb : public MindSlotPowerup {
public:
    explicit MindBomb(int cost) : MindSlotPowerup(PowerupKind::Bomb, cost) {}

private:
    std::string Name() const override { return "Bomb"; }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};

class MindIncinerate : public MindSlotPowerup {
public:
    explicit MindIncinerate(int cost) : MindSlotPowerup(PowerupKind::Incinerate, cost) {}
    /// Only a flame in the immune side's own pits is turned aside.
    bool IsTurnedAside(const MindBoard& mindBoard, const MoveIndex& choice, PowerupImmunities otherSide) const override;

private:
    std::string Name() const override { return "Incinerate"; }
    bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const override {
        return mindBoard.GetBalls(pit) > 0;
    }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override { mindBoard.SetBalls(pit, 0); }
};

class MindSwap : public MindSlotPowerup {
public:
    explicit MindSwap(int cost) : MindSlotPowerup(PowerupKind::Swap, cost) {}

private:
    std::string Name() const override { return "Swap"; }
    bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const override;
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};

class MindVacuum : public MindSlotPowerup {
public:
    explicit MindVacuum(int cost) : MindSlotPowerup(PowerupKind::Vacuum, cost) {}

private:
    std::string Name() const override { return "Vacuum"; }
    bool Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const override {
        return mindBoard.GetBalls(pit) == 0;
    }
    void OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const override;
};
