#pragma once

#include <span>

#include "rules/MindBoard.h"

/// How well the computer plays: a window over the ranked plans, which moves toward the best and narrows as skill grows.
struct SkillLevel {
    static SkillLevel GetSkillLevelAt(int skill);
    static SkillLevel Easy() { return GetSkillLevelAt(1000); }
    static SkillLevel Medium() { return GetSkillLevelAt(10000); }
    static SkillLevel Hard() { return GetSkillLevelAt(100000); }

    /// Picks a score from plans that are sorted best first, and gives the shortest plan to it; none without plans.
    std::vector<MindActionIndex> GetMoves(std::span<const MindBoard* const> boards) const;
    /// There must be at least one.
    MindActionIndex GetMove(std::span<const MindActionIndex> actions) const {
        return actions[PickIndex(actions.size())];
    }
    std::string ToString() const;

    int skillLevel = 0;
    /// The middle and half-width of the window, in fractions of the list from its top.
    float bestMoveRatio = 0;
    float bestMoveVariation = 0;

private:
    std::size_t PickIndex(std::size_t count) const;
};

/// A profile that says how well the computer plays for it.
struct SkillProvider {
    virtual ~SkillProvider() = default;
    virtual int GetSkillLevel() const = 0;
};
