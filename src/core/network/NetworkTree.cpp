// SPDX-License-Identifier: MIT
#include "network/NetworkTree.h"

#include <unordered_map>

#include "common/NumberText.h"
#include "common/PlatformError.h"

namespace zomir {

namespace {

bool SectionIsConductor(const std::string& text)
{
    int errorPos = 0;
    try {
        const double value = ParseReal(text, errorPos);
        // A non-zero errorPos decides alone, so the value of a text that did not read plays no
        // part. "0.9" gives false; "1" and "-1" give true, as both bounds are exclusive.
        return errorPos != 0 || !(value > -1 && value < 1);
    } catch (const FloatingPointError&) {
        // A floating-point fault while reading counts as a section that does not read, so the
        // segment keeps its place in the tree.
        return true;
    }
}

// The texts of a line, one after another, each behind its length: no two lines share a key.
void AppendKey(std::string& key, const std::string& text)
{
    // Plain joining would give "1", "23" and "12", "3" the same key "123"; with the lengths they
    // become "1:12:23" and "2:121:3".
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

} // namespace

bool SegmentInUse(const CircuitInput& circuit, int segment)
{
    return SectionIsConductor(circuit.FfLineText[segment]) || SectionIsConductor(circuit.FnLineText[segment]);
}

NetworkTree BuildNetwork(const ReportTable& table)
{
    NetworkTree tree;
    std::unordered_map<std::string, int> nodeOfKey;
    auto nodeFor = [&](const std::string& key, int parent, int segment, const PointDetailsPtr& details) {
        // The size before the push is the index the new node will get, so the push must follow at
        // once. For a known key the stored index stays and the node keeps its first point's
        // details.
        const auto [at, added] = nodeOfKey.try_emplace(key, static_cast<int>(tree.Nodes.size()));
        if (added) {
            tree.Nodes.push_back(NetworkNode{parent, segment, details, {}, {}});
            if (parent < 0)
                tree.Roots.push_back(at->second);
            else
                tree.Nodes[parent].Children.push_back(at->second);
        }
        return at->second;
    };

    for (int r = 0; r < table.RowCount(); ++r) {
        const ReportRow& row = table.Row(r);
        if (row.Cells[0].empty())
            continue;
        if (!row.Details) {
            tree.PointsWithoutInputs.push_back(row.Cells[0]);
            continue;
        }
        const CircuitInput& in = row.Details->Circuit;
        std::string key;
        AppendKey(key, in.TransPowerText);
        AppendKey(key, in.WindKindText);
        int node = nodeFor(key, -1, -1, row.Details);
        for (int i = 0; i < kSegmentCount; ++i) {
            // The texts go into the key even when the segment is not in use, so a later node still
            // differs by them.
            for (const std::string* text : {&in.FfLineText[i], &in.FnLineText[i], &in.StuffLineText[i],
                                            &in.KindPerformLineText[i], &in.LengthLineText[i], &in.QuanParLineText[i]})
                AppendKey(key, *text);
            // The parent is the last node in use, not always the previous segment: with only
            // segments 0 and 2 in use, node 2 hangs from node 0.
            if (SegmentInUse(in, i))
                node = nodeFor(key, node, i, row.Details);
        }
        // The index is taken before the point is pushed, so these two lines must keep their order.
        tree.Nodes[node].Points.push_back(static_cast<int>(tree.Points.size()));
        tree.Points.push_back(NetworkPoint{r, row.Cells[0], row.Details});
    }
    return tree;
}

} // namespace zomir
