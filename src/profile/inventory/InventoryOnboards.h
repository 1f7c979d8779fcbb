#pragma once

#include "economy/map/ChallengeDisplay.h"
#include "ui/framework/Page.h"
#include "ui/onboarding/Onboard.h"

/// An onboarding that starts when the player first sees a challenger's popup with powerup slots, or with stone slots.
class LoadoutSlotOnboard : public Onboard {
public:
    static void Describe(Engine::TypeBuilder<LoadoutSlotOnboard>& type);

    bool DisableOtherButtons() const override { return true; }

private:
    void OnInitializeOnboard() override;
    void OnPopupDisplayed(PopupDisplay& popup);
    int IntroductionLevel() const;

    ChallengeDisplay::Items onboardLevel = ChallengeDisplay::Items::None;
};

/// An onboarding that starts when its page, where a stone was chosen or shown, has closed.
class StoneOnboard : public Onboard, public Tamsel::Page::PageEndListener {
public:
    static void Describe(Engine::TypeBuilder<StoneOnboard>& type);

    bool DisableOtherButtons() const override { return true; }

private:
    void OnInitializeOnboard() override { page->AddPageEndListener(this); }
    void OnPageEndStart(Tamsel::Page& /*page*/) override {}
    void OnPageEndFinish(Tamsel::Page& closed) override;

    Engine::Ref<Tamsel::Page> page;
};

/// An onboarding that starts at home, after its page has closed on a player who has a shard.
class StoneShardOnboard : public Onboard, public Tamsel::Page::PageEndListener, public Tamsel::Page::PageBeginListener {
public:
    static void Describe(Engine::TypeBuilder<StoneShardOnboard>& type);

    bool DisableOtherButtons() const override { return true; }

private:
    void OnInitializeOnboard() override { page->AddPageEndListener(this); }
    void OnPageEndStart(Tamsel::Page& /*page*/) override {}
    void OnPageEndFinish(Tamsel::Page& closed) override;
    void OnPageBeginStart(Tamsel::Page& /*page*/) override {}
    void OnPageBeginFinish(Tamsel::Page& home) override;

    Engine::Ref<Tamsel::Page> page;
    Engine::Ref<Tamsel::Page> homePage;
};

/// An onboarding with no trigger of its own.
class StoneSlotOnboard : public Onboard {
public:
    static void Describe(Engine::TypeBuilder<StoneSlotOnboard>& type);

    bool DisableOtherButtons() const override { return true; }

private:
    void OnInitializeOnboard() override {}
};
