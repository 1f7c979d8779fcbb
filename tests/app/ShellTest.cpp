/*
 * Drives the shell's popups, tabs, settings and lessons by short scripts given to Play, one
 * command a line, and checks what a script does not: which clips sound, where nodes lie and how
 * large they are. What one Play call leaves on screen is where the next begins, so the order of
 * calls within a test matters.
 */
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Sound.h"
#include "support/GameTest.h"
#include "ui/framework/DismissLock.h"
#include "ui/shell/QuitGameDisplay.h"
#include "ui/shell/SettingsDisplay.h"

namespace {

using Shell = GameTest;

bool Sounds(std::string_view name) {
    // The test for playing comes first, so a source that has stopped does not count even if it
    // still holds the named clip.
    return std::ranges::any_of(Engine::FindAllInScene<Engine::AudioSource>(),
                               [&](const auto& source) { return source->IsPlaying() && source->clip->Name() == name; });
}

TEST_F(Shell, OfTwoPopupsTheBackKeyClosesOnlyTheNewer) {
    At<SettingsDisplay>("SettingsPopup").Display();
    At<QuitGameDisplay>("QuitPopup").Display();
    Play("back\nwait 1\nexpect-not QuitPopup/Popup\nexpect SettingsPopup/Popup");
    Play("back\nwait 1\nexpect-not QuitPopup/Popup\nexpect-not SettingsPopup/Popup");
}

TEST_F(Shell, NeitherTheBackKeyNorTheBackdropClosesAPopupThatIsHeld) {
    const Engine::Tracked step;
    At<SettingsDisplay>("SettingsPopup").Display();
    Tamsel::DismissLock::Hold(step);
    Play("wait 1\nback\ntap TabBar\nwait 1\nexpect SettingsPopup/Popup");
    Tamsel::DismissLock::Release(step);
    // The same tap that did nothing under the hold now closes the popup, which shows that the
    // hold, not a missed tap, had kept it open.
    Play("tap TabBar\nwait 1\nexpect-not SettingsPopup/Popup");
}

TEST_F(Shell, TheTabThatIsShowingAndTheCountersAnswerATap) {
    Play("wait 1\ntap HomeTab");
    EXPECT_TRUE(Sounds("tab"));
    Play("wait 1\ntap Tickets");
    EXPECT_TRUE(Sounds("button"));
}

TEST_F(Shell, TheTabsShareTheBarEvenly) {
    const Engine::Area bar = Drive::WorldAreaOf(NodeAt("TabBar"));
    const char* const tabs[] = {"HomeTab", "ShopTab", "InventoryTab", "CustomizeTab", "OnlineTab"};
    for (int i = 0; i < 5; ++i) {
        // The middle of tab i lies at (2i + 1) / 10 of the bar's width: 0.1, 0.3, 0.5, 0.7 and 0.9
        // for five equal tabs.
        EXPECT_NEAR(Drive::MiddleOf(NodeAt(tabs[i])).x - bar.min.x, bar.Size().x * (2 * i + 1) / 10, 0.01f) << tabs[i];
    }
}

TEST_F(Shell, TheMusicSwitchSilencesAtOnceAndSurvivesARestart) {
    Play("wait 1\ntap SettingsButton");
    EXPECT_TRUE(Sounds("button"));
    EXPECT_TRUE(Sounds("music_journey"));
    // No wait follows the tap, so music that faded out slowly would fail the next check.
    Play("wait 1\ntap Rows/Music");
    EXPECT_FALSE(Sounds("music_journey"));
    Play("restart\nwait 1\ntap SettingsButton\nwait 1\nexpect Rows/Music/Off\nexpect Rows/Effects/On");
    EXPECT_FALSE(Sounds("music_journey"));
}

TEST_F(Shell, OnlyTheChosenLanguageBearsTheMark) {
    Play("tap SettingsButton\nwait 1\nexpect English/Chosen\nexpect-not Spanish/Chosen");
    Play("tap Spanish\nwait 0.5\nexpect Spanish/Chosen\nexpect-not English/Chosen\nexpect-not Russian/Chosen");
}

TEST_F(Shell, AnOnboardingSaysWhyAndAnswersATapOnWhatItHolds) {
    Play(R"(level 6
            set data/player PlayerProfile.completedOnboards 2
            newcomer
            wait 1
            tap Level6
            until Pointers/Pointer
            wait 1
            expect "Close this, and take a powerup along first!"
            tap "Play"
            wait 0.15)");
    // Read just 0.15 seconds after the refused tap, while the pointer is still enlarged.
    EXPECT_GT(NodeAt("Pointers/Pointer/Beckon").LocalScale().x, 1.05f);
    EXPECT_TRUE(Sounds("refuse"));
    Play("wait 1\nexpect LevelPowerupsPopup/Popup/Panel\nexpect-not Board/Goal");
}

TEST_F(Shell, TheLessonsBookLeadsBackToTheFirstLesson) {
    Play(R"(level 5
            tap LessonsButton
            wait 1
            tap "Replay level 1"
            wait 1
            tap "Play"
            until "Sow your stones")");
}

}  // namespace
