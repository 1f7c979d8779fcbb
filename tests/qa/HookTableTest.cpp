/*
 * Checks by reflection that the game's classes still offer the QA overlay the hooks and fields
 * listed here, and that the overlay could find those classes. Three tables are walked in turn:
 * hooked methods with their captions, hooked fields, and classes that must be testable. The first
 * two read type descriptions without making an object, while the last makes one of each class and
 * looks at its runtime type. A renamed method, field or class fails here until its row is changed
 * too.
 */
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/reflection/Object.h"
#include "engine/reflection/Registry.h"
#include "engine/reflection/Type.h"
#include "foundation/core/Testable.h"
#include "match/board/PowerupStack.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

class HookTable : public EngineTest {
protected:
    // Turns a missing name into an exception, so callers can use the reference without a check. In
    // the first two tables that exception ends the whole test; the last table catches it for each
    // row.
    static const Type& Registered(std::string_view name) {
        const Type* type = Registry::Find(name);
        if (type == nullptr) {
            throw std::logic_error(std::string(name) + " is not registered");
        }
        return *type;
    }
};

/// Each game class that opens itself to the QA overlay, with the members it offers there. A hook without its caption
/// shows its method's name in title words.
TEST_F(HookTable, EveryGameClassOffersItsHooksAndTestFields) {
    struct Hook {
        std::string_view type;
        std::string_view method;
        // Compared as an optional: nullopt demands that the attribute carries no name at all,
        // which is not the same as an empty caption.
        std::optional<std::string_view> caption;
    };
    const Hook hooks[] = {
        {"LanguageManager", "SetLanguage", "Set Language"},
        {"LanguageManager", "GetAllTemplates", std::nullopt},
        {"PathAlignDisplayManager", "TrimParent", std::nullopt},
        {"SampleLayoutRecycler", "Scroll", std::nullopt},
        {"SampleLayoutRecycler", "SmoothScroll", std::nullopt},
        {"Scroller", "ScrollTo", std::nullopt},
        {"TextWriter", "WriteText", std::nullopt},
        {"IgnoredTurnsDisplay", "SetTurnsAmount", std::nullopt},
        {"IgnoredTurnsDisplay", "DisplayRemainingTurns", std::nullopt},
        {"BrilliantMoveEncouragement", "AnnounceBrilliantMove", "Show Encouragement"},
        {"VictoryRule", "Tie", "Tie Game"},
        {"VictoryRule", "DeclareVictor", std::nullopt},
        {"PlayerAvatarSet", "TransitionToOpponent", "Transition to Oppponent"},
        {"PlayerAvatarSet", "TransitionToPlayer", "Transition to Player"},
        {"PointRankBoardManager", "GetRank", std::nullopt},
        {"PointRankDisplay", "AddPoints", "Add Points"},
        {"SMSAcquirer", "GetCode", std::nullopt},
        {"Flag", "SetFlag", "Show flag"},
        {"GameServicesRecorder", "Reload", std::nullopt},
    };
    for (const Hook& hook : hooks) {
        SCOPED_TRACE(std::string(hook.type) + "." + std::string(hook.method));
        const Type& type = Registered(hook.type);
        const Zekko::TestHookAttribute* found = nullptr;
        // Name and attribute are tested together, so an overload of the same name without a hook
        // is passed over. The loop does not stop at a match: of several hooked overloads the last
        // one counts.
        for (const Method* method : type.methods) {
            if (method->name == hook.method && method->Attribute<Zekko::TestHookAttribute>() != nullptr) {
                found = method->Attribute<Zekko::TestHookAttribute>();
            }
        }
        // Has to be an ASSERT, because the next line dereferences the pointer. It leaves the test
        // at the first missing hook, so later rows and the other two tables are then not checked.
        ASSERT_NE(found, nullptr) << "no hook";
        EXPECT_EQ(found->name, hook.caption);
    }

    struct TestField {
        std::string_view type;
        std::string_view field;
    };
    const TestField fields[] = {
        {"SlotPopulator", "testDesign"},
        {"SlotPopulator", "testSlotDesign"},
        {"TimedTurnsBoardManager", "timePerTurn"},
        {"TurnBoardManager", "firstPlayer"},
        {"VictoryRule", "victoryBallAmount"},
        {"VictoryRule", "testVictory"},
        {"VictoryRule", "testTie"},
        {"DuelRankManager", "testRankValue"},
        {"DuelRankManager", "testMaxRankValue"},
        {"PointRankBoardManager", "testPointRank"},
        {"PointRankBoardManager", "rankAmount"},
        {"ConnectionManager", "goodPing"},
    };
    for (const TestField& entry : fields) {
        SCOPED_TRACE(std::string(entry.type) + "." + std::string(entry.field));
        const Field* field = Registered(entry.type).FindField(entry.field);
        // Stops before the null field would be dereferenced; a field that exists without the
        // attribute only fails its own row.
        ASSERT_NE(field, nullptr);
        EXPECT_NE(field->Attribute<Zekko::TestHookAttribute>(), nullptr);
    }

    // The powerup stack cannot be made by name; its class is checked here instead.
    static_assert(std::is_base_of_v<Zekko::Testable, PowerupStack>);
    // The overlay searches only components that are testable, those without hooks of their own included.
    const std::string_view testables[] = {
        "LanguageManager",
        "PathAlignDisplayManager",
        "UIManager",
        "SampleLayoutRecycler",
        "Scroller",
        "TextWriter",
        "ChallengeManager",
        "IgnoredTurnsDisplay",
        "BrilliantMoveEncouragement",
        "SlotPopulator",
        "TimedTurnsBoardManager",
        "TurnBoardManager",

        "VictoryRule",
        "PlayerAvatarSet",
        "GachaBoxOpenDisplay",
        "TicketDisplay",
        "TicketManager",
        "DuelRankManager",
        "PointRankBoardManager",
        "PointRankDisplay",
        "SMSAcquirer",
        "Flag",
        "GameServicesRecorder",
        "ConnectionManager",
    };
    for (const std::string_view name : testables) {
        SCOPED_TRACE(std::string(name));
        // The try sits inside the loop so that a class that is unregistered or fails to be made is
        // reported under its own name, and the remaining classes are still checked.
        try {
            const std::unique_ptr<Object> made = Registered(name).MakeObject();
            // A cast across from Object to Testable, which needs the real object and its runtime
            // type. It gives null for a class that lacks the base, and also for an empty result of
            // MakeObject, so both fail here.
            EXPECT_NE(dynamic_cast<Zekko::Testable*>(made.get()), nullptr);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
