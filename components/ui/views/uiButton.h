// A button that shows one texture per state: normal, pressed, hover and disabled, each falling
// back to the normal texture when its own is not given.
#pragma once

#include "uiButtonPrototype.h"

namespace vrx
{
    class cButton : public cButtonPrototype
    {
    public:
        explicit cButton(cView* parent);
        // The copy shares the four textures with the prototype.
        cButton(const cButton& prototype) = default;
        ~cButton() override;

        void loadXML(iXml* xml) override;
        void setStatePicture(eButtonState state) override;

    protected:
        Ogre::ResourcePtr m_normal;
        Ogre::ResourcePtr m_pressed;
        Ogre::ResourcePtr m_hover;
        Ogre::ResourcePtr m_disabled;
    };
}
