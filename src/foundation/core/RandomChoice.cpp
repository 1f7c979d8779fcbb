#include "foundation/core/RandomChoice.h"

#include <array>

bool Core::Roll(float chance) {
    return chance >= Engine::Random::Real();
}

std::string Core::RandomString(int length) {
    static constexpr std::array<std::pair<char, char>, 3> kKinds{{{'0', '9'}, {'A', 'Z'}, {'a', 'z'}}};
    std::string text;
    for (int i = 0; i < length; ++i) {
        const auto [first, last] = kKinds[static_cast<std::size_t>(Engine::Random::Integer(0, kKinds.size()))];
        text += static_cast<char>(Engine::Random::Integer(first, last + 1));
    }
    return text;
}

bool U::Roll(float chance) {
    return Engine::Random::Real() < chance;
}
