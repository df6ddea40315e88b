// One value row of a tip's side box: an icon and a value whose font and icon frame say whether the
// value is favourable, unfavourable or not available.
#pragma once

#include "UI/IconTextExt.h"

class cTipRowItem : public cIconTextExt
{
public:
    // The look last asked for.
    enum eLook
    {
        LOOK_OK,
        LOOK_BAD,
        LOOK_DISABLED
    };

    // Every row is a root view until a side box adopts it.
    cTipRowItem();
    ~cTipRowItem() override = default;

    void loadXML(vrx::iXml* xml_doc) override;

    // The ok font for true, the bad font for false; the icon's first frame.
    void setPositive(vrx::Bool flag);
    // The "not available" font when one is named; the icon's second frame.
    void setDisabled();

    const vrx::String& getTextureDisabled() const { return m_texture_disabled; }
    eLook getLook() const { return m_look; }

private:
    vrx::String m_texture_disabled;
    eLook m_look = LOOK_OK;
};
