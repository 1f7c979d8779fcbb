#pragma once

#include "engine/scene/Node.h"
#include "foundation/core/Manager.h"
#include "foundation/core/Testable.h"
#include "ui/framework/Book.h"

/// Holds the main book of screens and the node below which all popups lie. Code of any layer reaches a screen or a
/// popup through it, by its class.
class UIManager : public Manager<UIManager>, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<UIManager>& type);

    void Initialize() override;

    bool TestBooks() const { return testBooks; }
    Tamsel::Book& GameUI() const { return *gameUI; }
    Engine::Node& Popups() const { return *popups; }

    /// The first popup of a class, shown or not; empty when the scene has none.
    template <class T>
    Engine::Ref<T> FindPopup() const {
        return popups->FindBelow<T>(Engine::Include::Inactive);
    }
    template <class T>
    std::vector<Engine::Ref<T>> FindPopups() const {
        return popups->FindAllBelow<T>(Engine::Include::Inactive);
    }
    /// The same among active nodes alone.
    template <class T>
    Engine::Ref<T> GetPopup() const {
        return popups->FindBelow<T>();
    }
    template <class T>
    std::vector<Engine::Ref<T>> FindActivePopups() const {
        return popups ? popups->FindAllBelow<T>() : std::vector<Engine::Ref<T>>();
    }
    /// The first display of a class in the main book, shown or not.
    template <class T>
    Engine::Ref<T> FindScreen() const {
        return gameUI->GetNode().FindBelow<T>(Engine::Include::Inactive);
    }

private:
    bool testBooks = false;
    Engine::Ref<Tamsel::Book> gameUI;
    Engine::Ref<Engine::Node> popups;
};
