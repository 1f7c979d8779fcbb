#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Material;
class RichText;
}  // namespace Engine

namespace Redadaz {
class Language;
}

/// One choice among the languages, which are all siblings. The label of the current one stands out, and bears a mark.
class LanguageSelect : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LanguageSelect>& type);

    void UpdateDisplay();
    void OnTapSelect();

private:
    void WhenEnabled() override { UpdateDisplay(); }

    Engine::Ref<Engine::RichText> text;
    Engine::Ref<Redadaz::Language> language;
    Engine::Ref<Engine::Material> unselectedMaterial;
    Engine::Ref<Engine::Material> selectedMaterial;
    /// Shown only on the current one, so that it stands out by more than its colour. Optional.
    Engine::Ref<Engine::Node> chosenMark;
};
