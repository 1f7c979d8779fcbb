#pragma once

#include "engine/scene/Node.h"
#include "ui/framework/Page.h"
#include "ui/shell/PopupDisplay.h"

class InventoryDisplaySet;

/// The tab of the page that holds one inventory list.
class InventoryTabDisplay : public Engine::Component,
                            public Tamsel::Page::PageBeginListener,
                            public Tamsel::Page::PageEndListener {
public:
    static void Describe(Engine::TypeBuilder<InventoryTabDisplay>& type);

    /// Ignored while the pages are switching.
    void OnTapInventoryTab();

private:
    void WhenCreated() override;
    void WhenEnabled() override { ShowActive(page->GetNode().IsActive()); }

    void OnPageBeginStart(Tamsel::Page& /*begun*/) override { ShowActive(true); }
    void OnPageBeginFinish(Tamsel::Page& /*begun*/) override {}
    void OnPageEndStart(Tamsel::Page& /*ended*/) override { ShowActive(false); }
    void OnPageEndFinish(Tamsel::Page& /*ended*/) override {}

    void ShowActive(bool active) const;

    Engine::Ref<Engine::Node> activePanel;
    Engine::Ref<Engine::Node> inactivePanel;
    Engine::Ref<InventoryDisplaySet> inventoryDisplaySet;

    Engine::Ref<Tamsel::Page> page;
};

/// Marks the inventory's screen.
class InventoryDisplayManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<InventoryDisplayManager>& /*type*/) {}
};

/// Marks a popup that holds inventory lists.
class InventoryPopupDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<InventoryPopupDisplay>& type);
};
