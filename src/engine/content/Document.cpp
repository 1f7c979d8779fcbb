#include "engine/content/Document.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "engine/base/Format.h"

namespace Engine {
namespace {

/// Fills a document whose key, file and line are set.
void Convert(const YAML::Node& node, Document& document) {
    const auto addItem = [&](const std::string& key, const YAML::Node& place) -> Document& {
        Document& item = document.items.emplace_back();
        item.key = key;
        item.file = document.file;
        item.line = place.Mark().line + 1;
        return item;
    };
    if (node.IsScalar()) {
        document.shape = Document::Shape::Scalar;
        document.text = node.Scalar();
    } else if (node.IsSequence()) {
        document.shape = Document::Shape::Sequence;
        for (const YAML::Node& item : node) {
            Convert(item, addItem(document.key, item));
        }
    } else if (node.IsMap()) {
        document.shape = Document::Shape::Map;
        for (const auto& entry : node) {
            const bool isRepeated = document.Find(entry.first.Scalar()) != nullptr;
            Document& item = addItem(entry.first.Scalar(), entry.first);
            if (isRepeated) {
                item.Fail("given twice");
            }
            Convert(entry.second, item);
        }
    }
}

}  // namespace

Document Document::Parse(const std::string& yaml, std::string_view fileName) {
    Document document;
    document.file = std::make_shared<const std::string>(fileName);
    try {
        Convert(YAML::Load(yaml), document);
    } catch (const YAML::Exception& failure) {
        document.line = failure.mark.line + 1;
        document.Fail(failure.msg);
    }
    return document;
}

const Document* Document::Find(std::string_view entryKey) const {
    const auto entry = std::ranges::find(items, entryKey, &Document::key);
    return shape == Shape::Map && entry != items.end() ? &*entry : nullptr;
}

void Document::Fail(std::string_view message) const {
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
