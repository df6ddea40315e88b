// One look of a unit (idle, under construction, damaged, an enemy's house, ...): a picture that
// owns a list of element controls read from one item of the "ViewStates" list of the unit's look
// file. The unit view builds every state at load, keeps them hidden and shows the one its state
// matrix names. A state shows its feature decorations by the unit's power and eco feature levels,
// starts its particle effects, forwards its buttons' mouse events to the unit view, and offers the
// effects the unit actions drive: dimming, tinting, shaking, fading the feature decorations and
// the rising or sinking progress pictures of building and destruction.
#pragma once

#include "ui/views/uiPicture.h"

#include <vector>

class cUnitView;

// One element of a view state.
struct sViewStateElement
{
    enum eKind
    {
        KIND_PIC = 0,
        KIND_ABTN = 1,
        KIND_PYRO = 3,
        KIND_PROGRESS = 4
    };

    vrx::Int kind = KIND_PIC;
    // Above 0: shown only while the unit has at least that many eco (power) features.
    vrx::Int eco_up = 0;
    vrx::Int power_up = 0;
    // A child view of the state; the view tree owns it. Null when the element could not be made.
    vrx::cControl* control = nullptr;
    // The control's position when shaking started.
    vrx::Vector2 base_position = vrx::Vector2::ZERO;
    vrx::Bool shake = false;
};

class cViewState : public vrx::cPicture
{
public:
    // file names the look file in log lines about the item.
    cViewState(cUnitView* unit_view, vrx::iXml* state_xml, const vrx::String& file = vrx::String());
    ~cViewState() override;

    void process() override;
    void setControlColor(const vrx::Color& v);
    vrx::Bool pointInRect(const vrx::Vector2& pnt) const override;
    void setAngle(const vrx::Float& v) override;
    virtual const vrx::String& getSoundId() const { return m_sound_id; }
    virtual void setSoundId(const vrx::String& v) { m_sound_id = v; }

    void loadXml(vrx::iXml* state_xml);
    // Shows the feature elements the unit's feature levels ask for, restarts the animations when
    // reset_anim is set, places the state at the view's position and depth and shows it.
    void setForUnit(cUnitView* unit_view, vrx::Bool reset_anim);
    // The player's units take the dim colour, the others the enemy colour; false makes it white.
    void setDimmish(vrx::Bool is_dim);
    // Pictures and progress pictures stop or play; buttons and particles are left alone.
    void playAnimations(vrx::Bool flag);
    void startShaking();
    void stopShaking();
    // The alpha of the visible feature decorations.
    void setFeaturesAlpha(const vrx::Float& v);
    void updateProgressPics(const vrx::Float& cur_value, const vrx::Float& max_value);
    // The progress pictures grow (or shrink) to cur/max, move by the change and fade to cur/max.
    void processDestroyUnitEffect(const vrx::Float& cur_value, const vrx::Float& max_value);

    // The element buttons' hover, unhover and click callbacks.
    static void onHover(vrx::cView* self);
    static void onUnHover(vrx::cView* self);
    static void onClick(vrx::cView* self);

    const std::vector<sViewStateElement>& elements() const { return m_elements; }
    cUnitView* unitView() const { return m_unit_view; }

private:
    cUnitView* m_unit_view;
    vrx::String m_file;
    std::vector<sViewStateElement> m_elements;
    vrx::String m_sound_id;
    vrx::Vector2 m_state_size = vrx::Vector2::ZERO;
    vrx::String m_texture_mask;
    vrx::Bool m_enable_key = false;
    vrx::String m_picture_key;
    vrx::Float m_first_state_angle = 0.0f;
    vrx::Float m_end_state_angle = 0.0f;
    vrx::Bool m_shaking = false;
    vrx::Float m_shake_time = 0.0f;
    vrx::Float m_shake_amp = 0.0f;
    vrx::Float m_shake_freq = 0.0f;
};
