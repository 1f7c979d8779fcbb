/*
 * Shapes draws from one 64-bit Mersenne Twister that is shared for the run. Every draw advances
 * it, so the order of calls matters as much as the seed.
 */
#include "engine/base/Random.h"

#include <numbers>
#include <random>

#include "engine/base/Shared.h"

namespace Engine::Random {
namespace {

// The standard fixes this generator's output but not that of its distributions, so the draws are shaped here.
struct Source {
    std::mt19937_64 generator;
};

std::uint64_t Next() {
    return Shared<Source>().generator();
}

}  // namespace

void Seed(std::uint64_t seed) {
    Shared<Source>().generator.seed(seed);
}

int Integer(int low, int high) {
    if (high <= low) {
        return low;
    }
    // Subtracted in 64 bits, since the distance between two ints can overflow an int. For 2 to 5
    // the count is 3, and a draw of 10 gives 2 + 1 = 3.
    const auto count = static_cast<std::uint64_t>(std::int64_t{high} - low);
    return static_cast<int>(low + static_cast<std::int64_t>(Next() % count));
}

float Real(float low, float high) {
    // A float holds every integer of 24 bits exactly, so the fraction reaches both 0 and 1.
    constexpr std::uint64_t kSteps = (1U << 24U) - 1;
    return std::lerp(low, high, static_cast<float>(Next() & kSteps) / static_cast<float>(kSteps));
}

struct Aside::Kept {
    std::mt19937_64 generator;
};

Aside::Aside() : kept(std::make_unique<Kept>(Kept{Shared<Source>().generator})) {}

Aside::~Aside() {
    Shared<Source>().generator = kept->generator;
}

Vec2 InsideCircle() {
    const float angle = Real(0, 2 * std::numbers::pi_v<float>);
    // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    return Vec2{std::cos(angle), std::sin(angle)} * std::sqrt(Real());
}

}  // namespace Engine::Random
