// A slider: a track button with a draggable knob and a value between a minimum and a maximum.
// Pressing the knob or the track starts a drag that maps the pointer onto the value every frame
// and once more where the press is released, so that a click on the track moves the knob there.
#pragma once

#include "uiButton.h"

namespace vrx
{
    typedef void (*fOnScrollChange)(cView* box, Float value);
    typedef void (*fOnSliderDrag)(cView* box, Bool dragging);

    class cScrollBox : public cButton
    {
    public:
        class cSlider : public cButton
        {
        public:
            explicit cSlider(cScrollBox* box) : cButton(box) {}
            ~cSlider() override = default;

            void hid() override;
            void clicked() override;
            void unclicked() override;

        private:
            // Null while the box is being taken down: its own part is gone before its children go.
            cScrollBox* box() const { return dynamic_cast<cScrollBox*>(m_parent); }
        };

        explicit cScrollBox(cView* parent);
        ~cScrollBox() override;

        void process() override;
        void loadXML(iXml* xml) override;
        void clicked() override;
        void unclicked() override;

        virtual const fOnSliderDrag& getOnSliderDrag() const { return m_on_slider_drag; }
        virtual void setOnSliderDrag(const fOnSliderDrag& callback) { m_on_slider_drag = callback; }
        virtual const fOnScrollChange& getOnScrollChange() const { return m_on_scroll_change; }
        virtual void setOnScrollChange(const fOnScrollChange& callback) { m_on_scroll_change = callback; }

        void placeSlider();
        void startDrag();
        void stopDrag();
        Bool isDragging() const { return m_dragging; }
        cSlider* getSlider() const { return m_slider; }

        Int m_layout = 0;
        Float m_max = 1.0f;
        Float m_min = 0.0f;
        Float m_value = 0.0f;

    protected:
        // The value and the knob where the pointer is along the track.
        void followPointer();
        // The press that drags is released: the pointer's last place counts.
        void dropped();
        // The track's ends along its axis; false when the layout names no axis.
        Bool axis(Float& lo, Float& hi) const;

        cSlider* m_slider = nullptr;
        Bool m_dragging = false;
        fOnScrollChange m_on_scroll_change = nullptr;
        fOnSliderDrag m_on_slider_drag = nullptr;
    };
}
