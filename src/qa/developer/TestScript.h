#pragma once

#include <functional>
#include <vector>

#include "economy/prizes/Prize.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "foundation/core/Testable.h"
#include "goods/stars/Ranker.h"

namespace Tamsel {
class PopupBook;
}
class Ball;
class DuelRankList;
class PrizeDisplayManager;
class RankDisplay;
class Slot;

/// A bench of hooks over the shop's text-message prices, popups, duel ranks, the leaderboard's keys and the random
/// source.
class TestScript : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<TestScript>& type);

    /// Logs the price codes that make up the amount.
    void checkSMS(float amount);
    /// Shows the popup, and hides it again a moment later.
    void Popup();
    void PrintRank(int rankValue);
    void TestMethod();
    void InitValue(int seed);
    void GetValue();
    void GetRangeValue();
    /// Waits a second and shows `rank` on `rankDisplay`. Nothing starts it.
    Engine::Routine hul();

    Engine::Ref<Ball> ball;
    Engine::Ref<Slot> slot;
    Engine::Ref<RankDisplay> rankDisplay;
    Rank rank = Rank::None;
    bool nekomimi = false;
    Engine::Ref<Tamsel::PopupBook> popupBook;
    Engine::Ref<DuelRankList> duelRankList;
};

/// Runs work a while later.
class Test : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Test>& type);

    /// Waits `time` seconds, then runs `action`.
    void WaitAnd(float time, std::function<void()> action);

private:
    Engine::Routine Wait(float time, std::function<void()> action);
};

/// Shows three prize lists mixed into one, a second after it starts.
class PrizeDisplayTest : public Test {
public:
    static void Describe(Engine::TypeBuilder<PrizeDisplayTest>& type);

    Engine::Ref<PrizeDisplayManager> prizeDisplayManager;
    Prize::List prizes;
    Prize::List prizes2;
    Prize::List prizes3;

private:
    void WhenStarted() override;
};

/// Logs at its start whether its list has a first number.
class TestEnumerable : public Test {
public:
    static void Describe(Engine::TypeBuilder<TestEnumerable>& type);

    std::vector<int> nums;

private:
    void WhenStarted() override;
};
