/*
 * Lets single parts of the game be tried by hand and reports what they return, mostly as log
 * lines. The hooks of `TestScript` are independent of each other, except that `InitValue` seeds
 * the random source from which `GetValue` and `GetRangeValue` draw. Hooks that need a reference
 * check it first and throw a `logic_error` when it is not set. `Test` gives its subclasses a
 * delayed call, which `PrizeDisplayTest` uses when it starts.
 */
#include "qa/developer/TestScript.h"

#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/ranks/DuelRankList.h"
#include "economy/shop/PurchaseManager.h"
#include "economy/shop/SmsCharging.h"
#include "economy/stars/RankDisplay.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Timer.h"
#include "match/board/Ball.h"
#include "match/board/Slot.h"
#include "online/leaderboard/PlayerEntry.h"
#include "online/plexo/SelfSerializer.h"
#include "ui/framework/PopupBook.h"

using namespace Engine;
using Zekko::TestHookAttribute;

namespace {

constexpr float kPopupShownFor = 0.05f;

}  // namespace

ULVARO_REGISTER(TestScript);

void TestScript::Describe(TypeBuilder<TestScript>& type) {
    const TestHookAttribute hook;
    // Marks a hook as runnable in the editor as well. `checkSMS` and `Popup` go without it.
    const auto editorToo = [](std::string name) {
        return TestHookAttribute{.name = std::move(name), .executeInEditor = true};
    };
    type.Field("ball", &TestScript::ball)
        .Field("slot", &TestScript::slot)
        .Field("rankDisplay", &TestScript::rankDisplay)
        .Field("rank", &TestScript::rank)
        .Field("nekomimi", &TestScript::nekomimi)
        .Field("popupBook", &TestScript::popupBook)
        .Field("duelRankList", &TestScript::duelRankList)
        .Method("checkSMS", &TestScript::checkSMS, hook)
        .Method("Popup", &TestScript::Popup, TestHookAttribute{.name = "Popup"})
        .Method("PrintRank", &TestScript::PrintRank, editorToo("Print Rank"))
        .Method("TestMethod", &TestScript::TestMethod, editorToo("Test getcurrentmethod"))
        .Method("InitValue", &TestScript::InitValue, editorToo("Init Random"))
        .Method("GetValue", &TestScript::GetValue, editorToo("Get Random"))
        .Method("GetRangeValue", &TestScript::GetRangeValue, editorToo("Get Random Range"));
}

void TestScript::checkSMS(float amount) {
    const Ref<PurchaseManager> purchases = PurchaseManager::Instance();
    if (!purchases || !purchases->smsCodeSet) {
        throw std::logic_error("checkSMS needs the purchase manager's price codes");
    }
    // An empty result means that no set of codes adds up to the amount. That is an ordinary
    // answer, so it is logged and not thrown.
    const auto codes = purchases->smsCodeSet->GetCodes(amount);
    if (!codes) {
        Log::Info(Format("No price codes make up {}", amount));
        return;
    }
    for (const PriceCode& code : *codes) {
        Log::Info(Format("{} {}", code.smsCode, code.amount));
    }
}

void TestScript::Popup() {
    if (!popupBook) {
        throw std::logic_error("TestScript has no popupBook");
    }
    // The lambda below holds its own copy of the reference and is tied to the popup book, so the
    // hiding needs nothing from this component once `Popup` has returned.
    popupBook->Popup();
    // The overlay offers the hook while this node is off, where a routine of its own would never start, and the popup
    // would stay up with nothing to take the back key: the hiding belongs to no component.
    Core::Timer::Run(TiedTo(*popupBook, [book = popupBook] { book->Hide(); }), kPopupShownFor);
}

void TestScript::PrintRank(int rankValue) {
    if (!duelRankList) {
        throw std::logic_error("TestScript has no duelRankList");
    }
    const Ref<DuelRank> tier = duelRankList->GetDuelRank(rankValue);
    // The same value picks first the tier and then the sub-rank within it. A value outside the
    // tiers, or a tier without a matching sub-rank, leaves that name empty, so with neither the
    // line is a single space.
    const std::shared_ptr<SubRank> subRank = tier ? tier->GetSubRank(rankValue) : nullptr;
    Log::Info(Format("{} {}", tier ? tier->rankName : "", subRank ? subRank->subRankName : ""));
}

void TestScript::TestMethod() {
    std::string field;
    // Each round overwrites `field`, so 100 lookups end in one line with the last result.
    for (int i = 0; i < 100; ++i) {
        field = Optimize<PlayerEntry>::DeOptimize("u");
    }
    Log::Info(field);
}

void TestScript::InitValue(int seed) {
    // The cast wraps a negative seed: -1 becomes 2^64 - 1, which is as good a seed as another.
    Random::Seed(static_cast<std::uint64_t>(seed));
}

void TestScript::GetValue() {
    Log::Info(Format("{}", Random::Real(0, 1)));
}

void TestScript::GetRangeValue() {
    Log::Info(std::to_string(Random::Integer(0, 10)));
}

Routine TestScript::hul() {
    co_await Seconds(1);
    // The check comes after the wait, so what counts is the display and the rank set at that
    // moment.
    if (rankDisplay) {
        rankDisplay->DisplayRank(rank);
    }
}

ULVARO_REGISTER(Test);

void Test::Describe(TypeBuilder<Test>& type) {
    type.Base<Component>();
}

// The action is moved into a by-value parameter of `Wait`, which the coroutine keeps in its own
// frame. A reference there would dangle, because `WaitAnd` returns long before the time is up. The
// action must not be empty, as calling an empty `std::function` throws.
void Test::WaitAnd(float time, std::function<void()> action) {
    StartRoutine(Wait(time, std::move(action)));
}

Routine Test::Wait(float time, std::function<void()> action) {
    co_await Seconds(time);
    action();
}

ULVARO_REGISTER(PrizeDisplayTest);

void PrizeDisplayTest::Describe(TypeBuilder<PrizeDisplayTest>& type) {
    type.Base<Test>()
        .Field("prizeDisplayManager", &PrizeDisplayTest::prizeDisplayManager)
        .Field("prizes", &PrizeDisplayTest::prizes)
        .Field("prizes2", &PrizeDisplayTest::prizes2)
        .Field("prizes3", &PrizeDisplayTest::prizes3);
}

void PrizeDisplayTest::WhenStarted() {
    // The lists are mixed when the second is over, not when it begins, so changes made to them in
    // between are shown. The lambda uses `this`, hence the tie to this component. Without a
    // display manager nothing happens.
    WaitAnd(1, TiedTo(*this, [this] {
                if (prizeDisplayManager) {
                    prizeDisplayManager->DisplayPrizes(Prize::Mix({prizes, prizes2, prizes3}));
                }
            }));
}

ULVARO_REGISTER(TestEnumerable);

void TestEnumerable::Describe(TypeBuilder<TestEnumerable>& type) {
    type.Base<Test>().Field("nums", &TestEnumerable::nums);
}

void TestEnumerable::WhenStarted() {
    Log::Info(nums.empty() ? "False" : "True");
}
