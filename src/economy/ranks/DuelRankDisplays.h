#pragma once

#include "economy/ranks/DuelRankList.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Label;
class Rect;
}  // namespace Engine
class PrizeDisplayManager;

/// The root of a tier's badge: the sub-rank's name beneath it, and a pip for each step the sub-rank stands above the
/// tier's lowest.
class DuelRankIconDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DuelRankIconDisplay>& type);

    /// None hides the sub-rank.
    void DisplaySubRank(const DuelSubRank& duelSubRank);

    /// Optional.
    Engine::Ref<Engine::Label> subRankText;
    /// Optional: what the text stands on, shown with it.
    Engine::Ref<Engine::Node> subRankPanel;
    /// Optional, lowest first.
    std::vector<Engine::Ref<Engine::Node>> pips;
};

/// A rank as its tier's badge, with the number of points beside it.
class DuelRankDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DuelRankDisplay>& type);

    /// Its own list, or else the rank manager's.
    Engine::Ref<DuelRankList> GetDuelRankList() const;

    void Display(int rankValue);
    /// `Null` shows no badge.
    void Display(const DuelSubRank& duelSubRank);
    /// The badge without a sub-rank.
    void Display(const Engine::Ref<DuelRank>& duelRank);

    Engine::Ref<Engine::Rect> rankIcon;
    /// Optional.
    Engine::Ref<Engine::Label> rankValueText;
    Engine::Ref<DuelRankList> duelRankList;
    DuelSubRank showingDuelSubRank;

private:
    void ShowBadge(const Engine::Ref<DuelRank>& duelRank, const DuelSubRank& shownSubRank);
};

/// A tier's name, badge and rank-up prizes.
class DuelRankInfoDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DuelRankInfoDisplay>& type);

    void Display(const Engine::Ref<DuelRank>& duelRank);

    Engine::Ref<Engine::Label> leagueName;
    Engine::Ref<DuelRankDisplay> duelRankDisplay;
    Engine::Ref<PrizeDisplayManager> prizeDisplayManager;
};

/// A rank in a list row: the tier's small icon, the sub-rank's name and a glow in the tier's colour.
class DuelRankMiniDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DuelRankMiniDisplay>& type);

    void Display(int rank);

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> subRank;
    Engine::Ref<Engine::Image> glow;
};

/// The tier's colour with the image's own alpha.
void TintKeepingAlpha(Engine::Image& image, Engine::Color color);
