/*
 * Registers the manager's scene references and, once the base has initialized, passes the
 * testBooks flag on to the Book class.
 */
#include "ui/shell/UIManager.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(UIManager);

void UIManager::Describe(Engine::TypeBuilder<UIManager>& type) {
    type.Base<ManagerBase>()
        .Field("testBooks", &UIManager::testBooks)
        .Field("gameUI", &UIManager::gameUI)
        .Field("popups", &UIManager::popups);
}

void UIManager::Initialize() {
    Manager::Initialize();
    Tamsel::Book::SetTest(testBooks);
}
