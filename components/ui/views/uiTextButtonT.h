// A button with a text label that follows the button's state: while the button is hovered the
// label's letters step apart, even ones up and odd ones down, and settle back on the line
// afterwards. The label keeps a colour, offset and size per state for the buttons that use them.
#pragma once

#include "uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

namespace vrx
{
    // Wraps the button class _BaseClass with a label of type cBtnText built on _TextClass. The
    // label is a child view of the button, and the button's state changes drive the label's glyph
    // motion.
    template <class _BaseClass, class _TextClass = cTextLine>
    class cTextButtonT : public _BaseClass
    {
    public:
        typedef cButtonPrototype::eButtonState eButtonState;

        // The label drawn on the button. Its per-state arrays use index 0 for disabled, 1 for
        // normal, 2 for hover and 3 for pressed, which is how loadXML fills them.
        class cBtnText : public _TextClass
        {
        public:
            explicit cBtnText(cView* parent) : _TextClass(parent)
            {
                for (int s = 0; s < 4; ++s)
                    m_colors[s] = this->getColor();
            }

            // A copy starts at rest, with m_moving false even if the prototype was in motion; the
            // next setState call sets it moving again.
            cBtnText(const cBtnText& prototype)
                : _TextClass(prototype),
                  m_selected(prototype.m_selected),
                  m_selected_offset(prototype.m_selected_offset),
                  m_selected_speed(prototype.m_selected_speed),
                  m_moving(false)
            {
                for (int s = 0; s < 4; ++s)
                {
                    m_colors[s] = prototype.m_colors[s];
                    m_offsets[s] = prototype.m_offsets[s];
                    m_multipliers[s] = prototype.m_multipliers[s];
                }
            }

            ~cBtnText() override = default;

            // After the base loading, every state colour is reset to the line's own colour. The
            // plain Offset and Multiplier become the normal values and also seed the other states,
            // and each per-state attribute then overrides only its own slot.
            void loadXML(iXml* xml) override
            {
                VRX_TRY
                _TextClass::loadXML(xml);
                parseValue(m_selected_offset, xml->getAttribute("SelectedOffset"));
                parseValue(m_selected_speed, xml->getAttribute("SelectedSpeed"));
                for (int s = 0; s < 4; ++s)
                    m_colors[s] = this->getColor();
                parseValue(m_colors[0], xml->getAttribute("ColorDisabled"));
                parseValue(m_colors[2], xml->getAttribute("ColorHover"));
                parseValue(m_colors[3], xml->getAttribute("ColorPressed"));
                parseValue(m_offsets[1], xml->getAttribute("Offset"));
                m_offsets[0] = m_offsets[2] = m_offsets[3] = m_offsets[1];
                parseValue(m_offsets[0], xml->getAttribute("OffsetDisabled"));
                parseValue(m_offsets[2], xml->getAttribute("OffsetHover"));
                parseValue(m_offsets[3], xml->getAttribute("OffsetPressed"));
                parseValue(m_multipliers[1], xml->getAttribute("Multiplier"));
                m_multipliers[0] = m_multipliers[2] = m_multipliers[3] = m_multipliers[1];
                parseValue(m_multipliers[0], xml->getAttribute("MultiplierDisabled"));
                parseValue(m_multipliers[2], xml->getAttribute("MultiplierHover"));
                parseValue(m_multipliers[3], xml->getAttribute("MultiplierPressed"));
                VRX_CATCH("void cTextButtonT<_BaseClass>::cBtnText::loadXML(::pyro::iXml* xml_doc)")
            }

            // Moves each glyph towards its target height; stops once none moved in a frame.
            void process() override
            {
                VRX_TRY
                _TextClass::process();
                if (!m_moving)
                    return;
                const Float dt = iTime::getSingleton().getFrameTime();
                Bool moved = false;
                // The sign flips after each glyph. When selected, the first glyph aims at y plus
                // m_selected_offset, the second at y minus it, and so on; when deselected, every
                // glyph aims at the line's y.
                Float side = 1.0f;
                for (sSpriteElement& glyph : this->m_sprites)
                {
                    const Float y = this->m_position.y;
                    const Float target = m_selected ? y + side * m_selected_offset : y;
                    side = -side;
                    // The mean y of corners 0 and 2, which are diagonally opposite, is the glyph's
                    // vertical centre; cTextLine::makeSprites places that centre on m_position.y.
                    const Float centre = (glyph.vertices[0].y + glyph.vertices[2].y) / 2;
                    if (centre == target)
                        continue;
                    moved = true;
                    const Float dir = target > centre ? 1.0f : -1.0f;
                    Float shift = m_selected_speed * dt * dir;
                    const Float after = centre + shift;
                    const Float remaining = target - after;
                    // When the step would carry the glyph past its target, the remaining distance
                    // changes sign and is added back, so the glyph lands on the target. Example:
                    // centre 13.5, target 14, speed 100 and frame time 0.016 give a step of 1.6,
                    // leaving -1.1, so the shift becomes 0.5.
                    if ((remaining > 0 ? 1.0f : remaining < 0 ? -1.0f : 0.0f) != dir)
                        shift += remaining;
                    for (sSpriteVertex& v : glyph.vertices)
                        v.y += shift;
                }
                // A frame in which every glyph already sat on its target ends the motion until
                // setState sets m_moving again.
                m_moving = moved;
                if (moved)
                    cChangeFlag::noteQuadsEdited();
                VRX_CATCH("void cTextButtonT<_BaseClass>::cBtnText::process()")
            }

            Bool m_selected = false;
            Float m_selected_offset = 0.0f;
            Float m_selected_speed = 0.0f;
            Bool m_moving = false;
            Color m_colors[4];
            Vector2 m_offsets[4] = {Vector2::ZERO, Vector2::ZERO, Vector2::ZERO, Vector2::ZERO};
            Float m_multipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        };

        // The label is created as a child of the button, so the child deletion in cView's
        // destructor disposes of it along with the button.
        explicit cTextButtonT(cView* parent) : _BaseClass(parent)
        {
            VRX_TRY
            m_label = new cBtnText(this);
            VRX_CATCH("cTextButtonT<_BaseClass>::cTextButtonT(cView *_parent)")
        }

        // The cView copy constructor gives the copied label no parent, so it is attached to the
        // new button here.
        cTextButtonT(const cTextButtonT& button) : _BaseClass(button), m_use_text_position(button.m_use_text_position)
        {
            VRX_TRY
            m_label = new cBtnText(*button.m_label);
            m_label->setParent(this);
            VRX_CATCH("cTextButtonT<_BaseClass>::cTextButtonT(const cTextButton& _button)")
        }

        ~cTextButtonT() override = default;

        // The comparison is made against the stored text, which cTextLine::setText keeps after
        // translation. An untranslated key therefore still reaches setText, which compares again
        // after translating.
        void setText(const UTFString& text)
        {
            VRX_TRY
            if (text != m_label->getText())
                m_label->setText(text);
            VRX_CATCH("void cTextButtonT<_BaseClass>::setText(const UTFString& _str)")
        }

        // Calls cControl::setAlpha directly rather than _BaseClass::setAlpha, then gives the label
        // the same alpha so it fades together with the button.
        void setAlpha(Float alpha) override
        {
            cControl::setAlpha(alpha);
            m_label->setAlpha(alpha);
        }

        // Hover spreads the letters apart, and disabled or normal gathers them back; any other
        // state keeps the previous choice.
        void setState(eButtonState state) override
        {
            VRX_TRY
            _BaseClass::setState(state);
            if (state == cButtonPrototype::BS_HOVER)
                m_label->m_selected = true;
            else if (state == cButtonPrototype::BS_DISABLED || state == cButtonPrototype::BS_NORMAL)
                m_label->m_selected = false;
            // Only states ordered from BS_DISABLED to BS_HOVER in eButtonState restart the motion.
            if (state >= cButtonPrototype::BS_DISABLED && state <= cButtonPrototype::BS_HOVER)
                m_label->m_moving = true;
            VRX_CATCH("void cTextButtonT<_BaseClass>::setState(eButtonState _state)")
        }

        // The label reads a child element named Text. Without UseTextPosition, the label is then
        // moved onto the button's position, overriding any position the Text element gave.
        void loadXML(iXml* xml) override
        {
            VRX_TRY
            _BaseClass::loadXML(xml);
            iXml* text = nullptr;
            if (xml->getChild("Text", text) && text)
                m_label->loadXML(text);
            parseValue(m_use_text_position, xml->getAttribute("UseTextPosition"));
            if (!m_use_text_position)
                m_label->setPosition(this->getPosition());
            // The label's deep is the button's deep plus text_deep_offset, which is 1 by default,
            // so the two share a depth only if the data sets 0.
            Float deepOffset = 1.0f;
            parseValue(deepOffset, xml->getAttribute("text_deep_offset"));
            m_label->setDeep(this->getDeep() + deepOffset);
            this->setChanged();
            VRX_CATCH("void cTextButtonT<_BaseClass>::loadXML(iXml* xml_doc)")
        }

        cBtnText* getLabel() const { return m_label; }
        Bool getUseTextPosition() const { return m_use_text_position; }

    protected:
        Bool m_use_text_position = false;
        cBtnText* m_label = nullptr;
    };
}
