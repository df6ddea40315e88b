// The 2D arithmetic of screen controls: rectangle sizes and centres, rectangles from corners or
// position and size, and turning points. Points are row vectors: (x, y, 1) times the matrix, so the
// third row holds the translation.
#pragma once

#include "vrxTypes.h"

#include <OgreCommon.h>
#include <OgreMatrix3.h>

namespace vrx
{
    typedef Ogre::FloatRect FloatRect;

    Vector2 getRectSize(const FloatRect& r);
    Vector2 getRectCenter(const FloatRect& r);
    FloatRect makeRect(const Vector2& leftTop, const Vector2& rightBottom);
    FloatRect makeRectXYWH(Float x, Float y, Float w, Float h);
    // A negative amount shrinks the rectangle.
    void inflateRect(FloatRect& r, const Vector2& d);
    // Exact comparison of the four edges.
    Bool rectsDiffer(const FloatRect& a, const FloatRect& b);
    Bool rectsEqual(const FloatRect& a, const FloatRect& b);
    // A positive angle (radians) turns (1, 0) into (cos a, -sin a): counter-clockwise on a screen
    // whose y grows downwards.
    Ogre::Matrix3 makeRotationMatrix(const Float& angle);
    Vector2 transformVector2(const Vector2& v, const Ogre::Matrix3& m);
    Vector2 rotateVector2(const Vector2& v, const Float& angle);
}
