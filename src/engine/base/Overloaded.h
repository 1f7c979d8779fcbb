#pragma once

namespace Engine {

/// One visitor of a variant made of a lambda for each of its kinds.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace Engine
