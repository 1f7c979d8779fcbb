// Reaching behind the screen, through reflection.

#include <ostream>

#include "drive/Targets.h"
#include "engine/base/Format.h"
#include "engine/content/FieldReader.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"

namespace Drive {
namespace {

using namespace Engine;

/// What the arguments `PATH Type.member` name.
struct NamedMember {
    // Throws unless the type is found, so a constructed NamedMember has an owner. The member
    // itself is looked up later, as a field or as a method.
    explicit NamedMember(const Invocation& call);

    const Field& AsField() const;
    /// Reads a value written as in a content file, with paths starting from the node.
    void Read(Value value, const Word& word) const;

    // Stays null when the path names an asset; Read then has no node to start paths from.
    Ref<Node> node;
    Ref<Object> owner;
    std::string name;
};

NamedMember::NamedMember(const Invocation& call) {
    const std::string& path = call.arguments[0].text;
    const std::string& word = call.arguments[1].text;
    const std::size_t dot = word.find('.');
    if (dot == std::string::npos) {
        throw std::invalid_argument(Format("'{}' is not of the form Type.member", word));
    }
    // The first dot divides the word: "Label.text" gives the class "Label" and the member "text",
    // and any later dot stays in the member's name.
    name = word.substr(dot + 1);
    const std::string className = word.substr(0, dot);

    // As in content files, a name that begins in lower case is an asset's.
    if (std::islower(static_cast<unsigned char>(path[0])) != 0) {
        owner = Content().LoadObject(path);
    } else {
        owner = node = NodeAt(path);
    }
    // "Node" is accepted before any class lookup. Otherwise the object that the path names is
    // tried first, and only then the components on it.
    if (className == "Node" || ClassNamedBy(className).Matches(*owner)) {
        return;
    }
    // An asset has no components to search, so its owner becomes null here and the exception below
    // follows.
    owner = node ? FindNamedComponent(*node, className) : nullptr;
    // Without a component of that very name, the first one whose class matches is taken. A name
    // with a '#' is left to FindNamedComponent alone and gets no such substitute.
    for (std::size_t i = 0; node && !owner && className.find('#') == std::string::npos && i < node->Components().size();
         ++i) {
        owner = ClassNamedBy(className).Matches(*node->Components()[i]) ? node->Components()[i].get() : nullptr;
    }
    if (!owner) {
        throw std::invalid_argument(Format("'{}' has no {}", path, className));
    }
}

// The search starts from the owner's runtime type, which can be more specific than the class
// written in the command.
const Field& NamedMember::AsField() const {
    const Field* const field = owner->GetType().FindField(name);
    if (field == nullptr) {
        throw std::invalid_argument(Format("{} has no field '{}'", owner->GetType().name, name));
    }
    return *field;
}

void NamedMember::Read(Value value, const Word& word) const {
    if (value.GetKind() == Kind::Text) {
        // Text is taken as typed, so that YAML does not interpret quotes, colons or number-like
        // words in it.
        value.Parse(word.text);
    } else {
        // A leading # would start a YAML comment and leave the value empty, so such a word is
        // parsed in its written form.
        const std::string yaml = word.text.starts_with('#') ? word.Written() : word.text;
        FieldReader(Content(), node, node).Read(value, Document::Parse(yaml, "value"));
    }
}

std::string TextOfField(const Invocation& call) {
    const NamedMember member(call);
    // Declared apart from the call so that it outlives the opened value until ToText has run.
    Box scratch;
    return member.AsField().Open(Value::Of(*member.owner), scratch).ToText();
}

void Get(const Invocation& call) {
    call.output << TextOfField(call) << '\n';
}

void ExpectValue(const Invocation& call) {
    // Compares text, not numbers: the expected value must be spelled just as get prints it.
    if (const std::string actual = TextOfField(call); actual != call.arguments[2].text) {
        throw std::runtime_error(Format("it is {}", actual));
    }
}

void Set(const Invocation& call) {
    const NamedMember member(call);
    const Field& field = member.AsField();
    Box scratch;
    const Value opened = field.Open(Value::Of(*member.owner), scratch);
    member.Read(opened, call.arguments[2]);
    // Changes reach the owner through Commit, which has to follow Read. If the value cannot be
    // read, the exception skips this step.
    field.Commit(Value::Of(*member.owner), opened);
}

void CallMethod(const Invocation& call) {
    const NamedMember member(call);
    const std::span<const Word> words = std::span(call.arguments).subspan(2);
    const Type& type = member.owner->GetType();
    // Overloads are told apart by the number of arguments alone, not by their types.
    const Method* const method = type.FindMethod(member.name, words.size());
    if (method == nullptr) {
        throw std::invalid_argument(
            Format("{} has no method '{}' that takes {} arguments", type.name, member.name, words.size()));
    }
    std::vector<Box> arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The parameter's own factory makes a box of the right type, and Read then fills it in
        // place. The view is used up before the next emplace_back can move the boxes.
        member.Read(arguments.emplace_back(method->parameters[i]()).View(), words[i]);
    }
    // An empty box means that the method returned nothing, and then nothing is printed.
    if (const Box result = method->Call(Value::Of(*member.owner), arguments)) {
        call.output << result.View().ToText() << '\n';
    }
}

std::string Summary(const Component& component) {
    std::string summary = component.GetType().name;
    if (const auto* label = dynamic_cast<const Label*>(&component)) {
        summary += Format(" \"{}\"", label->GetText());
    } else if (const auto* image = dynamic_cast<const Image*>(&component); image != nullptr && image->sprite) {
        summary += " " + image->sprite->Name();
    }
    return component.IsEnabled() ? summary : summary + " (disabled)";
}

void PrintTree(std::ostream& output, const Node& node, std::size_t depth) {
    output << std::string(2 * depth, ' ') << node.Name();
    // Only inactive nodes below the starting one are folded, so naming a folded node as PATH opens
    // it.
    if (!node.IsActive() && depth > 0) {
        output << " (inactive)\n";
        return;
    }
    if (const Ref<Rect> rect = node.GetRect()) {
        // MiddleOf answers in world units; the factor brings the place to the same units as the
        // size beside it.
        const Vec2 middle = MiddleOf(node) * kUnitsPerWorldUnit;
        output << Format("  {}x{} at {},{}", RoundToInt(rect->Size().x), RoundToInt(rect->Size().y),
                         RoundToInt(middle.x), RoundToInt(middle.y));
    }
    output << (IsShown(node) ? "" : " (unseen)");
    for (const auto& component : node.Components()) {
        // The rectangle is itself a component, but its size and place are already on the line.
        if (node.GetRect() != component.get()) {
            output << "  [" << Summary(*component) << ']';
        }
    }
    output << '\n';
    for (const Ref<Node>& child : node.Children()) {
        PrintTree(output, *child, depth + 1);
    }
}

void Tree(const Invocation& call) {
    PrintTree(call.output, call.arguments.empty() ? Shared<Scene>().Root() : NodeAt(call.arguments[0].text), 0);
}

const CommandSet kInspectingCommands{
    {"get PATH Type.field", "Print a field of a component, a Node or an asset", Get},
    {"expect-value PATH Type.field VALUE", "Fail unless get would print this", ExpectValue},
    {"set PATH Type.field VALUE", "Change it; the value is written as in a content file", Set},
    {"call PATH Type.Method [ARGUMENT...]", "Call a described method, and print its result", CallMethod},
    {"tree [PATH]", "Print the nodes with their places, components and texts; inactive ones are folded", Tree},
};

}  // namespace
}  // namespace Drive
