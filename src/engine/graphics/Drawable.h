#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/scene/Component.h"

namespace Engine {

class Painter;

/// A component that takes part in drawing. Widgets draw in tree order, a parent before its children; see
/// `SortingGroup` for what is sorted instead.
class Drawable : public Component {
public:
    virtual void Draw(Painter& /*painter*/) {}
    /// Starts reading the pictures that it draws if they lie near the view, for one that is hidden for now.
    virtual void ReadAhead(const Painter& /*painter*/) const {}
    /// A number that changes with what it would draw when a member is written straight, as a colour or a sprite is,
    /// which the scene's count of changes does not see; where it stays the same, so does the picture.
    virtual std::uint64_t Look() const { return 0; }

protected:
    /// Lets the walk over the scene tell the few kinds that affect others without casting again.
    enum class Role { Plain, Sprite, Group, Fade, Mask, SpriteMask };

    explicit Drawable(Role role = Role::Plain) : Component(Drawing{}), role(role) {}

    /// Folds plain values (numbers, colours, pointers) into a look.
    template <class... T>
    static std::uint64_t Mix(std::uint64_t look, const T&... values) {
        const auto fold = [&]<class V>(const V& value) {
            // A pointer is folded in by its address, which tells one sprite from another.
            // NOLINTNEXTLINE(bugprone-sizeof-expression)
            std::array<unsigned char, sizeof(V)> bytes{};
            std::memcpy(bytes.data(), &value, bytes.size());
            for (const unsigned char byte : bytes) {
                look = (look ^ byte) * kLookPrime;
            }
        };
        (fold(values), ...);
        return look;
    }
    static constexpr std::uint64_t kLookSeed = 14695981039346656037ULL;
    static constexpr std::uint64_t kLookPrime = 1099511628211ULL;

private:
    friend class SceneDrawer;

    Role role;
};

}  // namespace Engine
