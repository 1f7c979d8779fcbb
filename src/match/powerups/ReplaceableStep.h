#pragma once

#include <functional>
#include <utility>

/// One step of a powerup's effect, which an immunity may take over for a use.
template <class Signature>
class ReplaceableStep {
public:
    explicit ReplaceableStep(std::function<Signature> usual) : usual(std::move(usual)) {}

    void Replace(std::function<Signature> step) { replacement = std::move(step); }
    void Restore() { replacement = nullptr; }

    template <class... Args>
    auto operator()(Args&&... args) const {
        // A copy, since a step that completes the powerup is restored while it runs.
        return std::function(replacement ? replacement : usual)(std::forward<Args>(args)...);
    }

private:
    std::function<Signature> usual;
    std::function<Signature> replacement;
};
