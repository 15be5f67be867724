#include "viewer/tools/OgreBed.h"

#include <algorithm>

#include <Ogre.h>

void OgreBed::setBedShapeType(int shape)
{
    bedShapeType = std::min(shape, 2);
    if (floorEntity != nullptr)
        floorEntity->setVisible(bedShapeType == 0);
    if (circleNode != nullptr)
        circleNode->setVisible(bedShapeType == 1);
    if (hexagonNode != nullptr)
        hexagonNode->setVisible(bedShapeType == 2);
}
