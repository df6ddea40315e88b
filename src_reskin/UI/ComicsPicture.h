// A picture of a comics scene, flat or a 3D model: it remembers the position and size its layout
// gave it, so that the comics camera can zoom it about the camera's point every frame without
// losing its place: it moves away from the point and grows by the zoom.
#pragma once

#include "ui/views/uiControl3d.h"
#include "vrxCallStack.h"
#include "vrxTypes.h"

#include <type_traits>

namespace vrx
{
    class cView;
    class iXml;
}

template <class _BaseClass>
class cComicsPicture : public _BaseClass
{
public:
    explicit cComicsPicture(vrx::cView* parent) : _BaseClass(parent) {}
    ~cComicsPicture() override = default;

    void loadXML(vrx::iXml* xml_doc) override
    {
        VRX_TRY
        _BaseClass::loadXML(xml_doc);
        m_home_position = this->getPosition();
        m_home_size = this->getSize();
        if constexpr (std::is_base_of<vrx::cControl3d, _BaseClass>::value)
            m_home_scale = this->getScale();
        VRX_CATCH("void cComicsPicture::loadXML(iXml* xml_doc)")
    }

    const vrx::Vector2& getHomePosition() const { return m_home_position; }

    // Stands where the camera at point with this zoom shows it, as large as the zoom makes it.
    void zoomAbout(const vrx::Vector2& point, vrx::Float zoom)
    {
        VRX_TRY
        this->setPosition(point + (m_home_position - point) * zoom);
        if constexpr (std::is_base_of<vrx::cControl3d, _BaseClass>::value)
            this->setScale(m_home_scale * zoom);
        else
            this->setSize(m_home_size * zoom);
        VRX_CATCH("void cComicsPicture::zoomAbout(const Vector2& point, Float zoom)")
    }

private:
    // The control's own position and size move with the camera; these stay as the layout gave them.
    vrx::Vector2 m_home_position = vrx::Vector2::ZERO;
    vrx::Vector2 m_home_size = vrx::Vector2::ZERO;
    vrx::Vector3 m_home_scale = vrx::Vector3::UNIT_SCALE;
};

template <class _BaseClass>
vrx::Vector2 comicsHomePosition(const cComicsPicture<_BaseClass>& picture)
{
    return picture.getHomePosition();
}

template <class _BaseClass>
void comicsZoomAbout(cComicsPicture<_BaseClass>& picture, const vrx::Vector2& point, vrx::Float zoom)
{
    picture.zoomAbout(point, zoom);
}
