/*
 * Draws the leaderboards and the player's own place on them. Opening the screen asks the manager
 * for fresh boards; when a board reports new rows, its list refreshes and then tells its own
 * listeners, such as the navigation panel. The list hands each row in view to a row display, which
 * is reused for other entries, so each binding has to undo what the last one left. Row heights and
 * gaps are worked out in the list, but the row display also resizes itself, and the two must
 * agree.
 */
#include "online/leaderboard/LeaderboardDisplays.h"

#include "economy/ranks/DuelRankDisplays.h"
#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Numbers.h"
#include "foundation/localization/TranslateField.h"
#include "online/leaderboard/Leaderboard.h"
#include "online/multiplayer/DuelPlayer.h"

ULVARO_REGISTER(PlayerEntryRecycler);
ULVARO_REGISTER(LeaderboardButtonDisplay);
ULVARO_REGISTER(LeaderboardDisplay);
ULVARO_REGISTER(LeaderboardNavigateDisplay);
ULVARO_REGISTER(EntryDisplay);

namespace {

constexpr float kMiddle = 0.5f;

// Labels are optional: one that is not set is skipped, so callers need no check of their own.
void Show(const Engine::Ref<Engine::Label>& label, std::string_view text) {
    if (label)
        label->SetText(text);
}

/// The panel that a text sits on: its parent.
void ShowPanelOf(const Engine::Ref<Engine::Label>& label, bool shown) {
    if (!label)
        return;
    if (const Engine::Ref<Engine::Node> panel = label->GetNode().Parent())
        panel->SetActive(shown);
}

// Fills the first slot only: "_{@}_ players" with "12" gives "12 players". A phrase without the
// slot comes back unchanged.
std::string ReplaceNumber(std::string phrase, const std::string& number) {
    constexpr std::string_view kSlot = "_{@}_";
    if (const std::size_t at = phrase.find(kSlot); at != std::string::npos)
        phrase.replace(at, kSlot.size(), number);
    return phrase;
}

}  // namespace

void Describe(Engine::EnumBuilder<PlayerEntryRecycler::LeaderboardType>& type) {
    type.Value("Global", PlayerEntryRecycler::LeaderboardType::Global)
        .Value("Country", PlayerEntryRecycler::LeaderboardType::Country);
}

void PlayerEntryRecycler::Describe(Engine::TypeBuilder<PlayerEntryRecycler>& type) {
    type.Base<Tamsel::LayoutRecyclerBase>()
        .Field("testRecycler", &PlayerEntryRecycler::testRecycler)
        .Field("leaderboard", &PlayerEntryRecycler::leaderboard)
        .Field("playerEntries", &PlayerEntryRecycler::playerEntries)
        .Field("emptyNote", &PlayerEntryRecycler::emptyNote)
        .Field("noWinNote", &PlayerEntryRecycler::noWinNote)
        .Field("noCountryNote", &PlayerEntryRecycler::noCountryNote)
        .Method("ScrollToSelf", &PlayerEntryRecycler::ScrollToSelf)
        .Method("ScrollToTop", &PlayerEntryRecycler::ScrollToTop);
}

// Null while there is no manager, so callers have to check.
LeaderboardManager::Board* PlayerEntryRecycler::GetLeaderboard() const {
    const auto manager = LeaderboardManager::Instance();
    if (!manager)
        return nullptr;
    return leaderboard == LeaderboardType::Global ? &manager->GlobalBoard() : &manager->CountryBoard();
}

// Returns a copy, either of the rows set by hand for testing or of the board's current ones.
// Without a board it is empty.
std::vector<PlayerEntry> PlayerEntryRecycler::GetEntries() const {
    if (testRecycler)
        return playerEntries;
    const LeaderboardManager::Board* board = GetLeaderboard();
    return board != nullptr ? board->Entries() : std::vector<PlayerEntry>{};
}

std::vector<PlayerEntry> PlayerEntryRecycler::OnGetElements() {
    std::vector<PlayerEntry> rows = GetEntries();
    if (emptyNote)
        emptyNote->SetActive(rows.empty());
    // Only a country board can lack a country. The two inner notes are set on every call, with or
    // without rows, so the right one is already chosen when the empty note appears.
    const bool countryUnknown = leaderboard == LeaderboardType::Country && Stands::CurrentCountryCode().empty();
    if (noWinNote)
        noWinNote->SetActive(!countryUnknown);
    if (noCountryNote)
        noCountryNote->SetActive(countryUnknown);
    return rows;
}

int PlayerEntryRecycler::GetSelfIndex() const {
    const std::string self = LeaderboardManager::SelfId();
    const std::vector<PlayerEntry> rows = GetEntries();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // An empty own id matches nothing; otherwise a row with an empty id would pass for the
        // player's.
        if (!self.empty() && rows[i].userId == self)
            return static_cast<int>(i);
    }
    return -1;
}

const PlayerEntry* PlayerEntryRecycler::GetEntry(const std::string& id) const {
    // Searches the stored rows and not GetEntries(), whose copy would be gone on return. The
    // pointer leads into that vector, so it must not be kept past the next change of the rows.
    const std::vector<PlayerEntry>& rows = testRecycler ? playerEntries : elements;
    for (const PlayerEntry& row : rows) {
        if (row.userId == id)
            return &row;
    }
    return nullptr;
}

void PlayerEntryRecycler::ScrollToSelf() {
    if (const int self = GetSelfIndex(); self >= 0)
        SmoothScrollToIndex(self, kMiddle);
}

void PlayerEntryRecycler::ScrollToTop() {
    // An empty list has no row 0 to scroll to.
    if (!elements.empty())
        SmoothScrollToIndex(0, kMiddle);
}

int PlayerEntryRecycler::GetPlayersBefore(int index) const {
    if (index <= 0 || index >= static_cast<int>(elements.size()))
        return 0;
    // Positions can jump where the rows around the player follow the top list: a row at 57 after
    // one at 10 gives 47, and neighbours give 1.
    return elements[static_cast<std::size_t>(index)].index - elements[static_cast<std::size_t>(index) - 1].index;
}

// The list refreshes before its listeners are told. It does not jump here; clearing the flag
// leaves that to the next time the list is enabled.
void PlayerEntryRecycler::OnLeaderboardUpdated(LeaderboardManager::Board& /*board*/) {
    Refresh();
    TriggerLeaderboardDisplayUpdatedListeners();
    scrolled = false;
}

void PlayerEntryRecycler::WhenStarted() {
    LayoutRecyclerBase::WhenStarted();
    if (LeaderboardManager::Board* board = GetLeaderboard())
        board->AddLeaderboardUpdatedListener(this);
    // With no rows yet the flag stays clear, so enabling the list later still makes the jump.
    if (!scrolled && !elements.empty())
        JumpToSelf();
    // Set last: an enable that comes before the start must not jump, as the list is not set up by
    // then.
    started = true;
}

void PlayerEntryRecycler::WhenEnabled() {
    LayoutRecyclerBase::WhenEnabled();
    if (started && !scrolled)
        JumpToSelf();
}

// Moves at once, unlike ScrollToSelf(). The flag is set even when the player has no row, so one
// try is made until the board next updates.
void PlayerEntryRecycler::JumpToSelf() {
    if (const int self = GetSelfIndex(); self >= 0)
        ScrollToIndex(self, kMiddle);
    scrolled = true;
}

float PlayerEntryRecycler::OnGetElementHeight(int index, const PlayerEntry& element) {
    // This height has to match what DisplaySelf() gives the row: a template of 130 plus its offset
    // of 70 makes 200. Change them together, or the own row no longer fits its slot.
    if (DuelPlayer::Self() && element.IsSelf())
        return kSelfHeight;
    return LayoutRecycler<PlayerEntry>::OnGetElementHeight(index, element);
}

Engine::Vec2 PlayerEntryRecycler::OnGetElementPadding(int index, const PlayerEntry& element) {
    // Positions 10 and 11 get no space between them, while 10 and 12 do. The index test comes
    // first because row 0 has no row before it to read.
    if (index > 0 && element.index - elements[static_cast<std::size_t>(index) - 1].index >= 2)
        return {kGapPadding, 0};
    return {};
}

void PlayerEntryRecycler::OnBindElement(int index, const PlayerEntry& element, Engine::Node& elementInstance) {
    // Inactive displays are included, since a row taken for reuse may still be switched off.
    const Engine::Ref<EntryDisplay> display = elementInstance.FindBelow<EntryDisplay>(Engine::Include::Inactive);
    if (!display)
        return;
    // Only the global board shows flags; on a country board they would all be the same.
    display->Display(element, leaderboard == LeaderboardType::Global);
    display->SetPreviousPlayers(GetPlayersBefore(index));
}

void LeaderboardButtonDisplay::Describe(Engine::TypeBuilder<LeaderboardButtonDisplay>& type) {
    type.Field("leaderboardPage", &LeaderboardButtonDisplay::leaderboardPage)
        .Method("OnTapLeaderboard", &LeaderboardButtonDisplay::OnTapLeaderboard);
}

// Without a page set, the tap does nothing.
void LeaderboardButtonDisplay::OnTapLeaderboard() {
    if (leaderboardPage)
        leaderboardPage->GoTo();
}

void LeaderboardDisplay::Describe(Engine::TypeBuilder<LeaderboardDisplay>& type) {
    type.Field("countryText", &LeaderboardDisplay::countryText)
        .Field("countryflag", &LeaderboardDisplay::countryflag)
        .Field("global", &LeaderboardDisplay::global)
        .Field("country", &LeaderboardDisplay::country)
        .Field("selectedAlpha", &LeaderboardDisplay::selectedAlpha)
        .Field("bgAlpha", &LeaderboardDisplay::bgAlpha)
        .Field("unknownCountry", &LeaderboardDisplay::unknownCountry, Redadaz::TranslateField{})
        .Field("countryNames", &LeaderboardDisplay::countryNames);
}

void LeaderboardDisplay::WhenEnabled() {
    // Runs on every opening, so the boards are fetched anew each time. The rows already held stay
    // on view until a reply has been read.
    if (const auto manager = LeaderboardManager::Instance())
        manager->UpdateLeaderboards();
    // The language may have changed since the name was last shown.
    if (const auto location = LocationManager::Instance())
        SetCountry(location->Information());
}

void LeaderboardDisplay::WhenStarted() {
    if (const auto location = LocationManager::Instance()) {
        // The country is also set right after registering, because a location that arrived earlier
        // would not be announced again.
        location->AddLocationReceivedListener(this);
        SetCountry(location->Information());
    }
}

void LeaderboardDisplay::SetCountry(const LocationInformation& locationInformation) {
    if (countryflag)
        countryflag->SetFlag(locationInformation.countryCode);
    const std::string& name = locationInformation.countryName;
    // An empty name shows the text for an unknown country. Otherwise the code and the received
    // name go to the name table, and without a table the received name is shown as it is.
    if (name.empty())
        Show(countryText, unknownCountry);
    else
        Show(countryText, countryNames ? countryNames->NameOf(locationInformation.countryCode, name) : name);
}

void LeaderboardDisplay::OnLocationReceived() {
    if (const auto location = LocationManager::Instance())
        SetCountry(location->Information());
}

void LeaderboardNavigateDisplay::Describe(Engine::TypeBuilder<LeaderboardNavigateDisplay>& type) {
    type.Field("recycler", &LeaderboardNavigateDisplay::recycler)
        .Field("duelRankMiniDisplay", &LeaderboardNavigateDisplay::duelRankMiniDisplay)
        .Field("indexText", &LeaderboardNavigateDisplay::indexText)
        .Field("totalText", &LeaderboardNavigateDisplay::totalText)
        .Method("OnTapScrollToTop", &LeaderboardNavigateDisplay::OnTapScrollToTop)
        .Method("OnTapScrollToSelf", &LeaderboardNavigateDisplay::OnTapScrollToSelf);
}

void LeaderboardNavigateDisplay::WhenStarted() {
    // From here on each refresh of the list updates these texts too, besides the update on every
    // enable.
    if (recycler)
        recycler->AddLeaderboardDisplayUpdatedListener(this);
}

void LeaderboardNavigateDisplay::UpdateDisplay() {
    if (!recycler)
        return;
    const std::vector<PlayerEntry> rows = recycler->GetEntries();
    const std::string self = LeaderboardManager::SelfId();
    // The iterator points into the local copy of the rows, which therefore has to live to the end
    // of this method. The empty id is ruled out as in GetSelfIndex().
    const auto own =
        std::ranges::find_if(rows, [&](const PlayerEntry& row) { return !self.empty() && row.userId == self; });
    if (own == rows.end())
        return;
    Show(indexText, Engine::Format("{}", own->index));
    if (duelRankMiniDisplay)
        duelRankMiniDisplay->Display(static_cast<int>(own->rank));
    const LeaderboardManager::Board* board = recycler->GetLeaderboard();
    // Reads 0 when there is no board, as can happen with test rows.
    Show(totalText, Core::Comma(board != nullptr ? board->TotalEntries() : 0));
}

void LeaderboardNavigateDisplay::OnTapScrollToTop() {
    if (recycler)
        recycler->ScrollToTop();
}

void LeaderboardNavigateDisplay::OnTapScrollToSelf() {
    if (recycler)
        recycler->ScrollToSelf();
}

void EntryDisplay::Describe(Engine::TypeBuilder<EntryDisplay>& type) {
    type.Field("previousPlayers", &EntryDisplay::previousPlayers, Redadaz::TranslateField{})
        .Field("nameText", &EntryDisplay::nameText)
        .Field("rankText", &EntryDisplay::rankText)
        .Field("indexText", &EntryDisplay::indexText)
        .Field("indexUpText", &EntryDisplay::indexUpText)
        .Field("indexDownText", &EntryDisplay::indexDownText)
        .Field("winsText", &EntryDisplay::winsText)
        .Field("lossesText", &EntryDisplay::lossesText)
        .Field("countryText", &EntryDisplay::countryText)
        .Field("previousPlayersText", &EntryDisplay::previousPlayersText)
        .Field("background", &EntryDisplay::background)
        .Field("backgroundGlows", &EntryDisplay::backgroundGlows)
        .Field("badges", &EntryDisplay::badges)
        .Field("flagPanel", &EntryDisplay::flagPanel)
        .Field("previousPlayersPanel", &EntryDisplay::previousPlayersPanel)
        .Field("defaultColor", &EntryDisplay::defaultColor)
        .Field("selfColor", &EntryDisplay::selfColor);
}

void EntryDisplay::Display(const PlayerEntry& entry, bool showCountry) {
    // The list counts an inactive display as free, so an empty row hides what it holds rather than itself.
    for (const Engine::Ref<Engine::Node>& part : GetNode().Children())
        part->SetActive(!entry.Empty);
    // Has to follow the loop above, which switches the children on and would bring a hidden flag
    // panel back.
    if (flagPanel)
        flagPanel->SetActive(showCountry && entry.HasCountry());
    if (entry.Empty)
        return;
    // Both parts are looked up once and kept while the row is reused. Inactive nodes are searched
    // because the flag's panel may just have been hidden.
    if (!rankMiniDisplay)
        rankMiniDisplay = GetNode().FindBelow<DuelRankMiniDisplay>(Engine::Include::Inactive);
    if (!flag)
        flag = GetNode().FindBelow<Ambassador::Flag>(Engine::Include::Inactive);
    if (rankMiniDisplay)
        rankMiniDisplay->Display(static_cast<int>(entry.rank));
    Show(nameText, entry.username);
    Show(rankText, Engine::Format("{}", entry.rank));
    Show(winsText, Core::Comma(entry.wins));
    Show(lossesText, Core::Comma(entry.losses));
    // Written even without a country, so that a reused row does not keep the last entry's text.
    Show(countryText, entry.country.value_or(""));
    if (flag && entry.country)
        flag->SetFlag(*entry.country);
    SetIndex(entry.index);
    ShowChange(entry);
    const bool self = entry.IsSelf();
    self ? DisplaySelf() : DisplayOthers();
    // Colours every glow, shown or not; whether a glow is visible was settled by SetIndex().
    for (const Engine::Ref<Engine::Image>& glow : backgroundGlows) {
        if (glow)
            glow->color = self ? selfColor : defaultColor;
    }
}

// Expects positions counted from 1, as the board stores them. Positions 1 to 3 glow, and badges[0]
// belongs to position 1, so position 2 shows badges[1] alone and position 4 shows none.
void EntryDisplay::SetIndex(int index) {
    Show(indexText, Core::Comma(index));
    for (const Engine::Ref<Engine::Image>& glow : backgroundGlows) {
        if (glow)
            glow->GetNode().SetActive(index < 4);
    }
    for (std::size_t i = 0; i < badges.size(); ++i) {
        if (badges[i])
            badges[i]->SetActive(static_cast<int>(i) + 1 == index);
    }
}

void EntryDisplay::ShowChange(const PlayerEntry& entry) {
    // Both panels are hidden first, so a reused row drops its old mark and an unchanged position
    // shows neither.
    ShowPanelOf(indexUpText, false);
    ShowPanelOf(indexDownText, false);
    // Taken in 64 bits, so that neither the subtraction nor the negation below can overflow.
    const std::int64_t difference = static_cast<std::int64_t>(entry.index) - static_cast<std::int32_t>(entry.pastIndex);
    if (difference > 0) {
        Show(indexUpText, Core::Comma(difference));
        ShowPanelOf(indexUpText, true);
    } else if (difference < 0) {
        Show(indexDownText, Core::Comma(-difference));
        ShowPanelOf(indexDownText, true);
    }
}

void EntryDisplay::DisplaySelf() {
    if (background)
        background->color = selfColor;
    SetHeightOffset(70);
}

// Undoes DisplaySelf() on a display that held the player's row before: the colour and the template
// height both come back.
void EntryDisplay::DisplayOthers() {
    if (background)
        background->color = defaultColor;
    SetHeightOffset(0);
}

void EntryDisplay::SetHeightOffset(float offset) {
    const Engine::Ref<Engine::Rect> rect = GetNode().GetRect();
    if (!rect)
        return;
    // The height is measured once, before the first resize, and 0 means not measured yet. Offsets
    // are added to that height and not to the current one: 130 goes to 200, back to 130 and to 200
    // again, where adding to the current size would reach 270 after two own rows in succession.
    if (height == 0)
        height = rect->Size().y;
    rect->SetSize({rect->Size().x, height + offset});
}

void EntryDisplay::SetPreviousPlayers(int numberOfPlayers) {
    // Neighbouring rows differ by 1 and show no panel. It appears from 2 up, the same limit at
    // which OnGetElementPadding() opens the space for it.
    if (previousPlayersPanel)
        previousPlayersPanel->SetActive(numberOfPlayers > 1);
    Show(previousPlayersText, ReplaceNumber(previousPlayers, Core::Comma(numberOfPlayers)));
}
