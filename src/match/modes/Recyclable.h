#pragma once

/// A component that must be reset between games or rounds. It may be told twice in a row, and while inactive. A reset
/// drops whatever an interrupted action left behind: its registrations and its delayed work.
struct Recyclable {
    virtual ~Recyclable() = default;
    virtual void OnRecycle() = 0;
};
