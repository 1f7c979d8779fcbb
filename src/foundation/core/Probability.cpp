#include "foundation/core/Probability.h"

float Core::RandomProbability::RandomFromDensityBlocks(const Engine::Curve& blocks) {
    const auto& keys = blocks.keys;
    std::vector<Probability<std::size_t>> weights;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        weights.push_back({i, (keys[i + 1].time - keys[i].time) * keys[i].value});
    }
    const std::size_t block = GetRandomProbable(weights);
    return Engine::Random::Real(keys.at(block).time, keys.at(block + 1).time);
}
