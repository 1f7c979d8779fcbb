#pragma once

/// An asset of which the game uses one. The `Initializer` lists it, and it answers by storing itself as its class's
/// `Instance`.
class Singleton {
public:
    virtual ~Singleton() = default;
    virtual void Initialize() = 0;
};
