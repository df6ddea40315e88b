// A picture of a comics scene, flat or a 3D model: it remembers the position its layout gave it, so
// that the comics camera can zoom it about the camera's point every frame without losing its place.
#pragma once

#include "vrxCallStack.h"
#include "vrxTypes.h"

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
        VRX_CATCH("void cComicsPicture::loadXML(iXml* xml_doc)")
    }

    const vrx::Vector2& getHomePosition() const { return m_home_position; }

private:
    // The control's own position moves with the camera; this one stays where the layout put it.
    vrx::Vector2 m_home_position = vrx::Vector2::ZERO;
};

template <class _BaseClass>
vrx::Vector2 comicsHomePosition(const cComicsPicture<_BaseClass>& picture)
{
    return picture.getHomePosition();
}
