/*
 * Turns the words of a script into nodes of the running scene, by the end of a node's path or by
 * the text of a label, and into points where they can be tapped. Finding is separate from seeing
 * and touching: IsShown judges activity, scale, fading, masks and the camera's view, while
 * IsReachable asks what a tap would hit. IsKnown serves for a target that is not there now: it
 * asks the scene first and then the words of the content's files, which are read once and kept.
 */
#include "drive/Targets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/Format.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/HitTest.h"
#include "online/multiplayer/ProfileGenerator.h"

namespace Drive {

using namespace Engine;

namespace {

/// An alpha or a scale below this cannot be seen.
constexpr float kFaintest = 1e-4f;

std::string WithoutColorTags(std::string text) {
    for (const char* opening : {"<color=", "</color"}) {
        for (std::size_t start = text.find(opening); start != std::string::npos; start = text.find(opening)) {
            // Removes through the next '>', so "<color=red>Go</color>" becomes "Go". With no '>'
            // left, the count runs past the end and erase cuts everything from the tag on.
            text.erase(start, std::min(text.find('>', start), text.size()) - start + 1);
        }
    }
    return text;
}

bool LabelSays(const Label& label, const Word& target) {
    const std::string text = WithoutColorTags(label.GetText());
    // A leading * stands for any beginning, as in "*[Bot]".
    return target.text.starts_with('*') ? text.ends_with(target.text.substr(1)) : text == target.text;
}

/// Whether the text could be what the content's text shows once its placeholders ("_{@}_", "_{@1}_") are filled in;
/// with `anyStart`, its end.
bool Fits(std::string_view said, std::string_view written, bool anyStart) {
    // The fixed texts around the placeholders: "Win _{@}_ of _{@1}_" gives "Win ", " of " and an
    // empty last piece, which "Win 3 of 5" fits.
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t open = written.find("_{@", start);
        const std::size_t close = open == std::string_view::npos ? open : written.find("}_", open);
        if (close == std::string_view::npos) {
            // An opening mark that is never closed is plain text, and belongs to the last piece.
            pieces.push_back(written.substr(start));
            break;
        }
        pieces.push_back(written.substr(start, open - start));
        start = close + 2;
    }
    if (pieces.size() == 1) {
        return anyStart ? written.ends_with(said) : said == written;
    }
    if (!said.ends_with(pieces.back())) {
        return false;
    }
    // The last piece is matched at the end and cut off first, so that no earlier piece can claim
    // the same characters.
    said.remove_suffix(pieces.back().size());
    std::size_t at = 0;
    for (std::size_t index = 0; index + 1 < pieces.size(); ++index) {
        // Taking the earliest place for each piece leaves the most room for those after it, so no
        // other placement need be tried.
        const std::size_t found = said.find(pieces[index], at);
        if (found == std::string_view::npos || (index == 0 && !anyStart && found != 0)) {
            return false;
        }
        at = found + pieces[index].size();
    }
    return true;
}

/// What the content's files name and write, read from them when a script first asks.
struct ContentWords {
    // The transparent comparator lets Knows look up string views without building strings.
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> texts;
    bool isRead = false;

    void Walk(const Document& value, bool underOverride) {
        if (value.shape == Document::Shape::Scalar) {
            if (value.key == "name") {
                names.insert(value.text);
            }
            // Every scalar counts as a text, a name too, because nothing here tells which of them
            // the game shows.
            texts.insert(value.text);
            return;
        }
        for (const Document& item : value.items) {
            // The keys of a map under "override" are taken as paths, and each part becomes a name:
            // "Hud/Play" adds "Hud" and "Play".
            if (underOverride && value.shape == Document::Shape::Map) {
                for (std::size_t start = 0; start <= item.key.size();) {
                    const std::size_t end = std::min(item.key.find('/', start), item.key.size());
                    names.insert(item.key.substr(start, end - start));
                    start = end + 1;
                }
            }
            Walk(item, item.key == "override");
        }
    }

    void Read() {
        // Set before the reading, so that it is tried only once even if it fails.
        isRead = true;
        // The mark that the game's code gives a bot's name.
        texts.emplace(ProfileGenerator::kBotMark);
        std::error_code unreadable;
        // With an error code, a folder that cannot be opened gives the end iterator at once, so no
        // file is read and nothing is thrown.
        for (auto entry = std::filesystem::recursive_directory_iterator(Content().Folder(), unreadable);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(unreadable)) {
            if (unreadable) {
                break;
            }
            const std::filesystem::path& path = entry->path();
            // Taken before the test of the extension, so folders and files of other kinds give
            // their names too.
            names.insert(path.stem().string());
            if (path.extension() != ".yaml") {
                continue;
            }
            const std::ifstream file(path);
            try {
                Walk(Document::Parse((std::ostringstream() << file.rdbuf()).str(), path.string()), false);
            } catch (const std::exception&) {
                // A file that does not read names nothing; the game's own load tells of it.
            }
        }
    }

    bool Knows(const Word& target) {
        if (!isRead) {
            Read();
        }
        if (target.isQuoted) {
            const bool anyStart = target.text.starts_with('*');
            const std::string_view said = std::string_view(target.text).substr(anyStart ? 1 : 0);
            return std::ranges::any_of(texts, [&](const std::string& text) { return Fits(said, text, anyStart); });
        }
        // Each part of the path is looked up alone: this tells whether the names exist, not
        // whether they hang together in that order.
        for (std::size_t start = 0; start <= target.text.size();) {
            const std::size_t end = std::min(target.text.find('/', start), target.text.size());
            std::string_view part = std::string_view(target.text).substr(start, end - start);
            if (!names.contains(part)) {
                // Copies made at run time may carry a number: "Slot12" passes when "Slot" is
                // known. The whole name was tried first, so one that itself ends in a digit is
                // found as it stands.
                while (!part.empty() && part.back() >= '0' && part.back() <= '9') {
                    part.remove_suffix(1);
                }
                // An unchanged length means that no digits were cut, and that name has already
                // been looked up.
                if (part.size() == end - start || !names.contains(part)) {
                    return false;
                }
            }
            start = end + 1;
        }
        return true;
    }
};

}  // namespace

Area WorldAreaOf(const Node& node) {
    if (!node.GetRect()) {
        // A node without a rect is a point, an area of no size.
        return {node.Position().XY(), node.Position().XY()};
    }
    const auto corners = node.GetRect()->WorldCorners();
    // A turned or mirrored rect has no fixed left corner, so all corners are compared. The result
    // is the upright box around it: a square of side 2, turned by 45 degrees, gives one about 2.83
    // wide.
    const auto [left, right] = std::ranges::minmax(corners, {}, &Vec3::x);
    const auto [bottom, top] = std::ranges::minmax(corners, {}, &Vec3::y);
    return {{left.x, bottom.y}, {right.x, top.y}};
}

Vec2 MiddleOf(const Node& node) {
    return WorldAreaOf(node).Center();
}

Vec2 MiddleOf(const Gui::Control& control) {
    const GuiRect& pixels = control.pixels;
    // Control pixels count down from the top and screen pixels up from the bottom: on a screen
    // 1000 high, a control at y 100 with height 40 has its middle at 880.
    const Vec2 middle{pixels.x + pixels.width / 2, Camera::Main().ScreenSize().y - pixels.y - pixels.height / 2};
    return Camera::Main().ScreenToWorld(middle).XY();
}

bool IsShown(const Node& node) {
    if (!node.IsActiveInScene()) {
        return false;
    }
    const Area area = WorldAreaOf(node);
    const Vec3 scale = node.LossyScale();
    const auto fades = [](const Ref<CanvasGroup>& group) { return group->IsEnabled() && group->alpha < kFaintest; };
    const auto clips = [&](const Ref<Mask>& mask) {
        // A mask hides the node only when their areas do not meet at all; one without a rect hides
        // nothing.
        return mask->IsEnabled() && mask->GetNode().GetRect() && !WorldAreaOf(mask->GetNode()).Overlaps(area);
    };
    // Mirrored nodes have a negative scale, hence the absolute values. Partly in view is enough,
    // and other nodes lying on top are not considered here.
    return std::min(std::abs(scale.x), std::abs(scale.y)) >= kFaintest && Camera::Main().WorldArea().Overlaps(area) &&
           std::ranges::none_of(node.FindAllAbove<CanvasGroup>(), fades) &&
           std::ranges::none_of(node.FindAllAbove<Mask>(), clips);
}

bool IsReachable(const Node& node) {
    const Ref<Node> hit = HitAt(Vec3::Of(MiddleOf(node)));
    if (!hit) {
        return false;
    }
    const Ref<Button> button = hit->FindAbove<Button>();
    // A tap on a label may hit another part of the same button, such as its picture. The hit's
    // button is therefore compared, and the label counts as reachable because it lies below that
    // button.
    return hit->IsBelow(node) || node.IsBelow(button ? button->GetNode() : *hit);
}

std::vector<Ref<Node>> FindShown(const Word& target) {
    std::vector<Ref<Node>> found;
    if (target.isQuoted) {
        for (const Ref<Label>& label : FindAllInScene<Label>()) {
            // The label's own alpha and its tint multiply: 0.01 and 0.005 give 0.00005, which is
            // below the limit.
            const bool isDrawn = label->IsEnabled() && label->color.a * label->Tint().a >= kFaintest;
            if (isDrawn && LabelSays(*label, target)) {
                found.emplace_back(label->GetNode());
            }
        }
    } else {
        found = Shared<Scene>().Root().FindAllByPathEnd(target.text);
    }
    // Applies to both kinds of target. What remains may be none or several, and the choice is left
    // to the caller.
    std::erase_if(found, [](const Ref<Node>& node) { return !IsShown(*node); });
    return found;
}

bool IsKnown(const Word& target) {
    const bool inScene = target.isQuoted
                             ? std::ranges::any_of(FindAllInScene<Label>(Include::Inactive),
                                                   [&](const Ref<Label>& label) { return LabelSays(*label, target); })
                             : !Shared<Scene>().Root().FindAllByPathEnd(target.text).empty();
    // The scene comes first because code can make nodes and texts that no file names; the files
    // are read only when it has no match.
    return inScene || Shared<ContentWords>().Knows(target);
}

Node& NodeAt(std::string_view pathEnd) {
    const std::vector<Ref<Node>> all = Shared<Scene>().Root().FindAllByPathEnd(pathEnd);
    std::vector<Ref<Node>> found = all;
    // A lone match is taken even if inactive. Among several, only active ones stay, and just one
    // may remain: of three matches with one active, that one is returned.
    std::erase_if(found, [&](const Ref<Node>& node) { return all.size() > 1 && !node->IsActiveInScene(); });
    if (found.size() == 1) {
        return *found.front();
    }
    // Counts and lists all matches, inactive ones included, so that a longer path end can be
    // chosen from them.
    std::string message = Format("'{}' fits {} nodes, not one", pathEnd, all.size());
    for (const Ref<Node>& node : all) {
        message += "\n  " + node->Path();
    }
    throw std::invalid_argument(message);
}

}  // namespace Drive
