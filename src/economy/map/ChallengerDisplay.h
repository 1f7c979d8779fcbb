#pragma once

#include <optional>
#include <vector>

#include "economy/map/MapNodeDisplay.h"

namespace Engine {
class Image;
class RichText;
}  // namespace Engine

/// A challenger's node: available once the player has reached its level, and completed once the player is past it.
class ChallengerDisplay : public MapNodeDisplay {
public:
    /// A component above the node that gives it its level.
    class LevelProvider {
    public:
        virtual ~LevelProvider() = default;
        virtual int GetLevel(const ChallengerDisplay& node) = 0;
    };

    static void Describe(Engine::TypeBuilder<ChallengerDisplay>& type);

    /// 0 without a provider.
    int Level();
    bool IsAvailable() override;
    bool IsCompleted() override;

protected:
    void OnOpenNode() override;
    void OnUpdateDisplay() override;
    /// Opens the popup by itself, once, for the level that the campaign asks that of.
    void OnUnlockDisplay() override;
    void WhenEnabled() override { UpdateStars(); }

private:
    void UpdateStars();

    std::vector<Engine::Ref<Engine::RichText>> levelTexts;

    std::optional<int> level;
};

/// The node of a generated challenger.
class NodeChallengerDisplay : public ChallengerDisplay {
public:
    static void Describe(Engine::TypeBuilder<NodeChallengerDisplay>& type);
};

/// The node of a hand-made challenger, with a portrait.
class MainChallengerDisplay : public ChallengerDisplay {
public:
    static void Describe(Engine::TypeBuilder<MainChallengerDisplay>& type);

protected:
    void OnUpdateDisplay() override;

private:
    std::vector<Engine::Ref<Engine::Image>> challengerImages;
};

/// A hand-made challenger's node whose stars can be tapped for an explanation.
class CurrentChallengerDisplay : public MainChallengerDisplay {
public:
    static void Describe(Engine::TypeBuilder<CurrentChallengerDisplay>& type);

    void OnTapRankDisplay();
};
