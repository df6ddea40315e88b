// The root view of a screen or dialog: it builds its decoration (pictures, sliced borders, text
// lines, wrapped texts and particle effects) from its element and holds the screen's views.
#pragma once

#include "uiView.h"

namespace vrx
{
    class cBack : public cView
    {
    public:
        explicit cBack(cView* parent);
        ~cBack() override;

        void loadXML(iXml* xml) override;
        virtual void loadBack(iXml* xml);

        // The views that loadBack made; the back owns them as its children.
        const tViewSet& getMade() const { return m_made; }

    protected:
        tViewSet m_made;
    };
}
