#pragma once

#include "economy/ranks/DuelRankList.h"
#include "engine/scene/Component.h"
#include "ui/lists/ListDisplaySet.h"

namespace Engine {
class Image;
class Label;
class Rect;
class Slider;
class Sprite;
}  // namespace Engine
class DuelRankInfoDisplay;

/// One sub-rank's mark on a tier's meter, at the height of its base value.
class SubRankThresholdDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SubRankThresholdDisplay>& type);

    void Display(const DuelSubRank& duelSubRank);
    void SetSubRankPosition(const DuelSubRank& duelSubRank);
    /// Where the base value lies between the tier's minimum and the next tier's, 0 to 1; 1 in the top tier.
    static float GetThresholdRatio(const DuelSubRank& duelSubRank);

    Engine::Ref<Engine::Label> subRankBaseValue;
    Engine::Ref<Engine::Label> subRankText;
    Engine::Ref<Engine::Image> subRankIcon;
    Engine::Ref<Engine::Image> marker;
    Engine::Ref<Engine::Image> markerGlow;
    /// By the sub-rank's place in its tier.
    std::vector<Engine::Ref<Engine::Sprite>> markerSprites;
    Engine::Ref<Engine::Rect> parent;
    Engine::Ref<Engine::Rect> rectTransform;
};

/// The marks of all sub-ranks of one tier, on the displays below it.
class SubRankThresholdSetDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SubRankThresholdSetDisplay>& type);

    void Display(const Engine::Ref<DuelRank>& duelRank);

    ListDisplaySet<DuelSubRank, SubRankThresholdDisplay> listDisplaySet;
};

/// A tier as a scale from its minimum to the next tier's, filled up to the player's rank.
class DuelRankMeterDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DuelRankMeterDisplay>& type);

    void Display(const Engine::Ref<DuelRank>& duelRank);
    /// Where `rank` stands between the tier's minimum and the next tier's, 0 to 1; 1 in the top tier.
    static float GetTierRatio(const Engine::Ref<DuelRank>& duelRank, int rank);

    std::vector<Engine::Ref<Engine::Sprite>> subRankHandles;
    std::vector<Engine::Ref<Engine::Sprite>> duelRankGems;
    /// Both optional.
    Engine::Ref<Engine::Image> subRankHandle;
    Engine::Ref<Engine::Image> duelRankGem;
    std::vector<Engine::Ref<Engine::Image>> subRankContextImages;
    std::vector<Engine::Ref<Engine::Image>> duelRankContextImages;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<SubRankThresholdSetDisplay> subRankThresholdSetDisplay;

private:
    void WhenCreated() override;
    void ShowFill(bool fill, bool handle) const;
};

/// One tier in the tier list: its information above its meter.
class LeagueDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LeagueDisplay>& type);

    void Display(const Engine::Ref<DuelRank>& shown);

    Engine::Ref<DuelRank> duelRank;
    Engine::Ref<DuelRankMeterDisplay> duelRankMeterDisplay;
    Engine::Ref<DuelRankInfoDisplay> duelRankInfoDisplay;

private:
    void WhenStarted() override { Display(duelRank); }
};
