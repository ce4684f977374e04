// SPDX-License-Identifier: MIT
// The network behind the report's points, from their inputs alone: a tree with a root for each
// distinct transformer (power and scheme texts), a node for each distinct line from it (the
// transformer and segments 1..i, every field's text, for each segment i in use), and each point
// at the node of its last segment in use (at its transformer when it uses none). Two points
// share a node exactly when they share the line up to it, the unused segments before it
// included, as SameLine compares them.
#pragma once
#include <string>
#include <vector>

#include "calc/CalcRecord.h"
#include "report/ReportTable.h"

namespace zomir {

// A segment is in use when its phase or its neutral section reads as a conductor: the
// calculation truncates a section and takes everything between -1 and 1 exclusive as "0", no
// conductor. A section that does not read (the point could not calculate) counts as in use.
bool SegmentInUse(const CircuitInput& circuit, int segment);

struct NetworkPoint {
    int Row = -1;  // the report row
    std::string Name;
    PointDetailsPtr Details;  // never null
};

struct NetworkNode {
    int Parent = -1;   // -1: a transformer
    int Segment = -1;  // the segment (0..5) that ends at this node; -1 for a transformer
    // The details of the first point behind this node: their circuit's transformer and
    // segments up to Segment are this node's, their record has the segment's values.
    PointDetailsPtr Line;
    std::vector<int> Children;  // nodes fed from this one, in the order the rows first show them
    std::vector<int> Points;    // indices into NetworkTree::Points, top to bottom
};

struct NetworkTree {
    std::vector<NetworkNode> Nodes;
    std::vector<int> Roots;  // the transformers, in the order the rows first show them
    std::vector<NetworkPoint> Points;
    // Named rows that keep no inputs (read from an okz file): not in the tree.
    std::vector<std::string> PointsWithoutInputs;
};

NetworkTree BuildNetwork(const ReportTable& table);

} // namespace zomir
