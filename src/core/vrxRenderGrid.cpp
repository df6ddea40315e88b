/*
 * Draws a grid of columns by rows cells as one non-indexed triangle list in a single dynamic
 * vertex buffer, six vertices per cell, lying in one of three axis planes and centred on the
 * owning node. setup must come first: it stores the dimensions, drops any earlier buffer, declares
 * the vertex layout and fills every vertex with the base colour through buildGeometry. Per-cell
 * colours are queued and reach the buffer only when the renderer asks for the render operation,
 * while resetColours rewrites all colours at once. The remaining methods give the scene manager
 * and renderer the bounds, the single renderable, the node's transform and an empty light list.
 */
#include "vrxRenderGrid.h"
#include "vrxFrameChanges.h"
#include "vrxLog.h"

#include <OgreCamera.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreNode.h>
#include <OgreRenderQueue.h>
#include <OgreVertexIndexData.h>

#include <cassert>
#include <cmath>

namespace vrx
{
    namespace
    {
        // position (3 floats), packed diffuse colour, texture coordinates (2 floats)
        const size_t kVertexSize = 24;
        // Position takes bytes 0 to 11, the packed colour 12 to 15 and the two texture coordinates
        // 16 to 23, matching kVertexSize and the declaration in setup.
        const size_t kColourOffset = 12;
        const size_t kVerticesPerCell = 6;

        // The two triangles of a cell: corner (x, y) and texture coordinates (u, v).
        struct sCorner
        {
            Float x, y, u, v;
        };
        // Triangles (1,1),(1,-1),(-1,-1) and (-1,1),(1,1),(-1,-1) cover the square; u and v are x
        // and y mapped from [-1, 1] to [0, 1].
        const sCorner kCorners[kVerticesPerCell] = {
            {1, 1, 1, 1}, {1, -1, 1, 0}, {-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}, {-1, -1, 0, 0},
        };

        // The material for a grid nobody gave one: plain vertex colours, no lighting.
        Ogre::MaterialPtr defaultMaterial() { return Ogre::MaterialManager::getSingleton().getDefaultMaterial(false); }
    }

    const String cRenderGrid::TYPE_NAME = "RenderGrid";

    cRenderGrid::cRenderGrid(const String& name) : Ogre::MovableObject(name), m_material(defaultMaterial()) {}

    cRenderGrid::~cRenderGrid() { releaseGeometry(); }

    void cRenderGrid::setup(const Vector2& cellSize, UInt columns, UInt rows, Int orientation)
    {
        assert(orientation >= 0 && orientation <= 2 && "a grid spans XZ (0), YZ (1) or XY (2)");
        // Whatever the grid shows, it is drawn again in the next frame.
        cFrameChanges::mark();
        m_cell_size = cellSize;
        m_columns = static_cast<Float>(columns);
        m_rows = static_cast<Float>(rows);
        m_orientation = orientation;

        // An earlier grid's buffer and vertex data go first, so setup can be called again to
        // reshape the grid.
        releaseGeometry();

        // Example: 4 columns by 3 rows give 72 vertices, a buffer of 72 × 24 = 1728 bytes.
        const size_t vertexCount = static_cast<size_t>(columns) * rows * kVerticesPerCell;
        m_vertex_data = new Ogre::VertexData();
        m_vertex_data->vertexStart = 0;
        m_vertex_data->vertexCount = vertexCount;
        Ogre::VertexDeclaration* declaration = m_vertex_data->vertexDeclaration;
        declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        // The colour element uses the render system's preferred packed format, the same one
        // packColour converts to, so the words written into the buffer are read back as the
        // intended colour.
        declaration->addElement(0, kColourOffset, Ogre::VertexElement::getBestColourVertexElementType(), Ogre::VES_DIFFUSE);
        declaration->addElement(0, kColourOffset + 4, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);

        m_buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            kVertexSize, vertexCount, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, false);
        m_vertex_data->vertexBufferBinding->setBinding(0, m_buffer);

        // The operation covers all vertices as plain triangles with no index data, and
        // getRenderOperation hands it out as it is.
        m_operation.vertexData = m_vertex_data;
        m_operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        m_operation.useIndexes = false;
        m_operation.indexData = nullptr;

        buildGeometry();
    }

    void cRenderGrid::releaseGeometry()
    {
        // The operation's vertex pointer is cleared too, so it never refers to the deleted data.
        delete m_vertex_data;
        m_vertex_data = nullptr;
        m_buffer.reset();
        m_operation.vertexData = nullptr;
    }

    void cRenderGrid::buildGeometry()
    {
        const Float width = m_cell_size.x * m_columns;
        const Float height = m_cell_size.y * m_rows;
        const Vector2 half(width / 2, height / 2);
        const Vector2 halfCell(m_cell_size.x / 2, m_cell_size.y / 2);
        // Centres the grid on the object's origin.
        const Vector2 offset(half.x - halfCell.x, half.y - halfCell.y);
        const Ogre::uint32 colour = packColour(m_colour);
        // The counts are kept as Float and cast back to whole numbers for the loops.
        const UInt columns = static_cast<UInt>(m_columns);
        const UInt rows = static_cast<UInt>(m_rows);

        // Discard is allowed because every vertex is rewritten below, in row-major order (row,
        // then column, then the six corners), the same order that applyCellColours indexes by.
        char* vertex = static_cast<char*>(m_buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
        for (UInt row = 0; row < rows; ++row)
            for (UInt column = 0; column < columns; ++column)
                for (const sCorner& corner : kCorners)
                {
                    // Example: cells 2 wide and 3 columns give width 6, half 3, halfCell 1 and
                    // offset 2; column 0's left edge lands at 0 - 1 - 2 = -3 and column 2's right
                    // edge at 4 + 1 - 2 = 3.
                    const Float p = column * m_cell_size.x + halfCell.x * corner.x - offset.x;
                    const Float q = row * m_cell_size.y + halfCell.y * corner.y - offset.y;
                    float* position = reinterpret_cast<float*>(vertex);
                    // p runs along the columns and q along the rows: orientation 0 puts them on X
                    // and Z, 1 puts q on Y and p on Z, and 2 puts them on X and Y.
                    const Vector3 point = m_orientation == 0 ? Vector3(p, 0, q) : m_orientation == 1 ? Vector3(0, q, p) : Vector3(p, q, 0);
                    position[0] = point.x;
                    position[1] = point.y;
                    position[2] = point.z;
                    *reinterpret_cast<Ogre::uint32*>(vertex + kColourOffset) = colour;
                    float* uv = reinterpret_cast<float*>(vertex + kColourOffset + 4);
                    uv[0] = corner.u;
                    uv[1] = corner.v;
                    vertex += kVertexSize;
                }
        m_buffer->unlock();

        // The box gets a thickness of 0.001 across the grid's plane so it is never flat; its axes
        // follow the point mapping above, so orientation 1 spans the rows on Y and the columns on
        // Z.
        const Float thin = 0.001f;
        switch (m_orientation)
        {
        case 0:
            m_box.setExtents(-half.x, -thin, -half.y, half.x, thin, half.y);
            break;
        case 1:
            m_box.setExtents(-thin, -half.y, -half.x, thin, half.y, half.x);
            break;
        default:
            m_box.setExtents(-half.x, -half.y, -thin, half.x, half.y, thin);
            break;
        }
    }

    Ogre::uint32 cRenderGrid::packColour(const Ogre::ColourValue& colour) const
    {
        return Ogre::VertexElement::convertColourValue(colour, Ogre::VertexElement::getBestColourVertexElementType());
    }

    void cRenderGrid::setCellColour(UInt column, UInt row, const Ogre::ColourValue& colour)
    {
        assert(m_vertex_data && "the grid must be set up first");
        assert(column < static_cast<UInt>(m_columns) && row < static_cast<UInt>(m_rows) && "the cell must lie inside the grid");
        // Each call appends to the queue, so setting the same cell twice before a draw leaves the
        // later colour.
        m_cell_colours.push_back({column, row, colour});
        cFrameChanges::mark();
    }

    // Queues the current base colour, which takes effect at the next draw like any other cell
    // colour.
    void cRenderGrid::resetCellColour(UInt column, UInt row) { setCellColour(column, row, m_colour); }

    void cRenderGrid::resetColours()
    {
        assert(m_vertex_data && "the grid must be set up first");
        const Ogre::uint32 colour = packColour(m_colour);
        // Every vertex's colour word is written now; cell colours still queued are not cleared, so
        // they land over this at the next draw.
        char* vertex = static_cast<char*>(m_buffer->lock(Ogre::HardwareBuffer::HBL_NORMAL));
        for (size_t i = 0; i < m_vertex_data->vertexCount; ++i, vertex += kVertexSize)
            *reinterpret_cast<Ogre::uint32*>(vertex + kColourOffset) = colour;
        m_buffer->unlock();
        cFrameChanges::mark();
    }

    void cRenderGrid::applyCellColours()
    {
        // With nothing queued the buffer is not locked at all.
        if (m_cell_colours.empty())
            return;
        const UInt columns = static_cast<UInt>(m_columns);
        const UInt rows = static_cast<UInt>(m_rows);
        char* vertices = static_cast<char*>(m_buffer->lock(Ogre::HardwareBuffer::HBL_NORMAL));
        for (const sCellColour& cell : m_cell_colours)
        {
            // A cell queued before a setup that made the grid smaller has nowhere to go.
            if (cell.column >= columns || cell.row >= rows)
                continue;
            const Ogre::uint32 colour = packColour(cell.colour);
            // Cell (column, row) owns six consecutive vertices starting at (row × columns +
            // column) × 6; with 4 columns, cell (1, 2) starts at vertex 54, byte 1296.
            char* vertex = vertices + (static_cast<size_t>(cell.row) * columns + cell.column) * kVerticesPerCell * kVertexSize;
            for (size_t i = 0; i < kVerticesPerCell; ++i, vertex += kVertexSize)
                *reinterpret_cast<Ogre::uint32*>(vertex + kColourOffset) = colour;
        }
        m_buffer->unlock();
        // The queue is emptied so each entry is written once.
        m_cell_colours.clear();
    }

    void cRenderGrid::setMaterial(const String& name)
    {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, "Autodetect");
        if (!material)
        {
            // Drawing without a material would fail every frame: keep the one the grid has.
            logError("Can't find material '" + name + "' for render grid '" + getName() + "'");
            return;
        }
        setMaterial(material);
    }

    void cRenderGrid::setMaterial(const Ogre::MaterialPtr& material)
    {
        m_material = material;
        // The material is loaded at once, so it is ready when the grid is next drawn.
        m_material->load();
        cFrameChanges::mark();
    }

    Ogre::Real cRenderGrid::getBoundingRadius() const
    {
        const Float height = m_cell_size.y * m_rows;
        const Float width = m_cell_size.x * m_columns;
        // Half the diagonal, the distance from the centre to a corner in the grid's plane: 6 by 4
        // gives 0.5 × √52 ≈ 3.61.
        return 0.5f * std::sqrt(height * height + width * width);
    }

    void cRenderGrid::_updateRenderQueue(Ogre::RenderQueue* queue)
    {
        assert(m_vertex_data && "a grid must be set up before it is drawn");
        // The most specific placement set on the object wins: queue ID with priority, then ID
        // alone, then the queue's defaults.
        if (mRenderQueuePrioritySet)
            queue->addRenderable(this, mRenderQueueID, mRenderQueuePriority);
        else if (mRenderQueueIDSet)
            queue->addRenderable(this, mRenderQueueID);
        else
            queue->addRenderable(this);
    }

    void cRenderGrid::visitRenderables(Ogre::Renderable::Visitor* visitor, bool)
    {
        // The grid is its own single renderable, at LOD index 0 and never a debug renderable.
        visitor->visit(this, 0, false);
    }

    void cRenderGrid::getRenderOperation(Ogre::RenderOperation& op)
    {
        // Queued cell colours reach the buffer here, just before each draw takes the operation.
        applyCellColours();
        op = m_operation;
    }

    // Needs the grid attached to a node, as does getSquaredViewDepth below.
    void cRenderGrid::getWorldTransforms(Ogre::Matrix4* xform) const { *xform = mParentNode->_getFullTransform(); }

    Ogre::Real cRenderGrid::getSquaredViewDepth(const Ogre::Camera* camera) const
    {
        return mParentNode->getSquaredViewDepth(camera);
    }

    const Ogre::LightList& cRenderGrid::getLights() const
    {
        // One empty list shared by all grids, so no lights are passed to the grid's material.
        static const Ogre::LightList none;
        return none;
    }
}
