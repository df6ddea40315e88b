// The render system's matrix, plane and colour helpers in the Direct3D row-vector convention.
#include "ogre/RenderSystems/Direct3D9/src/OgreD3DX9.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Ogre
{
    namespace
    {
        // In the row-vector convention the offsets sit in the fourth row, elements 12 to 14 of the
        // flat array, so a point multiplied on the left picks them up through its w of 1.
        _MATRIX translation(float x, float y, float z)
        {
            return _MATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
        }

        // Only the diagonal is set, so the matrix scales each axis and moves nothing.
        _MATRIX scaling(float x, float y, float z)
        {
            return _MATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
        }

        // A unit scale is the identity, which keeps the exact-identity test independent of any
        // library call.
        _MATRIX identity() { return scaling(1, 1, 1); }

        // A point as a row vector (x, y, z, 1) times m.
        _VECTOR3 transformPoint(const _VECTOR3& p, const _MATRIX& m)
        {
            // Each component is the dot product of (x, y, z, 1) with one column of m. The w result
            // is dropped, which only matches a true transform when the last column is (0, 0, 0,
            // 1), as it is for the affine matrices used here.
            return _VECTOR3(p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
                            p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
                            p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2));
        }

        // The comparison is per element with a tolerance of 1e-5, and the failing row and column
        // are reported.
        void expectNear(const _MATRIX& expected, const _MATRIX& actual)
        {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    EXPECT_NEAR(expected(r, c), actual(r, c), 1e-5f) << "row " << r << " column " << c;
        }
    }

    TEST(D3DXValues, LayoutsMatchTheDeviceInterfaces)
    {
        // The sizes are 3, 4, 4 and 16 floats of 4 bytes, so the types pack with no padding and
        // can be passed where the device expects raw float arrays.
        EXPECT_EQ(12u, sizeof(_VECTOR3));
        EXPECT_EQ(16u, sizeof(_COLOR));
        EXPECT_EQ(16u, sizeof(_PLANE));
        EXPECT_EQ(64u, sizeof(_MATRIX));

        _MATRIX m = translation(7, 8, 9);
        // The matrix is stored row-major, so flat[12] is element (3, 0), the x offset 7.
        const float* flat = m;
        EXPECT_EQ(7.0f, flat[12]); // the translation row comes last
        _PLANE plane(1, 2, 3, 4);
        EXPECT_EQ(&plane.a, static_cast<float*>(plane));
    }

    TEST(D3DXValues, PackedColourRoundTripsAndClampsOutOfRangeChannels)
    {
        // The bytes from high to low are alpha, red, green and blue. So 0x80 gives alpha 128/255,
        // 0xFF gives red 1, 0x40 gives green 64/255 and 0x01 gives blue 1/255.
        const _COLOR colour(static_cast<d3dsoft::DWORD>(0x80FF4001u));
        EXPECT_FLOAT_EQ(128.0f / 255.0f, colour.a);
        EXPECT_FLOAT_EQ(1.0f, colour.r);
        EXPECT_FLOAT_EQ(64.0f / 255.0f, colour.g);
        EXPECT_FLOAT_EQ(1.0f / 255.0f, colour.b);
        EXPECT_EQ(0x80FF4001u, static_cast<d3dsoft::DWORD>(colour));

        // Every grey level v, repeated in all four bytes, must survive v/255 and back with no
        // rounding drift.
        for (d3dsoft::DWORD value = 0; value < 256; ++value)
            EXPECT_EQ(value * 0x01010101u, static_cast<d3dsoft::DWORD>(_COLOR(value * 0x01010101u)));

        // A channel above 1 or below 0 must not reach into its neighbours.
        EXPECT_EQ(0xFFFF0000u, static_cast<d3dsoft::DWORD>(_COLOR(2.0f, -1.0f, 0.0f, 1.0f)));
    }

    TEST(D3DXMatrix, IdentityMeansExactlyIdentity)
    {
        const _MATRIX one = identity();
        EXPECT_TRUE(MatrixIsIdentity(&one));
        _MATRIX nearly = identity();
        // An off-diagonal 1e-7 already fails the check, so the comparison is exact and has no
        // tolerance.
        nearly(2, 1) = 1e-7f;
        EXPECT_FALSE(MatrixIsIdentity(&nearly));
        _MATRIX zero;
        EXPECT_FALSE(MatrixIsIdentity(&zero));
    }

    TEST(D3DXMatrix, TranslationTimesScaleTranslatesFirst)
    {
        const _MATRIX t = translation(1, 2, 3);
        const _MATRIX s = scaling(2, 3, 4);
        _MATRIX product;
        // t times s adds the offset before scaling: the fourth row (1, 2, 3) is scaled by (2, 3,
        // 4) to (2, 6, 12).
        EXPECT_EQ(&product, MatrixMultiply(&product, &t, &s));
        expectNear(_MATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1), product);

        // (1, 1, 1) becomes (1·2+2, 1·3+6, 1·4+12) = (4, 9, 16). This matches moving the point to
        // (2, 3, 4) first and scaling it after.
        const _VECTOR3 moved = transformPoint(_VECTOR3(1, 1, 1), product);
        EXPECT_FLOAT_EQ(4.0f, moved.x);
        EXPECT_FLOAT_EQ(9.0f, moved.y);
        EXPECT_FLOAT_EQ(16.0f, moved.z);

        // The result may be written over an operand.
        _MATRIX inPlace = t;
        // The output aliases the first operand, so the product must not read elements it has
        // already overwritten.
        MatrixMultiply(&inPlace, &inPlace, &s);
        expectNear(product, inPlace);
    }

    TEST(D3DXMatrix, InverseUndoesTheTransformAndSingularIsNotFinite)
    {
        const _MATRIX t = translation(1, -2, 3);
        const _MATRIX s = scaling(2, 4, 0.5f);
        _MATRIX m;
        MatrixMultiply(&m, &t, &s);
        m(0, 1) = 0.25f; // a shear, so that no element is trivially zero

        // The seed 42 shows whether the function writes the determinant; the test expects it to
        // stay unchanged.
        float determinant = 42.0f;
        _MATRIX inverse;
        EXPECT_EQ(&inverse, MatrixInverse(&inverse, &determinant, &m));
        EXPECT_EQ(42.0f, determinant) << "the determinant is not reported";
        _MATRIX back;
        MatrixMultiply(&back, &m, &inverse);
        expectNear(identity(), back);

        _MATRIX singular = scaling(1, 0, 1);
        // A zero y scale gives a zero determinant. The test expects a non-finite element rather
        // than an error code, and a null determinant pointer is accepted.
        MatrixInverse(&inverse, nullptr, &singular);
        EXPECT_FALSE(std::isfinite(inverse(0, 0)));
    }

    TEST(D3DXMatrix, TransposeSwapsRowsAndColumnsInPlaceToo)
    {
        _MATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        _MATRIX transposed;
        // Element (r, c) of the result is m(c, r), so the first row reads 1, 5, 9, 13.
        EXPECT_EQ(&transposed, MatrixTranspose(&transposed, &m));
        expectNear(_MATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16), transposed);
        // Transposing onto its own input must swap each pair once, not twice.
        MatrixTranspose(&m, &m);
        expectNear(transposed, m);
    }

    TEST(D3DXPlane, TransformByInverseTransposeMovesThePlaneWithThePoints)
    {
        // The plane y = 0 under points moved up by 5 becomes y = 5, that is (0, 1, 0, -5).
        const _MATRIX move = translation(0, 5, 0);
        _MATRIX inverse, inverseTranspose;
        // The inverse of the upward move is a move down by 5. Once transposed, that -5 sits in
        // element (1, 3), where the plane's b of 1 multiplies it into d.
        MatrixInverse(&inverse, nullptr, &move);
        MatrixTranspose(&inverseTranspose, &inverse);
        const _PLANE ground(0, 1, 0, 0);
        _PLANE moved;
        EXPECT_EQ(&moved, PlaneTransform(&moved, &ground, &inverseTranspose));
        EXPECT_FLOAT_EQ(0.0f, moved.a);
        EXPECT_FLOAT_EQ(1.0f, moved.b);
        EXPECT_FLOAT_EQ(0.0f, moved.c);
        EXPECT_FLOAT_EQ(-5.0f, moved.d);

        // Not normalised: a scale shows in the result's length.
        const _MATRIX s = scaling(3, 3, 3);
        // A plain scale by 3 multiplies b to 3 and nothing rescales it back to 1.
        PlaneTransform(&moved, &ground, &s);
        EXPECT_FLOAT_EQ(3.0f, moved.b);
    }
}
