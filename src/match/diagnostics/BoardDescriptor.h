#pragma once

#include <optional>

#include "match/board/BoardDesign.h"
#include "match/moves/PlayerAction.h"

class Profile;

/// A snapshot of a game that fits on one line of a failure report.
class BoardDescriptor {
public:
    /// Numbers an action: -1 for none, and throwing for one that it does not list.
    struct BoardDescriptionIndexer {
        virtual ~BoardDescriptionIndexer() = default;
        virtual int GetMoveIndex(Engine::Ref<PlayerAction> playerAction) const = 0;
    };

    struct BoardInfoSupplier {
        virtual ~BoardInfoSupplier() = default;
        virtual std::optional<PlayerActionIndex> GetLastActionIndex() const = 0;
        virtual std::optional<PlayerActionIndex> GetMidActionIndex() const = 0;
    };

    /// A profile with a place in the campaign.
    struct RankedChallenger {
        virtual ~RankedChallenger() = default;
        virtual int ChallengerIndex() const = 0;
        virtual int ChallengerLevel() const = 0;
    };

    static inline Engine::Ref<BoardDescriptionIndexer> Indexer;
    static inline Engine::Ref<BoardInfoSupplier> InfoSupplier;

    explicit BoardDescriptor(const ::Board& board);

    /// The fields below in their order, joined by blanks.
    std::string Parse() const;

    int ReportVersion = 1;
    std::string BuildVersion;
    bool Recycled = false;
    int Turns = 0;
    BoardDesign Board;
    Engine::Ref<RankedChallenger> Challenger;
    std::optional<PlayerActionIndex> PlayerLastMove;
    int PlayerTurn = 0;
    std::optional<PlayerActionIndex> PlayerMidMove;

private:
    static std::string ParseAction(const std::optional<PlayerActionIndex>& action);

    std::string ParseBoard() const;
    std::string ParseChallenger() const;
};

/// Reserved for reading such a line back.
struct BoardParser {
    static std::string Parse(const Board& /*board*/) { return {}; }
    static std::optional<BoardDescriptor> GetDescriptor(std::string_view /*boardData*/) { return std::nullopt; }

    Engine::Ref<Board> board;
};
