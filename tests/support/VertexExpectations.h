#pragma once

#include <gtest/gtest.h>

#include "support/HeadlessOgre.h"

// Point and colour checks of vertices read back with readSectionVertices.

inline void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected,
                       float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Colours pass through bytes in the buffer: equal within one step of 1/255.
inline void expectColour(const SectionVertex& v, Ogre::ColourValue expected) {
    ASSERT_TRUE(v.hasColour);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(v.colour.ptr()[k], expected.ptr()[k], 1.0f / 255.0f);
}
