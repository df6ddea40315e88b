// A background that fades its whole subtree in and out over set times and tells its subclass when
// a fade has ended; a fade-out may end by discarding the background.
#pragma once

#include "uiBack.h"

namespace vrx
{
    class cAlphaBack : public cBack
    {
    public:
        enum eAlphaFade
        {
            AF_SHOWING = 0,
            AF_HIDING = 1,
            AF_DISCARDING = 2,
            AF_NONE = 3
        };

        explicit cAlphaBack(cView* parent);
        ~cAlphaBack() override = default;

        void process() override;
        void loadXML(iXml* xml) override;
        void hid() override;

        virtual void alphaShow();
        virtual void alphaHide();
        virtual void alphaDiscard();
        virtual void onAlphaShow() {}
        virtual void onAlphaHide() { hide(); }

        // Gives every control below the back this alpha and remembers it.
        void setupAlpha(Float alpha);
        Int getAlphaFade() const { return m_alpha_fade; }
        Float getAlphaValue() const { return m_alpha; }

        Float m_show_time = 1.0f;
        Float m_hide_time = 1.0f;

    protected:
        Int m_alpha_fade = AF_NONE;
        Float m_timer = 0.0f;
        Float m_alpha = 0.0f;
    };
}
