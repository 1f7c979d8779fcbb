/*
 * Turns a level into one active child with its numeral.
 */
#include "economy/map/ChallengerLevelDisplay.h"

#include <algorithm>

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/Numerals.h"

ULVARO_REGISTER(ChallengerLevelDisplay);

void ChallengerLevelDisplay::Describe(Engine::TypeBuilder<ChallengerLevelDisplay>& type) {
    type.Field("maxLevel", &ChallengerLevelDisplay::maxLevel);
}

void ChallengerLevelDisplay::SetLevel(int level) {
    // Levels count from 1 and children from 0, and higher levels stay on the last numeral: with
    // maxLevel 3, level 5 gives child 2. Level 0 gives -1, which matches no child.
    const int shown = std::min(level, maxLevel) - 1;
    for (int i = 0; i < GetNode().ChildCount(); ++i) {
        Engine::Node& panel = GetNode().Child(i);
        panel.SetActive(i == shown);
        if (i == shown) {
            panel.FindBelow<Engine::RichText>(Engine::Include::Inactive)->SetText(Numerals::Get(i));
        }
    }
}
