// SPDX-License-Identifier: MIT
// The network from the points' inputs: which segments count as in use, and the tree's roots,
// nodes and where each point hangs, for shared and diverging lines, an unused segment in the
// middle, a point on the transformer itself, two transformers and rows without inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkFixtures.h"
#include "network/NetworkTree.h"

namespace zomir {
namespace {

using test::CircuitWith;
using test::PointRow;
using test::SegmentTexts;

// Two parameterised suites and one plain test put texts into circuit inputs and compare what
// SegmentInUse and BuildNetwork make of them. A TreeCase carries both the points and the expected
// shape. The test turns the points into report rows, builds the tree once, and then reads each
// point's path back through NodesOf, which climbs the Parent links. Sharing is judged by node
// index, so two points share a node only where their paths hold the same index at the same depth.
struct UseCase {
    const char* phase;
    const char* neutral;
    bool used;
};

class SegmentInUseTest : public ::testing::TestWithParam<UseCase> {};

// A section below one in size counts as none: 0.9 and -0.5 both give an unused segment when the
// neutral is 0. The neutral alone is enough ("0"/"16"), and a text that is no number ("x") counts
// as in use. Segment 2 keeps its default texts and must stay unused, so the answer depends on the
// index asked for.
TEST_P(SegmentInUseTest, FollowsTheCalculationsReadingOfSections)
{
    CircuitInput in = test::DefaultInput();
    in.FfLineText[3] = GetParam().phase;
    in.FnLineText[3] = GetParam().neutral;
    EXPECT_EQ(SegmentInUse(in, 3), GetParam().used) << GetParam().phase << "/" << GetParam().neutral;
    EXPECT_FALSE(SegmentInUse(in, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentInUseTest,
                         ::testing::Values(UseCase{"0", "0", false}, UseCase{"0.9", "0", false},
                                           UseCase{"-0.5", " 0", false}, UseCase{"1.5", "1.5", true},
                                           UseCase{"1", "1", true}, UseCase{"25", "16", true},
                                           UseCase{"0", "16", true}, UseCase{"x", "0", true}));

const SegmentTexts kFeeder{"95", "50", test::kAl, test::kPaper, "120"};
const SegmentTexts kBranchA{"35", "35", test::kCu, test::kPvc, "40"};
// Differs from kBranchA in its last text only, 45 against 40, and that alone must give it a node
// of its own.
const SegmentTexts kBranchB{"35", "35", test::kCu, test::kPvc, "45"};
const SegmentTexts kTail{"4", "4", test::kCu, test::kPvc, "12"};
const SegmentTexts kUnused{"0", "0", test::kCu, test::kPvc, "0"};
// Differs from kUnused only in the material, to show that the texts of a segment not in use still
// keep points apart.
const SegmentTexts kUnusedAl{"0", "0", test::kAl, test::kPvc, "0"};

struct PointSpec {
    const char* name;
    CircuitInput circuit;
};

struct TreeCase {
    const char* tag;
    std::vector<PointSpec> points;
    // For each point, the segments (0-based) of the nodes from its transformer down to its
    // own, and which earlier point shares its node at each depth (-1: none of them).
    std::vector<std::vector<int>> paths;
    // One entry longer than the point's list in paths, because depth 0 is the transformer, which
    // paths leaves out. When several earlier points share the node, the first of them is expected.
    std::vector<std::vector<int>> sharesWith;
    int nodes;
    int roots;
};

// GoogleTest finds this by argument lookup and names a failing case by its tag.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.tag; }

class BuildNetworkTest : public ::testing::TestWithParam<TreeCase> {};

// Gives the node indexes from the root down to the node that lists the point. The search keeps the
// last node found; the climb then puts each parent in front and ends at the root, whose Parent is
// negative. A point that no node lists gives an empty path.
std::vector<int> NodesOf(const NetworkTree& tree, int point)
{
    int node = -1;
    for (int n = 0; n < static_cast<int>(tree.Nodes.size()); ++n)
        for (const int p : tree.Nodes[n].Points)
            if (p == point)
                node = n;
    std::vector<int> path;
    for (; node >= 0; node = tree.Nodes[node].Parent)
        path.insert(path.begin(), node);
    return path;
}

TEST_P(BuildNetworkTest, HangsEachPointAtItsLastSegmentInUse)
{
    const TreeCase& c = GetParam();
    std::vector<ReportRow> rows;
    for (const PointSpec& p : c.points)
        rows.push_back(PointRow(p.name, p.circuit));
    const NetworkTree tree = BuildNetwork(test::TableOf(rows));

    EXPECT_EQ(static_cast<int>(tree.Nodes.size()), c.nodes);
    EXPECT_EQ(static_cast<int>(tree.Roots.size()), c.roots);
    // Has to stop the test on a mismatch, since the loop below indexes tree.Points by the case's
    // points.
    ASSERT_EQ(tree.Points.size(), c.points.size());
    std::vector<std::vector<int>> paths;
    for (int p = 0; p < static_cast<int>(c.points.size()); ++p) {
        EXPECT_EQ(tree.Points[p].Name, c.points[p].name);
        EXPECT_EQ(tree.Points[p].Row, p);
        paths.push_back(NodesOf(tree, p));
        std::vector<int> segments;
        for (const int node : paths.back())
            segments.push_back(tree.Nodes[node].Segment);
        segments.erase(segments.begin());  // the transformer
        EXPECT_EQ(segments, c.paths[p]) << c.points[p].name;
        for (std::size_t depth = 0; depth < paths.back().size(); ++depth) {
            int shared = -1;
            for (int q = 0; q < p && shared < 0; ++q)
                if (depth < paths[q].size() && paths[q][depth] == paths.back()[depth])
                    shared = q;
            EXPECT_EQ(shared, c.sharesWith[p][depth]) << c.points[p].name << " at depth " << depth;
        }
    }
    // Parent and child links agree.
    for (int n = 0; n < static_cast<int>(tree.Nodes.size()); ++n)
        for (const int child : tree.Nodes[n].Children)
            EXPECT_EQ(tree.Nodes[child].Parent, n);
}

// In the first case the transformer, feeder, branch A, branch B and B's tail make 5 nodes, and D
// adds none because it repeats A. With the unused middle segment, B's tail hangs apart from A's
// although both paths read {0, 2}, hence 4 nodes. Equal feeders under different transformers are
// not merged: 3 roots with a feeder each make 6 nodes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildNetworkTest,
    ::testing::Values(
        TreeCase{"branches from one feeder",
                 {{"A", CircuitWith({kFeeder, kBranchA})},
                  {"B", CircuitWith({kFeeder, kBranchB, kTail})},
                  {"C", CircuitWith({kFeeder})},
                  {"D", CircuitWith({kFeeder, kBranchA})}},
                 {{0, 1}, {0, 1, 2}, {0}, {0, 1}},
                 {{-1, -1, -1}, {0, 0, -1, -1}, {0, 0}, {0, 0, 0}},
                 5,
                 1},
        TreeCase{"unused segment in the middle",
                 {{"A", CircuitWith({kFeeder, kUnused, kTail})},
                  {"B", CircuitWith({kFeeder, kUnusedAl, kTail})},
                  {"C", CircuitWith({kFeeder, kUnused, kTail})}},
                 {{0, 2}, {0, 2}, {0, 2}},
                 {{-1, -1, -1}, {0, 0, -1}, {0, 0, 0}},
                 4,
                 1},
        TreeCase{"a point on the transformer itself",
                 {{"A", CircuitWith({})}, {"B", CircuitWith({kFeeder})}},
                 {{}, {0}},
                 {{-1}, {0, -1}},
                 2,
                 1},
        TreeCase{"two transformers",
                 {{"A", CircuitWith({kFeeder}, "630")},
                  {"B", CircuitWith({kFeeder}, "400")},
                  {"C", CircuitWith({kFeeder}, "630", "T/Y-0")},
                  {"D", CircuitWith({kFeeder}, "400")}},
                 {{0}, {0}, {0}, {0}},
                 {{-1, -1}, {-1, -1}, {-1, -1}, {1, 1}},
                 6,
                 3},
        TreeCase{"an arc of its own shares the line",
                 {{"A", CircuitWith({kFeeder})},
                  {"B", [] {
                       // Only the arc text differs from A, and it plays no part in the tree: both
                       // nodes are shared.
                       CircuitInput in = CircuitWith({kFeeder});
                       in.RArcText = "0";
                       return in;
                   }()}},
                 {{0}, {0}},
                 {{-1, -1}, {0, 0}},
                 2,
                 1}));

// Row 1 has texts but no details, so it is reported by name; the blank row 2 is passed over
// silently. B is therefore the second point but keeps its table row, 3, so a point's index must
// not be used as its row number.
TEST(BuildNetworkRowsTest, RowsWithoutInputsAreNamedApart)
{
    ReportRow fromFile = PointRow("okz", CircuitWith({kFeeder}));
    fromFile.Details = nullptr;
    ReportTable table = test::TableOf({PointRow("A", CircuitWith({kFeeder})), fromFile, ReportRow{},
                                       PointRow("B", CircuitWith({kFeeder}))});
    const NetworkTree tree = BuildNetwork(table);
    EXPECT_EQ(tree.PointsWithoutInputs, std::vector<std::string>{"okz"});
    ASSERT_EQ(tree.Points.size(), 2u);
    EXPECT_EQ(tree.Points[1].Row, 3);
    EXPECT_TRUE(BuildNetwork(ReportTable{}).Nodes.empty());
}

} // namespace
} // namespace zomir
