#pragma once

#include <optional>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "profile/lum/TraitDefiner.h"

namespace Engine {
class Image;
class Rect;
}  // namespace Engine

namespace Lum {
class AvatarComponent;
}

/// One colour swatch.
class ColorDisplay : public Engine::Component {
public:
    class ColorChangedListener {
    public:
        virtual ~ColorChangedListener() = default;
        virtual void OnColorChanged(Engine::Color color) = 0;
    };

    static void Describe(Engine::TypeBuilder<ColorDisplay>& type);

    void OnTapColor() { TriggerColorChangedListeners(color); }
    void SetColor(Engine::Color newColor);
    void UpdateDisplay();
    Engine::Color Color() const { return color; }
    /// Shows the ring of the colour that is worn.
    void SetSelected(bool isSelected);
    bool IsSelected() const { return selected; }

    void AddColorChangedListener(Engine::Ref<ColorChangedListener> listener) { listeners.Add(listener); }
    void RemoveColorChangedListener(Engine::Ref<ColorChangedListener> listener) { listeners.Remove(listener); }
    void TriggerColorChangedListeners(Engine::Color tapped) const;

private:
    Engine::Listeners<ColorChangedListener> listeners;
    Engine::Color color;
    Engine::Ref<Engine::Image> colorPreview;
    Engine::Ref<Engine::Node> selectedMark;
    bool selected = false;
};

/// A row of swatches for one trait of an avatar part. A tap colours the rig and stores the colour in the look.
class ColorSelectSetDisplay : public Engine::Component, public ColorDisplay::ColorChangedListener {
public:
    class ColorChangedListener {
    public:
        virtual ~ColorChangedListener() = default;
        virtual void OnColorChanged() = 0;
    };

    static void Describe(Engine::TypeBuilder<ColorSelectSetDisplay>& type);

    /// None clears the swatches.
    void ShowColorsFor(Engine::Ref<Lum::AvatarComponent> part);
    void UpdateDisplay();
    std::vector<Engine::Color> GetColors() const;
    void ClearColors();
    void OnColorChanged(Engine::Color color) override;
    /// None without a definer, or when the index is outside its definitions.
    Lum::TraitDefinition* TraitDefinition() const;

    Engine::Ref<Lum::AvatarComponent> AvatarComponent() const { return avatarComponent; }
    const std::vector<Engine::Ref<ColorDisplay>>& Swatches() const { return colorDisplays; }

    void AddColorChangedListener(Engine::Ref<ColorChangedListener> listener) { listeners.Add(listener); }
    void RemoveColorChangedListener(Engine::Ref<ColorChangedListener> listener) { listeners.Remove(listener); }
    void TriggerColorChangedListeners() const { listeners.Trigger(&ColorChangedListener::OnColorChanged); }

private:
    void CreateColorDisplay(Engine::Color color);
    /// Rings the swatch of the colour that the trait has now.
    void MarkSelected();
    /// Where the swatches lie in a grid, gives its rows one length, as few rows as its width allows; returns how many.
    int BalanceRows() const;
    /// Lets `shelf` rise into the row's place while the row is empty; gives the rows past the first their room by
    /// raising `rising` and growing `growing`, or where none rise, by taking it from the shelf; and puts all back
    /// otherwise.
    void FitShelf();
    /// Raises `rising` and grows `growing` by this much over where they were made.
    void Raise(float height);
    void WhenCreated() override;
    void WhenEnabled() override { FitShelf(); }
    void WhenDisabled() override;

    Engine::Listeners<ColorChangedListener> listeners;
    Engine::Ref<Engine::Node> layout;
    Engine::Ref<ColorDisplay> colorDisplayTemplate;
    Engine::Ref<Lum::ColorSet> overrideColorSet;
    Engine::Ref<Lum::AvatarComponent> avatarComponent;
    Engine::Ref<Lum::TraitDefiner> traitDefiner;
    int traitDefinitionIndex = 0;
    std::vector<Engine::Ref<ColorDisplay>> colorDisplays;
    /// Optional: the rectangle below the row, which takes its place while there are no colours to choose.
    Engine::Ref<Engine::Rect> shelf;
    float shelfRise = 0;
    float shelfHeight = 0;
    /// Optional: what stands above the row, such as the tabs and the row itself, which rise by the room of its rows
    /// past the first so that the shelf below keeps its height; and the panel behind them, which grows by it.
    std::vector<Engine::Ref<Engine::Rect>> rising;
    Engine::Ref<Engine::Rect> growing;
    std::vector<float> risingFrom;
    float growingFrom = 0;
    mutable bool reportedIndex = false;
};
