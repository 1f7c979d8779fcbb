/*
 * Stores, for each label and field it writes, the original beside the value last written. Rewrite
 * compares the written value with what the target holds now to find the original, and applies the
 * rules to that. Restore makes the same comparison, puts the originals back and drops the records.
 */
#include "foundation/localization/Originals.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/graphics/RichText.h"

namespace Redadaz {
namespace {

constexpr std::size_t kFewRecords = 64;
constexpr std::string_view kTargetDestroyed = "Reset Failed: Translatable object was destroyed";

}  // namespace

void Originals::Rewrite(Engine::Label& label, const TextRule& textRule, const LookRule& lookRule) {
    if (writing == &label) {
        return;
    }
    // Labels come and go with every game, and a record of one that is gone has nothing left to put back.
    if (labels.size() >= 2 * std::max<std::size_t>(labelsAfterClearing, kFewRecords)) {
        // The first clearing comes at 128 records. If 100 of them survive, the next comes at 200.
        std::erase_if(labels, [](const auto& entry) { return !entry.second.label; });
        labelsAfterClearing = labels.size();
    }
    LabelRecord& record = labels[label.InstanceId()];
    // If "Play" was written as "Jouer", a label still showing "Jouer" gives "Play", while one that
    // other code has set to "Quit" gives "Quit".
    const std::string english = record.text.OriginalOf(label.GetText());
    const FontMaterial original{record.font.OriginalOf(label.GetFont()), record.material.OriginalOf(label.material)};
    const FontMaterial look = lookRule(original);
    record = {label, {english, textRule(english)}, {original.font, look.font}, {original.material, look.material}};
    Write(label, record.text.written, look);
}

void Originals::Rewrite(const FieldHolder& holder, const TextRule& textRule) {
    const auto known = std::ranges::find(fields, holder, &FieldRecord::holder);
    Swap<std::string>& swap = (known != fields.end() ? *known : fields.emplace_back(FieldRecord{holder})).text;
    holder.Edit([&](std::string& text) {
        swap.original = swap.OriginalOf(text);
        text = swap.written = textRule(swap.original);
    });
}

void Originals::Restore() {
    // The map is emptied before the first write, so a label that a listener rewrites meanwhile
    // gets a new record and does not disturb this loop.
    for (const auto& [id, record] : std::exchange(labels, {})) {
        if (Engine::Label* label = record.label.Get()) {
            Write(*label, record.text.OriginalOf(label->GetText()),
                  {record.font.OriginalOf(label->GetFont()), record.material.OriginalOf(label->material)});
        } else {
            Engine::Log::Info(kTargetDestroyed);
        }
    }
    for (const FieldRecord& record : std::exchange(fields, {})) {
        if (record.holder.owner) {
            record.holder.Edit([&](std::string& text) { text = record.text.OriginalOf(text); });
        } else {
            Engine::Log::Info(kTargetDestroyed);
        }
    }
}

void Originals::Write(Engine::Label& label, const std::string& text, const FontMaterial& look) {
    const auto outer = std::exchange(writing, label);
    label.SetFont(look.font);
    label.material = look.material;
    Engine::Guarded([&] { label.SetText(text); });
    // Put back rather than cleared, because this write may have come from a listener of another
    // label that is still being written.
    writing = outer;
}

}  // namespace Redadaz
