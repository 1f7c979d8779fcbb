#pragma once

#include "engine/reflection/Forward.h"

/// How well a game was played. The first three are shown as that many stars; the last two have a star of their own.
enum class Rank { None, One, Two, Three, Superb, Perfect };

void Describe(Engine::EnumBuilder<Rank>& type);

/// Grades one side's play for the game's results.
class Ranker {
public:
    virtual ~Ranker() = default;

    static float GetRankRatio(Rank rank) { return static_cast<float>(rank) / 10; }

    Rank GetRank() const { return overrideRank != Rank::None ? overrideRank : OnGetRank(); }
    /// The raw points behind the rank.
    float GetRankValue() const { return OnGetRankValue(); }
    void SetOverrideRank(Rank rank) { overrideRank = rank; }

private:
    virtual Rank OnGetRank() const = 0;
    virtual float OnGetRankValue() const = 0;

    Rank overrideRank = Rank::None;
};
