#include "distribution/HuffmanCode.h"

namespace distribution {
namespace {

struct Node {
    int parent = -1;
    int child1 = -1;
    int child0 = -1;
    int symbol = -1;
    qint64 weight = 0;
};

// Picks the two nodes without a parent that the next merge joins. The comparisons keep the two
// lightest nodes seen so far; ties keep the earlier node except that, with wA = wB, a lighter
// node replaces A.
std::pair<int, int> PickMergeCandidates(const std::vector<Node>& nodes)
{
    int a = -1;
    int b = -1;
    for (int x = 0; x < static_cast<int>(nodes.size()); ++x) {
        if (nodes[x].parent != -1)
            continue;
        const qint64 w = nodes[x].weight;
        if (a == -1) {
            a = x;
        } else if (b == -1) {
            b = x;
        } else if (w >= nodes[a].weight) {
            if (w < nodes[b].weight)
                b = x;
        } else if (w >= nodes[b].weight) {
            a = x;
        } else if (nodes[a].weight < nodes[b].weight) {
            b = x;
        } else {
            a = x;
        }
    }
    return {a, b};
}

void AssignCodes(const std::vector<Node>& nodes, int root, HuffmanCode& code)
{
    // Depth-first, the Child0 side before the Child1 side; an explicit stack keeps deep trees safe.
    struct Visit {
        int node;
        std::vector<std::uint8_t> path;
    };
    std::vector<Visit> stack;
    stack.push_back({root, {}});
    while (!stack.empty()) {
        Visit visit = std::move(stack.back());
        stack.pop_back();
        const Node& node = nodes[visit.node];
        if (node.symbol != -1) {
            code.length[node.symbol] = static_cast<int>(visit.path.size());
            code.bits[node.symbol] = std::move(visit.path);
            continue;
        }
        std::vector<std::uint8_t> onePath = visit.path;
        onePath.push_back(1);
        visit.path.push_back(0);
        stack.push_back({node.child1, std::move(onePath)});
        stack.push_back({node.child0, std::move(visit.path)});
    }
}

} // namespace

HuffmanCode BuildHuffmanCode(const std::array<qint64, 256>& counts)
{
    HuffmanCode code;
    std::vector<Node> nodes;
    nodes.reserve(511);
    for (int value = 0; value < 256; ++value) {
        if (counts[value] > 0) {
            Node leaf;
            leaf.symbol = value;
            leaf.weight = counts[value];
            nodes.push_back(leaf);
        }
    }
    if (nodes.empty())
        return code;
    const int leaves = static_cast<int>(nodes.size());
    for (int merge = 0; merge < leaves - 1; ++merge) {
        const auto [a, b] = PickMergeCandidates(nodes);
        Node inner;
        inner.weight = nodes[a].weight + nodes[b].weight;
        inner.child0 = a;
        inner.child1 = b;
        const int index = static_cast<int>(nodes.size());
        nodes[a].parent = index;
        nodes[b].parent = index;
        nodes.push_back(inner);
    }
    AssignCodes(nodes, static_cast<int>(nodes.size()) - 1, code);
    return code;
}

} // namespace distribution
