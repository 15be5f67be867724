/*
 * Builds each kind through the factory, changes its settings, clones it and compares the two. The
 * copy is then turned and freed while the source is still read, which would show any state the two
 * share.
 */
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/infill/InfillKind.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// InfillKindNone is left out because it names no pattern to build.
const InfillKind kEveryKind[] = {InfillKindParallelLine, InfillKindGridLine,
                                 InfillKindTriangleLine, InfillKindConcentric,
                                 InfillKindHex,          InfillKindZigZag,
                                 InfillKindStrongHex,    InfillKindRoundZigZag};

// A clone is a separate object of the same class with the same settings, owned by the
// caller alone: turning or freeing it leaves the source as it was.
TEST(PatternCloneTest, EveryKindClonesIntoAnOwnerOfItsOwnClass)
{
    for (const InfillKind kind : kEveryKind) {
        InfillBase2D* raw = nullptr;
        InfillFactory::generateCommon(400.0, 25.0, &kind, &raw);
        // The factory hands back a raw pointer; owning it at once frees it even when an assertion
        // leaves the test early.
        const std::unique_ptr<InfillBase2D> source(raw);
        ASSERT_NE(source, nullptr) << kind;
        source->setOverlap(20);
        source->setOffset(150);
        source->setAngle(30.0);

        std::unique_ptr<InfillBase2D> copy = source->clone();
        ASSERT_NE(copy, nullptr) << kind;
        EXPECT_NE(copy.get(), source.get()) << kind;
        EXPECT_EQ(typeid(*copy), typeid(*source)) << kind;
        EXPECT_EQ(copy->getOverlap(), 20u) << kind;
        EXPECT_EQ(copy->getOffset(), 150) << kind;
        // The test sets no width itself, so the source's own value is the reference.
        EXPECT_EQ(copy->getExtrusionWidth(), source->getExtrusionWidth()) << kind;
        EXPECT_DOUBLE_EQ(copy->getRotation(), 30.0) << kind;

        copy->setAngle(120.0);
        EXPECT_DOUBLE_EQ(source->getRotation(), 30.0) << kind;
        // The source is read once more after the copy is gone.
        copy.reset();
        EXPECT_EQ(source->getOverlap(), 20u) << kind;
    }
}

} // namespace
