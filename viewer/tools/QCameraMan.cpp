#include "viewer/tools/QCameraMan.h"

#include <Ogre.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace OgreBites {

QCameraMan::QCameraMan(Ogre::SceneNode* cameraNode) : mCamera(cameraNode) {}

void QCameraMan::setCamera(Ogre::SceneNode* cameraNode) { mCamera = cameraNode; }

void QCameraMan::setTarget(Ogre::SceneNode* target)
{
    mTarget = target;
    if (mCamera != nullptr && mTarget != nullptr && mStyle == CS_ORBIT)
        mCamera->lookAt(mTarget->_getDerivedPosition(), Ogre::Node::TS_WORLD);
}

void QCameraMan::setStyle(Style style)
{
    mStyle = style;
    mOrbiting = mZooming = false;
    mGoingForward = mGoingBack = mGoingLeft = mGoingRight = mGoingUp = mGoingDown = false;
}

void QCameraMan::injectMouseDown(const QMouseEvent* event)
{
    if (event == nullptr)
        return;
    mLastX = event->pos().x();
    mLastY = event->pos().y();
    if (mStyle != CS_ORBIT)
        return;
    if (event->button() == Qt::LeftButton)
        mOrbiting = true;
    else if (event->button() == Qt::RightButton)
        mZooming = true;
}

void QCameraMan::injectMouseUp(const QMouseEvent* event)
{
    if (event == nullptr || mStyle != CS_ORBIT)
        return;
    if (event->button() == Qt::LeftButton)
        mOrbiting = false;
    else if (event->button() == Qt::RightButton)
        mZooming = false;
}

void QCameraMan::injectMouseMove(const QMouseEvent* event)
{
    if (event == nullptr)
        return;
    const int dx = event->pos().x() - mLastX;
    const int dy = event->pos().y() - mLastY;
    mLastX = event->pos().x();
    mLastY = event->pos().y();
    if (mCamera == nullptr)
        return;
    // a controller sees no release: the buttons held decide
    mOrbiting = mStyle == CS_ORBIT && (event->buttons() & Qt::LeftButton);
    mZooming = mStyle == CS_ORBIT && (event->buttons() & Qt::RightButton);
    if (mStyle == CS_ORBIT) {
        const Ogre::Vector3 centre = mTarget != nullptr ? mTarget->_getDerivedPosition() : Ogre::Vector3::ZERO;
        const Ogre::Real dist = (mCamera->_getDerivedPosition() - centre).length();
        if (mOrbiting) {
            mCamera->setPosition(centre);
            mCamera->yaw(Ogre::Degree(-dx * 0.25f), Ogre::Node::TS_WORLD);
            mCamera->pitch(Ogre::Degree(-dy * 0.25f));
            mCamera->translate(Ogre::Vector3(0, 0, dist), Ogre::Node::TS_LOCAL);
        } else if (mZooming) {
            mCamera->translate(Ogre::Vector3(0, 0, dy * 0.004f * dist), Ogre::Node::TS_LOCAL);
        }
    } else if (mStyle == CS_FREELOOK) {
        mCamera->yaw(Ogre::Degree(-dx * 0.15f), Ogre::Node::TS_WORLD);
        mCamera->pitch(Ogre::Degree(-dy * 0.15f));
    }
}

void QCameraMan::injectKeyDown(const QKeyEvent* event)
{
    if (event == nullptr || mStyle != CS_FREELOOK)
        return;
    switch (event->key()) {
    case Qt::Key_W: case Qt::Key_Up: mGoingForward = true; break;
    case Qt::Key_S: case Qt::Key_Down: mGoingBack = true; break;
    case Qt::Key_A: case Qt::Key_Left: mGoingLeft = true; break;
    case Qt::Key_D: case Qt::Key_Right: mGoingRight = true; break;
    case Qt::Key_PageUp: mGoingUp = true; break;
    case Qt::Key_PageDown: mGoingDown = true; break;
    default: break;
    }
}

void QCameraMan::injectKeyUp(const QKeyEvent* event)
{
    if (event == nullptr)
        return;
    switch (event->key()) {
    case Qt::Key_W: case Qt::Key_Up: mGoingForward = false; break;
    case Qt::Key_S: case Qt::Key_Down: mGoingBack = false; break;
    case Qt::Key_A: case Qt::Key_Left: mGoingLeft = false; break;
    case Qt::Key_D: case Qt::Key_Right: mGoingRight = false; break;
    case Qt::Key_PageUp: mGoingUp = false; break;
    case Qt::Key_PageDown: mGoingDown = false; break;
    default: break;
    }
}

}  // namespace OgreBites
