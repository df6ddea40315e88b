// A picture that shows only the part current / maximum of itself, measured from one side, with an
// optional lid riding on the moving edge. Owners set the values and then call progressChanged.
#pragma once

#include "uiPicture.h"

namespace vrx
{
    class cProgressFloat : public cPicture
    {
    public:
        explicit cProgressFloat(cView* parent);
        cProgressFloat(const cProgressFloat& prototype);
        ~cProgressFloat() override = default;

        void loadXML(iXml* xml) override;
        void makeTransform() override;

        virtual const Int& getSide() const { return m_side; }
        // Takes effect at the next progressChanged.
        virtual void setSide(const Int& side) { m_side = side; }

        void progressChanged();
        cPicture* getLid() const { return m_lid; }

        Float m_maxValue = 100.0f;
        Float m_currentValue = 0.0f;

    protected:
        Int m_side = 2;
        cPicture* m_lid = nullptr;
    };
}
