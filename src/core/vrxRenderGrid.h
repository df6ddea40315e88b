// A flat grid of equal cells drawn as one scene object, each cell a textured quad whose colour can
// be set on its own: the board under a level's lots. Made through the scene manager by the
// movable-object type "RenderGrid".
#pragma once

#include "vrxTypes.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMaterial.h>
#include <OgreMovableObject.h>
#include <OgreRenderOperation.h>
#include <OgreRenderable.h>

#include <vector>

namespace vrx
{
    class cRenderGrid : public Ogre::MovableObject, public Ogre::Renderable
    {
    public:
        // The movable-object type under which the scene managers make grids.
        static const String TYPE_NAME;

        explicit cRenderGrid(const String& name);
        ~cRenderGrid() override;

        // orientation: 0 spans X and Z, 1 spans Y and Z, 2 spans X and Y. Rebuilds everything.
        void setup(const Vector2& cellSize, UInt columns, UInt rows, Int orientation);

        // The base colour reaches the vertices only with the next setup or reset.
        void setColour(const Ogre::ColourValue& colour) { m_colour = colour; }
        const Ogre::ColourValue& getColour() const { return m_colour; }

        const Vector2& getCellSize() const { return m_cell_size; }
        Int getColumns() const { return static_cast<Int>(m_columns); }
        Int getRows() const { return static_cast<Int>(m_rows); }

        // Queued; applied the next time the grid is drawn, in the order given.
        void setCellColour(UInt column, UInt row, const Ogre::ColourValue& colour);
        void resetCellColour(UInt column, UInt row);
        // Writes the base colour into every cell at once.
        void resetColours();

        // Looks the material up in the resource group "Autodetect".
        void setMaterial(const String& name);
        void setMaterial(const Ogre::MaterialPtr& material);

        const String& getMovableType() const override { return TYPE_NAME; }
        const Ogre::AxisAlignedBox& getBoundingBox() const override { return m_box; }
        Ogre::Real getBoundingRadius() const override;
        void _updateRenderQueue(Ogre::RenderQueue* queue) override;
        void visitRenderables(Ogre::Renderable::Visitor* visitor, bool debugRenderables = false) override;

        const Ogre::MaterialPtr& getMaterial() const override { return m_material; }
        void getRenderOperation(Ogre::RenderOperation& op) override;
        void getWorldTransforms(Ogre::Matrix4* xform) const override;
        Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override;
        const Ogre::LightList& getLights() const override;

    private:
        struct sCellColour
        {
            UInt column;
            UInt row;
            Ogre::ColourValue colour;
        };

        void releaseGeometry();
        void buildGeometry();
        void applyCellColours();
        Ogre::uint32 packColour(const Ogre::ColourValue& colour) const;

        Vector2 m_cell_size = Vector2::ZERO;
        Float m_columns = 0;
        Float m_rows = 0;
        Ogre::ColourValue m_colour = Ogre::ColourValue::White;
        Int m_orientation = 0;
        Ogre::VertexData* m_vertex_data = nullptr;
        Ogre::HardwareVertexBufferSharedPtr m_buffer;
        Ogre::RenderOperation m_operation;
        Ogre::AxisAlignedBox m_box;
        Ogre::MaterialPtr m_material;
        std::vector<sCellColour> m_cell_colours;
    };
}
