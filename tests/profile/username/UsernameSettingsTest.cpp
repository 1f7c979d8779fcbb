#include "engine/graphics/RichText.h"
#include "profile/username/UsernameDisplays.h"
#include "support/FakeIdentity.h"
#include "support/GameTest.h"

namespace {

class UsernameSettings : public GameTest {
protected:
    /// At the level reached so far, or after winning up to `level`.
    void Open(bool connected, int level = 0) {
        server->confirmed = connected;
        if (level > 0) {
            Play("level " + std::to_string(level));
        }
        FakeIdentity::ProvideFor(server);
        Play("call Popups/SettingsPopup PopupDisplay.Display\nwait 1");
        At<ChangeUsernameSettingsButtonDisplay>("Rows/Username").UpdateDisplay();
    }

    static bool Usable() { return NodeAt("Rows/Username/Change").IsActive(); }

    std::shared_ptr<ServerSide> server = std::make_shared<ServerSide>();
};

TEST_F(UsernameSettings, TheNameCanBeChangedOnlyWhileConnectedAndFromItsLevel) {
    Open(true);
    EXPECT_FALSE(Usable());
    EXPECT_TRUE(NodeAt("Rows/Username/Locked").IsActive());
    Open(false, 5);
    EXPECT_FALSE(Usable());
    Open(true);
    EXPECT_TRUE(Usable());
    EXPECT_FALSE(NodeAt("Rows/Username/Locked").IsActive());
    // A player who never chose a name is pointed to the button.
    EXPECT_TRUE(NodeAt("Username/Change/New").IsActive());

    // Markup in a name is shown as it was typed.
    server->username = "<color=#FF0000>Red";
    At<UsernameDisplay>("Rows/Username").UpdateDisplay();
    EXPECT_EQ(At<Engine::Text>("Rows/Username/Name").GetText(), "\u2039color=#FF0000>Red");
    Play("tap Rows/Username/Change\nwait 1");
    EXPECT_TRUE(At<EditUsernameDisplay>("EditUsernamePopup").IsDisplayed());
}

}  // namespace
