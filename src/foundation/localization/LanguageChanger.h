#pragma once

#include "engine/scene/Component.h"

namespace Redadaz {

/// Translates the rich text beside it whenever that changes, for labels that are made or written after the language
/// was applied. It leaves an excluded text alone, so every text style can carry one.
class LanguageChanger : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LanguageChanger>& type);

private:
    void WhenEnabled() override { update = true; }
    void EachLateFrame() override;

    bool update = false;
};

/// A mark for authors on rich texts whose material depends on the font.
class RichTextMaterialMap : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RichTextMaterialMap>& type);
};

}  // namespace Redadaz
