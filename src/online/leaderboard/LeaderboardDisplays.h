#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Component.h"
#include "online/leaderboard/Flags.h"
#include "online/leaderboard/LeaderboardManager.h"
#include "online/location/CountryNames.h"
#include "online/location/LocationManager.h"
#include "ui/framework/Page.h"
#include "ui/lists/LayoutRecycler.h"

class DuelRankMiniDisplay;

/// One board as a list that makes displays only for the rows in view, and jumps to the player's own row.
class PlayerEntryRecycler : public Tamsel::LayoutRecycler<PlayerEntry>,
                            public LeaderboardManager::Board::LeaderboardUpdatedListener {
public:
    enum class LeaderboardType { Global = 0, Country = 1 };

    struct LeaderboardDisplayUpdatedListener {
        virtual ~LeaderboardDisplayUpdatedListener() = default;
        virtual void OnLeaderboardDisplayUpdated() = 0;
    };

    /// The own row's height; the row template is 70 lower.
    static constexpr float kSelfHeight = 200;
    /// The space before a row that follows a gap in the positions.
    static constexpr float kGapPadding = 400;

    static void Describe(Engine::TypeBuilder<PlayerEntryRecycler>& type);

    LeaderboardManager::Board* GetLeaderboard() const;
    std::vector<PlayerEntry> GetEntries() const;
    /// -1 where the player has no row.
    int GetSelfIndex() const;
    const PlayerEntry* GetEntry(const std::string& id) const;
    void ScrollToSelf();
    void ScrollToTop();
    /// Row i's position less row i - 1's; 0 for the first.
    int GetPlayersBefore(int index) const;

    void AddLeaderboardDisplayUpdatedListener(Engine::Ref<LeaderboardDisplayUpdatedListener> listener) {
        LeaderboardDisplayUpdatedListeners.Add(listener);
    }
    void RemoveLeaderboardDisplayUpdatedListener(Engine::Ref<LeaderboardDisplayUpdatedListener> listener) {
        LeaderboardDisplayUpdatedListeners.Remove(listener);
    }
    void TriggerLeaderboardDisplayUpdatedListeners() {
        LeaderboardDisplayUpdatedListeners.Trigger(&LeaderboardDisplayUpdatedListener::OnLeaderboardDisplayUpdated);
    }

    void OnLeaderboardUpdated(LeaderboardManager::Board& board) override;

    Engine::Listeners<LeaderboardDisplayUpdatedListener> LeaderboardDisplayUpdatedListeners;
    bool testRecycler = false;
    LeaderboardType leaderboard = LeaderboardType::Global;
    std::vector<PlayerEntry> playerEntries;
    /// Shown while the list has no rows.
    Engine::Ref<Engine::Node> emptyNote;
    /// Inside the empty note: why the board is empty, one of them shown. A country board without a country has no
    /// one on it because the player's country is not known yet.
    Engine::Ref<Engine::Node> noWinNote;
    Engine::Ref<Engine::Node> noCountryNote;

private:
    void WhenStarted() override;
    void WhenEnabled() override;
    void JumpToSelf();

    float OnGetElementHeight(int index, const PlayerEntry& element) override;
    Engine::Vec2 OnGetElementPadding(int index, const PlayerEntry& element) override;
    std::vector<PlayerEntry> OnGetElements() override;
    void OnBindElement(int index, const PlayerEntry& element, Engine::Node& elementInstance) override;

    bool scrolled = false;
    bool started = false;
};

void Describe(Engine::EnumBuilder<PlayerEntryRecycler::LeaderboardType>& type);

/// Opens the leaderboard screen.
class LeaderboardButtonDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LeaderboardButtonDisplay>& type);

    void OnTapLeaderboard();

    Engine::Ref<Tamsel::Page> leaderboardPage;
};

/// The leaderboard screen: fetches both boards whenever it opens, and shows the player's country with its flag.
class LeaderboardDisplay : public Engine::Component, public LocationManager::LocationReceivedListener {
public:
    static void Describe(Engine::TypeBuilder<LeaderboardDisplay>& type);

    void SetCountry(const LocationInformation& locationInformation);
    void OnLocationReceived() override;

    Engine::Ref<Engine::Label> countryText;
    Engine::Ref<Ambassador::Flag> countryflag;
    Engine::Ref<Tamsel::Page> global;
    Engine::Ref<Tamsel::Page> country;
    float selectedAlpha = 1;
    float bgAlpha = 1;
    /// Shown in place of the country's name while none is known.
    std::string unknownCountry;
    /// The names to show for the lookup's English ones.
    Engine::Ref<CountryNames> countryNames;

private:
    void WhenEnabled() override;
    void WhenStarted() override;
};

/// The player's place on one board and the board's size, with jumps to the top and to the own row.
class LeaderboardNavigateDisplay : public Engine::Component,
                                   public PlayerEntryRecycler::LeaderboardDisplayUpdatedListener {
public:
    static void Describe(Engine::TypeBuilder<LeaderboardNavigateDisplay>& type);

    /// Keeps the texts as they were while the player has no row.
    void UpdateDisplay();
    void OnTapScrollToTop();
    void OnTapScrollToSelf();
    void OnLeaderboardDisplayUpdated() override { UpdateDisplay(); }

    Engine::Ref<PlayerEntryRecycler> recycler;
    Engine::Ref<DuelRankMiniDisplay> duelRankMiniDisplay;
    Engine::Ref<Engine::Label> indexText;
    Engine::Ref<Engine::Label> totalText;

private:
    void WhenStarted() override;
    void WhenEnabled() override { UpdateDisplay(); }
};

/// One row of a board.
class EntryDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<EntryDisplay>& type);

    void Display(const PlayerEntry& entry, bool showCountry);
    void SetIndex(int index);
    void ShowChange(const PlayerEntry& entry);
    void DisplaySelf();
    void DisplayOthers();
    void SetHeightOffset(float offset);
    void SetPreviousPlayers(int numberOfPlayers);

    /// With "_{@}_" for the number.
    std::string previousPlayers = "_{@}_";
    Engine::Ref<Engine::Label> nameText;
    Engine::Ref<Engine::Label> rankText;
    Engine::Ref<Engine::Label> indexText;
    Engine::Ref<Engine::Label> indexUpText;
    Engine::Ref<Engine::Label> indexDownText;
    Engine::Ref<Engine::Label> winsText;
    Engine::Ref<Engine::Label> lossesText;
    Engine::Ref<Engine::Label> countryText;
    Engine::Ref<Engine::Label> previousPlayersText;
    Engine::Ref<Engine::Image> background;
    std::vector<Engine::Ref<Engine::Image>> backgroundGlows;
    std::vector<Engine::Ref<Engine::Node>> badges;
    Engine::Ref<Engine::Node> flagPanel;
    Engine::Ref<Engine::Node> previousPlayersPanel;
    Engine::Color defaultColor;
    Engine::Color selfColor;

private:
    float height = 0;
    Engine::Ref<DuelRankMiniDisplay> rankMiniDisplay;
    Engine::Ref<Ambassador::Flag> flag;
};
