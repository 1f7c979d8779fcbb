/*
 * Turns a skill number into a position in a list of boards sorted best first, with random spread
 * around it. Higher skill moves the position towards the front and narrows the spread.
 */
#include "match/ai/SkillLevel.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Random.h"

namespace {

/// The skill that plays from the middle of the list.
constexpr float kMiddlingSkill = 100;
constexpr float kWidestVariation = 0.3f;

}  // namespace

SkillLevel SkillLevel::GetSkillLevelAt(int skill) {
    // Skill 0 gives mastery 0, a ratio of 1 and a variation of 0.3; skill 100 gives 0.5, 0.5 and
    // 0.15. Mastery approaches 1 ever more slowly.
    const float mastery = std::atan(static_cast<float>(skill) / kMiddlingSkill) / (Engine::kPi / 2);
    return {skill, 1 - mastery, Engine::Lerp(kWidestVariation, 0.0f, mastery)};
}

std::size_t SkillLevel::PickIndex(std::size_t count) const {
    const float place =
        (bestMoveRatio + Engine::Random::Real(-bestMoveVariation, bestMoveVariation)) * static_cast<float>(count);
    // The spread can overshoot both ends: 1.2 times 10 boards is 12, which becomes index 9. The
    // count must not be zero, or the subtraction wraps around.
    return std::min(static_cast<std::size_t>(std::max(place, 0.0f)), count - 1);
}

std::vector<MindActionIndex> SkillLevel::GetMoves(std::span<const MindBoard* const> boards) const {
    if (boards.empty()) {
        return {};
    }
    const int target = boards[PickIndex(boards.size())]->GetScore();
    // Takes the first board with the picked score. In the order that MindSearch gives, that is one
    // with the fewest steps.
    return (*std::ranges::find(boards, target, &MindBoard::GetScore))->Moves();
}

std::string SkillLevel::ToString() const {
    return Engine::Format("Skill Level: {} \nBest Move Ratio: {}% \nBest Move Variation: {}%", skillLevel,
                          bestMoveRatio * 100, bestMoveVariation * 100);
}
