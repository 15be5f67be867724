#pragma once
// What both 3D views' camera rigs hold once their scene is built.

#include <gtest/gtest.h>

#include <Ogre.h>

#include "support/VertexExpectations.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/QCameraMan.h"

inline Ogre::Vector3 poseOf(Ogre::Camera* camera) { return camera->getParentSceneNode()->_getDerivedPosition(); }

// The standard camera's start pose with the light on it, orbiting, and the stored poses of a
// bed `bedX` by `bedZ` mm at 10 display units per millimetre.
inline void expectStartRig(CameraDialog* rig, const std::string& standardName, double bedX, double bedZ)
{
    ASSERT_NE(rig->standardCamera, nullptr);
    EXPECT_EQ(rig->standardCamera->getName(), standardName);
    EXPECT_EQ(rig->currentCamera, rig->standardCamera);
    EXPECT_EQ(rig->viewport->getCamera(), rig->standardCamera);
    EXPECT_EQ(rig->viewport->getBackgroundColour(), Ogre::ColourValue(0, 0, 0, 1));
    EXPECT_EQ(rig->viewport->getZOrder(), 0);
    EXPECT_EQ(rig->cameraMan->getCamera(), rig->standardCamera);
    EXPECT_EQ(rig->cameraMan->getStyle(), OgreBites::QCameraMan::CS_ORBIT);
    EXPECT_EQ(rig->standardCamera->getParentSceneNode(), rig->cameraNode);
    EXPECT_EQ(rig->cameraNode->getName(), "CameraNode");
    EXPECT_EQ(rig->cameraLight->getParentSceneNode(), rig->cameraNode);
    EXPECT_EQ(rig->cameraLight->getName(), "CameraLight");
    expectNear(poseOf(rig->standardCamera), Ogre::Vector3(850, -2110, 2180), 1e-3f);
    expectNear(rig->standardCamera->getDerivedDirection(), Ogre::Vector3(-0.270606f, 0.669772f, -0.691509f), 1e-5f);
    expectNear(rig->cameraLight->getDerivedPosition(), poseOf(rig->standardCamera), 1e-3f);
    // the engine's own clip distances and field of view
    EXPECT_EQ(rig->standardCamera->getNearClipDistance(), 100.0f);
    EXPECT_EQ(rig->standardCamera->getFOVy(), Ogre::Radian(Ogre::Math::PI / 4.0f));

    const float x = float(15.0 * bedX), z = float(15.0 * bedZ);
    expectNear(poseOf(rig->topCamera), Ogre::Vector3(0, 0, z), 1e-3f);
    expectNear(poseOf(rig->frontCamera), Ogre::Vector3(10, -x, z / 6.0f), 1e-3f);
    expectNear(poseOf(rig->sideCamera), Ogre::Vector3(-x, -78.33f, z / 6.0f), 1e-3f);
    EXPECT_EQ(rig->topCamera->getName(), "Top_Cam");
    EXPECT_EQ(rig->frontCamera->getName(), "Front_Cam");
    EXPECT_EQ(rig->sideCamera->getName(), "Side_Cam");
}
