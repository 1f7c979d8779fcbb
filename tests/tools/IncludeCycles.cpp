// ulvaro-include-cycles SOURCES
// Reads the include lines of every .h and .cpp under SOURCES, taking a header and its source (A.h, A.cpp) as one unit,
// and lists each strongly connected group of units that spans more than one folder: its units, and one chain of
// includes that leaves a folder and comes back to where it began. It exits 1 if there is any such group, 2 if it could
// not read the sources, and 0 otherwise. Includes name files from SOURCES ("game/match/Turn.h"); one that names no file
// there (a system or third-party header) is no edge.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    int from = 0;
    int to = 0;
    std::string file;  // the including file, relative to the sources
    int line = 0;
};

struct Unit {
    std::string name;    // "game/match/Turn"
    std::string folder;  // "game/match"
    std::vector<Include> includes;
};

struct Graph {
    std::vector<Unit> units;
    std::map<std::string, int> index;

    int UnitOf(const std::string& path) {
        const std::string name = fs::path(path).replace_extension().generic_string();
        const auto [found, added] = index.try_emplace(name, static_cast<int>(units.size()));
        if (added)
            units.push_back({name, fs::path(path).parent_path().generic_string(), {}});
        return found->second;
    }
};

bool IsSource(const fs::path& path) {
    return path.extension() == ".h" || path.extension() == ".cpp";
}

Graph Read(const fs::path& sources) {
    Graph graph;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(sources))
        if (entry.is_regular_file() && IsSource(entry.path()))
            files.push_back(fs::relative(entry.path(), sources).generic_string());
    std::ranges::sort(files);
    for (const std::string& file : files)
        graph.UnitOf(file);

    const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    for (const std::string& file : files) {
        const int from = graph.UnitOf(file);
        std::ifstream in(sources / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, includeLine))
                continue;
            // Named from the sources' root, or (though the layer check refuses it) from the including file's folder.
            std::string named = match[1].str();
            fs::path reached = fs::path(named).lexically_normal();
            if (!fs::is_regular_file(sources / reached))
                reached = (fs::path(file).parent_path() / named).lexically_normal();
            if (!IsSource(reached) || !fs::is_regular_file(sources / reached))
                continue;
            const int to = graph.UnitOf(reached.generic_string());
            if (to != from)
                graph.units[from].includes.push_back({from, to, file, line});
        }
    }
    return graph;
}

// Tarjan's algorithm without recursion, since a chain of includes may be deep.
std::vector<std::vector<int>> StronglyConnected(const Graph& graph) {
    const int count = static_cast<int>(graph.units.size());
    std::vector<int> order(count, -1);
    std::vector<int> low(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<int> stack;
    std::vector<std::vector<int>> groups;
    int next = 0;
    for (int start = 0; start < count; ++start) {
        if (order[start] >= 0)
            continue;
        std::vector<std::pair<int, size_t>> calls{{start, 0}};
        order[start] = low[start] = next++;
        stack.push_back(start);
        onStack[start] = true;
        while (!calls.empty()) {
            const int unit = calls.back().first;
            const auto& includes = graph.units[unit].includes;
            if (size_t& edge = calls.back().second; edge < includes.size()) {
                const int to = includes[edge++].to;
                if (order[to] < 0) {
                    order[to] = low[to] = next++;
                    stack.push_back(to);
                    onStack[to] = true;
                    calls.emplace_back(to, 0);
                } else if (onStack[to]) {
                    low[unit] = std::min(low[unit], order[to]);
                }
                continue;
            }
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[unit]);
            if (low[unit] == order[unit]) {
                std::vector<int> group;
                int member = -1;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    group.push_back(member);
                } while (member != unit);
                groups.push_back(std::move(group));
            }
        }
    }
    return groups;
}

// The shortest chain inside the group that takes an include out of a folder and comes back to the unit it left.
std::vector<const Include*> ClosingChain(const Graph& graph, const std::set<int>& group) {
    for (const int from : group) {
        for (const Include& leaving : graph.units[from].includes) {
            if (!group.contains(leaving.to) || graph.units[leaving.to].folder == graph.units[from].folder)
                continue;
            std::map<int, const Include*> reachedBy{{leaving.to, nullptr}};
            std::deque<int> queue{leaving.to};
            while (!queue.empty() && !reachedBy.contains(from)) {
                const int unit = queue.front();
                queue.pop_front();
                for (const Include& include : graph.units[unit].includes) {
                    if (group.contains(include.to) && reachedBy.emplace(include.to, &include).second)
                        queue.push_back(include.to);
                }
            }
            std::vector<const Include*> chain;
            for (const Include* by = reachedBy.at(from); by != nullptr; by = reachedBy.at(by->from))
                chain.push_back(by);
            chain.push_back(&leaving);
            std::ranges::reverse(chain);
            return chain;
        }
    }
    return {};
}

int Check(const fs::path& sources) {
    const Graph graph = Read(sources);
    int cycles = 0;
    for (const std::vector<int>& members : StronglyConnected(graph)) {
        std::set<std::string> folders;
        for (const int unit : members)
            folders.insert(graph.units[unit].folder);
        if (folders.size() < 2)
            continue;
        ++cycles;
        std::vector<std::string> names;
        names.reserve(members.size());
        for (const int unit : members)
            names.push_back(graph.units[unit].name);
        std::ranges::sort(names);
        std::cout << "A cycle of " << names.size() << " units across " << folders.size() << " folders:\n";
        for (const std::string& name : names)
            std::cout << "    " << name << "\n";
        std::cout << "  closed by:\n";
        for (const Include* include : ClosingChain(graph, {members.begin(), members.end()}))
            std::cout << "    " << include->file << ":" << include->line << " includes "
                      << graph.units[include->to].name << "\n";
    }
    if (cycles == 0) {
        std::cout << "No include cycle spans two folders among " << graph.units.size() << " units.\n";
        return 0;
    }
    std::cout << "Include cycles that span more than one folder: " << cycles << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ulvaro-include-cycles SOURCES\n";
        return 2;
    }
    try {
        return Check(argv[1]);
    } catch (const std::exception& failure) {
        std::cerr << "ulvaro-include-cycles: " << failure.what() << "\n";
        return 2;
    }
}
