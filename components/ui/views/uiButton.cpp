/*
 * Keeps four state textures for a button and swaps the shown picture when the prototype's state
 * logic asks for a state. loadXML takes the normal texture from the picture the base loaded, and a
 * state with no texture named shares it; setStatePicture then picks among them.
 */
#include "uiButton.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

namespace vrx
{
    cButton::cButton(cView* parent) : cButtonPrototype(parent) {}

    cButton::~cButton()
    {
        VRX_TRY
        m_normal.reset();
        m_pressed.reset();
        m_hover.reset();
        m_disabled.reset();
        VRX_CATCH("cButton::~cButton()")
    }

    void cButton::loadXML(iXml* xml)
    {
        VRX_TRY
        cButtonPrototype::loadXML(xml);
        m_normal = m_picture;
        // Restoring this flag after the state loads leaves it reporting the normal picture as the
        // base loaded it, whatever those loads did to it.
        const Bool missing = m_picture_missing;
        // A state's texture that cannot be found is logged and that state shows nothing.
        for (auto entry : {std::make_pair("TexturePressed", &m_pressed), std::make_pair("TextureHover", &m_hover),
                           std::make_pair("TextureDisabled", &m_disabled)})
        {
            const String& name = xml->getAttribute(entry.first);
            *entry.second = name.empty() ? m_normal : loadTexture(name);
        }
        m_picture_missing = missing;
        VRX_CATCH("void cButton::loadXML(iXml* xml_doc)")
    }

    void cButton::setStatePicture(eButtonState state)
    {
        Ogre::ResourcePtr picture;
        switch (state)
        {
        case BS_DISABLED: picture = m_disabled; break;
        case BS_NORMAL: picture = m_normal; break;
        case BS_HOVER: picture = m_hover; break;
        case BS_PRESSED: picture = m_pressed; break;
        // BS_NONE and any other value leave the picture as it is.
        default: return;
        }
        // An empty slot falls back to normal, and m_changed is raised only on a real change, so
        // the quads are not rebuilt needlessly.
        if (!picture)
            picture = m_normal;
        if (picture != m_picture)
        {
            m_picture = picture;
            m_changed = true;
        }
    }
}
