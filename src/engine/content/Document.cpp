/*
 * Turns YAML text into a tree of `Document` values that know their file and line, so that an error
 * can name its place. `Parse` loads the text with yaml-cpp, and `Converter` then walks the nodes
 * recursively and copies them into plain values. Complaints, the parser's own included, leave
 * through `Fail` as a `ContentError`.
 */
#include "engine/content/Document.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Letters.h"

namespace Engine {
namespace {

/// Builds documents from a parsed file. An alias stands for a copy of what it names, so a short chain of them could
/// expand past any memory; the values built are therefore held to a few times what the file could spell out.
class Converter {
public:
    // The budget covers the whole tree: a text of 100 bytes may yield 8 * 100 + 1000 = 1800 values
    // below the root.
    explicit Converter(std::size_t textSize) : remaining(kGrowth * textSize + kLeeway) {}

    /// Fills a document whose key, file and line are set.
    void Convert(const YAML::Node& node, Document& document) {
        if (node.IsScalar()) {
            document.shape = Document::Shape::Scalar;
            document.text = node.Scalar();
            RequireUtf8(document, document.text);
        } else if (node.IsSequence()) {
            document.shape = Document::Shape::Sequence;
            for (const YAML::Node& item : node) {
                // An item takes the key of its sequence, so an error inside a list still names the
                // field. The reference holds during the recursion, which adds only to the item's
                // own `items`.
                Convert(item, AddItem(document, document.key, item));
            }
        } else if (node.IsMap()) {
            document.shape = Document::Shape::Map;
            for (const auto& entry : node) {
                // Looked up before the entry is added, or it would find itself. `shape` must
                // already be Map, since `Find` gives null for other shapes.
                const bool isRepeated = document.Find(entry.first.Scalar()) != nullptr;
                Document& item = AddItem(document, entry.first.Scalar(), entry.first);
                RequireUtf8(item, item.key);
                if (isRepeated) {
                    item.Fail("given twice");
                }
                Convert(entry.second, item);
            }
        }
    }

private:
    static constexpr std::size_t kGrowth = 8;
    static constexpr std::size_t kLeeway = 1000;

    Document& AddItem(Document& document, const std::string& key, const YAML::Node& place) {
        if (remaining-- == 0) {
            document.Fail("its aliases repeat more values than the file can hold");
        }
        Document& item = document.items.emplace_back();
        item.key = key;
        item.file = document.file;
        item.line = place.Mark().line + 1;
        return item;
    }

    static void RequireUtf8(const Document& place, std::string_view text) {
        if (!IsUtf8(text)) {
            place.Fail("the text is not valid UTF-8");
        }
    }

    std::size_t remaining;
};

}  // namespace

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += (joined.empty() ? "" : "\n") + line;
    }
    return joined;
}

}  // namespace

ContentError::ContentError(const std::vector<std::string>& lines) : std::runtime_error(Joined(lines)), lines(lines) {}

Document Document::Parse(const std::string& yaml, std::string_view fileName) {
    Document document;
    document.file = std::make_shared<const std::string>(fileName);
    try {
        Converter(yaml.size()).Convert(YAML::Load(yaml), document);
    } catch (const YAML::Exception& failure) {
        // Only the parser's errors need a place, with lines counted from 0. A `ContentError` from
        // the converter is no YAML exception and passes through unchanged.
        document.line = failure.mark.line + 1;
        document.Fail(failure.msg);
    }
    return document;
}

const Document* Document::Find(std::string_view entryKey) const {
    const auto entry = std::ranges::find(items, entryKey, &Document::key);
    // Items of a sequence carry the sequence's key, so without the shape check a lookup of that
    // key would return the first item.
    return shape == Shape::Map && entry != items.end() ? &*entry : nullptr;
}

void Document::Fail(std::string_view message) const {
    // Gives, for example, "menu.yaml:4: size: given twice". `file` must be set by then.
    throw ContentError(Format("{}:{}: {}{}{}", *file, line, key, key.empty() ? "" : ": ", message));
}

const std::string& Document::Scalar() const {
    if (shape != Shape::Scalar) {
        Fail("expected a single value");
    }
    return text;
}

const std::vector<Document>& Document::Sequence() const {
    if (shape != Shape::Sequence && shape != Shape::Null) {
        Fail("expected a list");
    }
    return items;
}

const std::vector<Document>& Document::Map() const {
    if (shape != Shape::Map && shape != Shape::Null) {
        Fail("expected names with values");
    }
    return items;
}

}  // namespace Engine
