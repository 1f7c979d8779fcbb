/*
 * Offers the colours of one trait of an avatar part as pooled swatches and applies the one tapped.
 * ShowColorsFor finds the part's trait definer, and UpdateDisplay rebuilds the swatches from it. A
 * tap arrives in OnColorChanged, which changes the definition, the rig and the player's look
 * before it moves the ring and tells this display's own listeners. FitShelf follows each rebuild
 * and each enabling, and sizes the rectangles around the row from the heights recorded in
 * WhenCreated.
 */
#include "profile/customization/ColorSelectSetDisplay.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/LayoutGroup.h"
#include "foundation/core/Pooler.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(ColorDisplay);
ULVARO_REGISTER(ColorSelectSetDisplay);

using Engine::Ref;

namespace {

/// A saved colour comes back through its text, so the worn one matches its swatch to within a step of a channel.
bool SameColor(Engine::Color a, Engine::Color b) {
    // A channel of 0.5 that comes back as 128/255 is about 0.502; the gap of 0.002 is below the
    // step of about 0.0039, so the two match. A gap of two steps does not.
    constexpr float kStep = 1.0f / 255;
    const auto near = [](float x, float y) { return x - y < kStep && y - x < kStep; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

}  // namespace

void ColorDisplay::Describe(Engine::TypeBuilder<ColorDisplay>& type) {
    type.Field("color", &ColorDisplay::color)
        .Field("colorPreview", &ColorDisplay::colorPreview)
        .Field("selectedMark", &ColorDisplay::selectedMark)
        .Method("OnTapColor", &ColorDisplay::OnTapColor);
}

void ColorDisplay::SetColor(Engine::Color newColor) {
    color = newColor;
    UpdateDisplay();
}

void ColorDisplay::UpdateDisplay() {
    if (colorPreview) {
        colorPreview->color = color;
    }
}

void ColorDisplay::SetSelected(bool isSelected) {
    selected = isSelected;
    if (selectedMark) {
        selectedMark->SetActive(isSelected);
    }
}

void ColorDisplay::TriggerColorChangedListeners(Engine::Color tapped) const {
    listeners.Trigger(&ColorChangedListener::OnColorChanged, tapped);
}

void ColorSelectSetDisplay::Describe(Engine::TypeBuilder<ColorSelectSetDisplay>& type) {
    type.Field("layout", &ColorSelectSetDisplay::layout)
        .Field("colorDisplayTemplate", &ColorSelectSetDisplay::colorDisplayTemplate)
        .Field("overrideColorSet", &ColorSelectSetDisplay::overrideColorSet)
        .Field("traitDefinitionIndex", &ColorSelectSetDisplay::traitDefinitionIndex)
        .Field("shelf", &ColorSelectSetDisplay::shelf)
        .Field("shelfRise", &ColorSelectSetDisplay::shelfRise, Engine::AtLeast{0})
        .Field("rising", &ColorSelectSetDisplay::rising)
        .Field("growing", &ColorSelectSetDisplay::growing);
}

void ColorSelectSetDisplay::WhenCreated() {
    // These first measurements are the base for every later change. FitShelf and Raise add to them
    // and not to the current sizes, so repeated calls do not add up.
    if (shelf) {
        shelfHeight = shelf->Size().y;
    }
    for (const Ref<Engine::Rect>& rect : rising) {
        // An empty entry still gets a number, which keeps the two lists parallel by index.
        risingFrom.push_back(rect ? rect->AnchoredPosition().y : 0);
    }
    if (growing) {
        growingFrom = growing->Size().y;
    }
}

void ColorSelectSetDisplay::WhenDisabled() {
    // Another page, such as the stones', has a row of its own there.
    if (shelf) {
        shelf->SetSize({shelf->Size().x, shelfHeight});
    }
    Raise(0);
}

void ColorSelectSetDisplay::Raise(float height) {
    // Until WhenCreated has run, `risingFrom` is empty and there is no starting height to add to,
    // so no rectangle is moved.
    for (std::size_t i = 0; i < rising.size() && i < risingFrom.size(); ++i) {
        if (const Ref<Engine::Rect>& rect = rising[i]) {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, risingFrom[i] + height});
        }
    }
    if (growing) {
        growing->SetSize({growing->Size().x, growingFrom + height});
    }
}

int ColorSelectSetDisplay::BalanceRows() const {
    const Ref<Engine::GridLayout> grid = layout ? layout->Find<Engine::GridLayout>() : nullptr;
    const int count = static_cast<int>(colorDisplays.size());
    // No swatches count as one row, which also keeps the divisions below away from zero.
    if (!grid || !layout->GetRect() || count == 0) {
        return 1;
    }
    const float step = grid->cellSize.x + grid->spacing.x;
    const float room = layout->GetRect()->LocalArea().Size().x - 2 * grid->padding.x;
    // A row of n cells has n - 1 gaps, so one spacing is added to the room before dividing. Cells
    // of 80 with gaps of 10 in a room of 710 give 720 / 90 = 8; without the addition it would be
    // 7. Ten swatches then need (10 + 7) / 8 = 2 rows, and the columns become (10 + 1) / 2 = 5. A
    // step of zero or less puts all in one row.
    const int fitting = step > 0 ? std::max(static_cast<int>((room + grid->spacing.x) / step), 1) : count;
    const int rows = (count + fitting - 1) / fitting;
    // Rows of even length: ten colours are two rows of five rather than eight and two.
    grid->columns = (count + rows - 1) / rows;
    return rows;
}

void ColorSelectSetDisplay::FitShelf() {
    // This runs before the test for a shelf because it also sets the grid's columns, which a
    // display without a shelf needs too.
    const int rows = BalanceRows();
    if (!shelf) {
        return;
    }
    float height = shelfHeight;
    float extraRows = 0;
    if (colorDisplays.empty()) {
        height += shelfRise;
    } else if (const Ref<Engine::GridLayout> grid = layout->Find<Engine::GridLayout>(); grid && rows > 1) {
        extraRows = static_cast<float>(rows - 1) * (grid->cellSize.y + grid->spacing.y);
    }
    // Three rows with cells 80 high and gaps of 10 need 2 * 90 = 180 more. With `rising` set,
    // those rectangles go up by 180 and the shelf keeps its height; otherwise the shelf loses 180.
    // For a single row or none, Raise(0) puts everything back.
    if (rising.empty()) {
        height -= extraRows;
    } else {
        Raise(extraRows);
    }
    shelf->SetSize({shelf->Size().x, height});
}

void ColorSelectSetDisplay::ShowColorsFor(Ref<Lum::AvatarComponent> part) {
    avatarComponent = part;
    traitDefiner = part ? part->GetNode().FindBelow<Lum::TraitDefiner>(Engine::Include::Inactive) : nullptr;
    UpdateDisplay();
}

Lum::TraitDefinition* ColorSelectSetDisplay::TraitDefinition() const {
    if (!traitDefiner || traitDefiner->traitDefinitions.empty()) {
        return nullptr;
    }
    if (traitDefinitionIndex < 0 ||
        static_cast<std::size_t>(traitDefinitionIndex) >= traitDefiner->traitDefinitions.size()) {
        // One refresh asks for the definition several times, so a wrong index is reported once per
        // display and not on each call.
        if (!reportedIndex) {
            reportedIndex = true;
            Engine::Log::Warning("Trait definition " + std::to_string(traitDefinitionIndex) + " is not defined on " +
                                 traitDefiner->Name());
        }
        return nullptr;
    }
    // The pointer leads into the definer's own vector: writes through it change the definer, and
    // it must not be kept past a change to that vector.
    return &traitDefiner->traitDefinitions[static_cast<std::size_t>(traitDefinitionIndex)];
}

std::vector<Engine::Color> ColorSelectSetDisplay::GetColors() const {
    // The override wins even when its list of colours is empty.
    if (overrideColorSet) {
        return overrideColorSet->colors;
    }
    if (const Lum::TraitDefinition* definition = TraitDefinition(); definition && definition->colorSet) {
        return definition->colorSet->colors;
    }
    return {};
}

void ColorSelectSetDisplay::UpdateDisplay() {
    ClearColors();
    // Without a definition even an override set shows no swatches, as a tap on one would have
    // nothing to colour.
    if (TraitDefinition() != nullptr) {
        for (const Engine::Color color : GetColors()) {
            CreateColorDisplay(color);
        }
        MarkSelected();
    }
    // The swatches must be complete by now, because the rows are counted from them.
    FitShelf();
}

void ColorSelectSetDisplay::MarkSelected() {
    const Lum::TraitDefinition* definition = TraitDefinition();
    for (const Ref<ColorDisplay>& swatch : colorDisplays) {
        if (swatch) {
            // Each swatch is set either way, which also clears a ring that a pooled one kept from
            // earlier use. Colours within the tolerance of each other are ringed together.
            swatch->SetSelected(definition != nullptr && SameColor(swatch->Color(), definition->color));
        }
    }
}

void ColorSelectSetDisplay::CreateColorDisplay(Engine::Color color) {
    const Ref<ColorDisplay> swatch = Zezideda::Pooler::Instantiate(*colorDisplayTemplate, layout);
    swatch->SetColor(color);
    swatch->AddColorChangedListener(this);
    colorDisplays.push_back(swatch);
    // The node is activated last, once the swatch has its new colour and its listener.
    swatch->GetNode().SetActive(true);
}

void ColorSelectSetDisplay::ClearColors() {
    for (const Ref<ColorDisplay>& swatch : colorDisplays) {
        if (swatch) {
            // A pooled swatch is lent to others later, which must not colour this display's part.
            swatch->RemoveColorChangedListener(this);
            Zezideda::Pooler::Destroy(&swatch->GetNode());
        }
    }
    colorDisplays.clear();
}

void ColorSelectSetDisplay::OnColorChanged(Engine::Color color) {
    Lum::TraitDefinition* definition = TraitDefinition();
    if (definition == nullptr) {
        return;
    }
    // The definition comes first, because the copy stored in the look and the ring are both taken
    // from it. Listeners are told last, so they find rig, look and ring already changed.
    definition->color = color;
    traitDefiner->UpdateColorTraits();
    CharacterManager::Player().CurrentLook().SetTraitValue(definition->Copy());
    MarkSelected();
    TriggerColorChangedListeners();
}
