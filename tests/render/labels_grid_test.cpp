// Near-probe labels on the atom grid the surface build makes for a real structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Protein.h"
#include "render/Labels.h"

namespace {

class LabelsOnARealGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        protein.init(std::string(TESSOMAR_TEST_DATA) + "/pdb/1ubq.pdb");
        ASSERT_TRUE(protein.isInit());
        for (Atom* atom : protein.myList)
            if (!atom->isWater() && atom->getEle() != "H")
                protein.heavyAtomList.push_back(atom);
        ASSERT_TRUE(protein.constructRegularGridOfAtoms(protein.minCoord, protein.maxCoord));
    }
    Protein protein;
};

TEST_F(LabelsOnARealGrid, ContactCellIsTheOneTheCollisionCheckUses)
{
    std::mt19937 rng(11);
    int inside = 0, outside = 0;
    for (int i = 0; i < 20000; ++i) {
        // From outside the grid on one side to outside on the other, so that both answers come up.
        float p[3];
        for (int a = 0; a < 3; ++a) {
            const float lo = protein.gridOrigin[a], hi = protein.gridMax[a], span = hi - lo;
            p[a] = std::uniform_real_distribution<float>(lo - 0.2f * span, hi + 0.2f * span)(rng);
        }
        int cell[3];
        const bool located = protein.locateCell(Vector3d(p), cell);
        const std::optional<int> mine = gridCellOf(protein, p);
        ASSERT_EQ(located, mine.has_value()) << p[0] << " " << p[1] << " " << p[2];
        if (located) {
            EXPECT_EQ(*mine, protein.flatCellIndex(float(cell[0]), float(cell[1]), float(cell[2])));
            ++inside;
        } else {
            ++outside;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

TEST_F(LabelsOnARealGrid, NearProbeLabelsAtAContactPoint)
{
    // A contact point on the outside of the first heavy atom's inflated sphere, away from the centre.
    const Atom* touched = protein.heavyAtomList.front();
    const Vector3d c = touched->getMyLocalPosition();
    const float scp[3] = {c.x, c.y, c.z + touched->getRadius()};
    const float camera[3] = {0, 0, 900};
    const int id = touched->getMyPositionInOriginalList();
    const auto labels = planClosestAtomLabels(protein, false, false, camera, scp, {id, -1, -1});
    ASSERT_FALSE(labels.empty());
    const std::optional<int> cell = gridCellOf(protein, scp);
    ASSERT_TRUE(cell);
    for (const PlannedLabel& l : labels) {
        EXPECT_NE(l.atom, touched);
        EXPECT_LT(l.atom->getMyLocalPosition().squaredEuclideanDistance(Vector3d(scp)), 6000.0f);
        bool listed = false;
        for (const AtomListNode* n = protein.gridCells[*cell]->head; n; n = n->next)
            listed |= n->atom == l.atom;
        EXPECT_TRUE(listed) << "labelled an atom from another cell";
    }
    // Drawn farthest first: depth keys fall along the list.
    std::copy(camera, camera + 3, C);
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_GE(depthKey(labels[i - 1].atom->getMyLocalPosition(), camera),
                  depthKey(labels[i].atom->getMyLocalPosition(), camera));
}

} // namespace
