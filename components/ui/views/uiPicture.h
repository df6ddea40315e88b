// The plain picture control: a control whose animation runs by itself while it is shown and
// enabled, with three optional callbacks. Most screens are trees of pictures.
#pragma once

#include "uiControl.h"

namespace vrx
{
    class cPicture;
    typedef void (*fOnPictureEvent)(cPicture* picture);

    class cPicture : public cControl
    {
    public:
        explicit cPicture(cView* parent);
        cPicture(const cPicture& prototype);
        ~cPicture() override = default;

        Int getType() const override { return VT_PICTURE; }
        void process() override;
        void loadXML(iXml* xml) override;
        void showed() override;
        void hid() override;

        fOnPictureEvent onHid = nullptr;
        fOnPictureEvent onShowed = nullptr;
        fOnPictureEvent onProcess = nullptr;
    };
}
