#pragma once

#include <cstdint>

namespace Engine {

/// Tells whether a `Tracked` object still exists. Trivially copyable; a default one is never alive.
class Lifetime {
public:
    bool IsAlive() const { return slot != nullptr && *slot == generation; }
    bool operator==(const Lifetime&) const = default;

private:
    friend class Tracked;

    std::uint64_t* slot = nullptr;
    std::uint64_t generation = 0;
};

/// The base of everything a `Ref` can point to. Nodes, components and assets have it already; a plain class takes it
/// to be a listener or to own a closure. A copy is a new object with a lifetime of its own.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { EndLifetime(); }

    Lifetime GetLifetime() const { return lifetime; }

protected:
    /// Empties every reference to this object ahead of its destructor.
    void EndLifetime();

private:
    Lifetime lifetime;
};

/// Wraps a closure so that it does nothing once `owner` is gone, which makes a captured `this` safe to keep.
template <class Work>
auto TiedTo(const Tracked& owner, Work work) {
    return [lifetime = owner.GetLifetime(), work = static_cast<Work&&>(work)](auto&&... args) mutable {
        if (lifetime.IsAlive()) {
            work(static_cast<decltype(args)>(args)...);
        }
    };
}

}  // namespace Engine
