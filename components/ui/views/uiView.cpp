/*
 * Keeps the tree of views and the state that flows down it. Each view holds its own visible,
 * enabled and absolute flags, plus cached copies of its parent's effective ones. Every change
 * walks the children through the parent* hooks so those caches stay current. The enabled() and
 * absoluteEnabled() hooks and their counterparts move a view on and off cUI's process and
 * absolute-process lists, and timed fades run through changeTransparency while a view is in cUI's
 * transparency set. Destruction deletes every child, detaches the view from its parent and removes
 * it from each global registry.
 */
#include "uiView.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiUI.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

namespace vrx
{
    namespace
    {
        // Counts views constructed minus views destroyed. As a function-local static, it exists
        // before any view is built.
        UInt& liveViews()
        {
            static UInt count = 0;
            return count;
        }
    }

    UInt cView::getLiveCount() { return liveViews(); }

    // Parent flags are folded down the chain, so a view whose parent is visible under a hidden
    // grandparent starts with m_parent_visible false.
    cView::cView(cView* parent) : m_parent(parent)
    {
        VRX_TRY
        if (m_parent)
        {
            m_parent->addChild(this);
            m_parent_visible = m_parent->m_visible && m_parent->m_parent_visible;
            m_parent_enabled = m_parent->m_enabled && m_parent->m_parent_enabled;
            m_parent_absolute = m_parent->m_absolute && m_parent->m_parent_absolute;
        }
        ++liveViews();
        VRX_CATCH("cView::cView(cView *parent)")
    }

    // The copy has no parent and no children, and m_user_data is cleared. The caller attaches the
    // copy with setParent, as cTextButtonT does for its label.
    cView::cView(const cView& prototype)
        : m_user_data(nullptr),
          m_tag(prototype.m_tag),
          m_fade_speed(prototype.m_fade_speed),
          m_visible(prototype.m_visible),
          m_enabled(prototype.m_enabled),
          m_absolute(prototype.m_absolute),
          m_frozen(prototype.m_frozen)
    {
        VRX_TRY
        if (isEnabled())
            cUI::addToProcess(this);
        if (isAbsoluteEnabled())
            cUI::addToAbsoluteProcess(this);
        ++liveViews();
        VRX_CATCH("cView::cView(const cView &prototype)")
    }

    cView::~cView()
    {
        --liveViews();
        cUI::getTransparenty().erase(this);
        // Each child's destructor removes that child from this set through removeChild, so the
        // loop ends once the last child is gone.
        while (!m_children.empty())
            delete *m_children.begin();
        if (m_parent)
            m_parent->removeChild(this);
        cUI::removeFromProcess(this);
        cUI::removeFromAbsoluteProcess(this);
        cScavenger::forget(this);
        cInputManagerUI::viewDeleted(this);
    }

    void cView::freeze()
    {
        // Children are frozen before the view itself.
        forEachChild(&cView::freeze);
        m_frozen = true;
    }

    void cView::unfreeze()
    {
        forEachChild(&cView::unfreeze);
        m_frozen = false;
    }

    void cView::addChild(cView* child) { m_children.insert(child); }

    void cView::removeChild(cView* child) { m_children.erase(child); }

    void cView::forEachChild(fMember function)
    {
        // After each call, the walk resumes at the first child ordered after the one just visited.
        // A hook may therefore remove that child, or others, from the set without breaking the
        // iteration.
        for (auto it = m_children.begin(); it != m_children.end();)
        {
            cView* child = *it;
            (child->*function)();
            it = m_children.upper_bound(child);
        }
    }

    void cView::forEachChild(fMemberInt function, Int argument)
    {
        for (auto it = m_children.begin(); it != m_children.end();)
        {
            cView* child = *it;
            (child->*function)(argument);
            it = m_children.upper_bound(child);
        }
    }

    void cView::setTransparency(Float transparency)
    {
        const Float before = m_transparency;
        m_transparency = transparency;
        // Children are told only of a real change.
        if (before != transparency)
            parentTransparenty();
    }

    void cView::show()
    {
        VRX_TRY
        m_visible = true;
        // Showing sets full transparency at once, ending any partial fade level; showed() runs
        // only when isVisible() holds.
        setTransparency(1.0f);
        if (isVisible())
            showed();
        VRX_CATCH("void cView::show()")
    }

    void cView::hide()
    {
        VRX_TRY
        m_visible = false;
        setTransparency(0.0f);
        hid();
        forEachChild(&cView::parentHidden);
        VRX_CATCH("void cView::hide()")
    }

    void cView::setVisible(Bool visible)
    {
        if (visible)
            show();
        else
            hide();
    }

    void cView::enable()
    {
        VRX_TRY
        if (m_enabled)
            return;
        m_enabled = true;
        // While the view is still hidden, or sits under a disabled parent, only the flag changes;
        // parentShown or parentEnabled finishes the work later.
        if (isEnabled() && isVisible())
        {
            forEachChild(&cView::parentEnabled);
            enabled();
        }
        VRX_CATCH("void cView::enable()")
    }

    void cView::disable()
    {
        VRX_TRY
        if (!m_enabled)
            return;
        // Disabling needs no visibility check, so the children and then the view itself are
        // disabled at once.
        m_enabled = false;
        forEachChild(&cView::parentDisabled);
        disabled();
        VRX_CATCH("void cView::disable()")
    }

    void cView::absoluteEnable()
    {
        VRX_TRY
        if (m_absolute)
            return;
        m_absolute = true;
        // Unlike enable(), absolute processing does not depend on visibility.
        if (isAbsoluteEnabled())
        {
            forEachChild(&cView::parentAbsoluteEnabled);
            absoluteEnabled();
        }
        VRX_CATCH("void cView::absoluteEnable()")
    }

    void cView::absoluteDisable()
    {
        VRX_TRY
        if (!m_absolute)
            return;
        m_absolute = false;
        forEachChild(&cView::parentAbsoluteDisabled);
        absoluteDisabled();
        VRX_CATCH("void cView::absoluteDisable()")
    }

    void cView::showed()
    {
        VRX_TRY
        if (isEnabled())
        {
            // The view joins processing before its children do.
            enabled();
            forEachChild(&cView::parentEnabled);
        }
        forEachChild(&cView::parentShown);
        m_fade_state = FS_NONE;
        VRX_CATCH("void cView::showed()")
    }

    void cView::hid()
    {
        VRX_TRY
        if (isEnabled())
        {
            disabled();
            forEachChild(&cView::parentDisabled);
        }
        forEachChild(&cView::parentHidden);
        m_fade_state = FS_NONE;
        VRX_CATCH("void cView::hid()")
    }

    void cView::parentTransparenty()
    {
        VRX_TRY
        forEachChild(&cView::parentTransparenty);
        VRX_CATCH("void cView::parentTransparenty()")
    }

    void cView::enabled() { cUI::addToProcess(this); }
    void cView::disabled() { cUI::removeFromProcess(this); }
    void cView::absoluteEnabled() { cUI::addToAbsoluteProcess(this); }
    void cView::absoluteDisabled() { cUI::removeFromAbsoluteProcess(this); }

    void cView::parentShown()
    {
        VRX_TRY
        m_parent_visible = true;
        // A view hidden by its own flag stays hidden and keeps its children hidden, though it now
        // records its parent as visible.
        if (!m_visible)
            return;
        if (isEnabled())
            enabled();
        forEachChild(&cView::parentShown);
        showed();
        VRX_CATCH("void cView::parentShown()")
    }

    void cView::parentHidden()
    {
        VRX_TRY
        m_parent_visible = false;
        forEachChild(&cView::parentHidden);
        hid();
        VRX_CATCH("void cView::parentHidden()")
    }

    void cView::parentEnabled()
    {
        VRX_TRY
        m_parent_enabled = true;
        // A child that is disabled or hidden by its own flags records the change but stays out of
        // processing.
        if (m_enabled && m_visible && m_parent_visible)
        {
            forEachChild(&cView::parentEnabled);
            enabled();
        }
        VRX_CATCH("void cView::parentEnabled()")
    }

    void cView::parentDisabled()
    {
        VRX_TRY
        m_parent_enabled = false;
        forEachChild(&cView::parentDisabled);
        disabled();
        VRX_CATCH("void cView::parentDisabled()")
    }

    void cView::parentAbsoluteEnabled()
    {
        VRX_TRY
        m_parent_absolute = true;
        if (m_absolute)
        {
            forEachChild(&cView::parentAbsoluteEnabled);
            absoluteEnabled();
        }
        VRX_CATCH("void cView::parentAbsoluteEnabled()")
    }

    void cView::parentAbsoluteDisabled()
    {
        VRX_TRY
        m_parent_absolute = false;
        forEachChild(&cView::parentAbsoluteDisabled);
        absoluteDisabled();
        VRX_CATCH("void cView::parentAbsoluteDisabled()")
    }

    void cView::setParent(cView* parent)
    {
        VRX_TRY
        if (parent == m_parent)
            return;
        if (m_parent)
            m_parent->removeChild(this);
        m_parent = parent;
        if (m_parent)
            m_parent->addChild(this);

        if (!m_parent)
        {
            // A root is visible as far as its (missing) parent goes; its own flags decide.
            parentShown();
            return;
        }
        // A hook fires only when the cached flag differs from the new parent's effective state.
        // Moving from a hidden panel to a visible one calls parentShown, while moving between two
        // visible panels calls nothing.
        const Bool visible = m_parent->m_visible && m_parent->m_parent_visible;
        if (m_parent_visible != visible)
        {
            if (m_parent_visible)
                parentHidden();
            else
                parentShown();
        }
        const Bool enabledNow = m_parent->m_enabled && m_parent->m_parent_enabled;
        if (m_parent_enabled != enabledNow)
        {
            if (m_parent_enabled)
                parentDisabled();
            else
                parentEnabled();
        }
        VRX_CATCH("void cView::setParent(cView *parent)")
    }

    void cView::showTransparently()
    {
        VRX_TRY
        m_visible = true;
        if (isVisible())
            showed();
        // The fade starts from the current transparency, which hide() left at 0.
        cUI::getTransparenty().insert(this);
        m_fade_state = FS_SHOWING;
        VRX_CATCH("void cView::showTransparently()")
    }

    void cView::hideTransparently()
    {
        VRX_TRY
        cUI::getTransparenty().insert(this);
        // The view stays visible while it fades and only stops processing here; hide() runs when
        // the fade reaches 0.
        m_fade_state = FS_HIDING;
        if (m_enabled)
        {
            disabled();
            forEachChild(&cView::parentDisabled);
        }
        VRX_CATCH("void cView::hideTransparently()")
    }

    void cView::discardTransparently()
    {
        VRX_TRY
        cUI::getTransparenty().insert(this);
        m_fade_state = FS_DISCARDING;
        if (m_enabled)
            disable();
        if (m_absolute)
            absoluteDisable();
        VRX_CATCH("void cView::discardTransparently()")
    }

    void cView::changeTransparency()
    {
        VRX_TRY
        if (m_fade_state < FS_SHOWING || m_fade_state > FS_DISCARDING)
            return;
        // Only a root's transparency is drawn, so a fade on a view inside a tree would never show
        // and, left in the fade set, would hold back the processing of every view. It ends at
        // once, as it would have ended.
        const Float step = m_parent ? 1.0f : iTime::getSingleton().getFrameTime() * m_fade_speed;
        // A root with m_fade_speed 2 at a frame time of 0.1 moves 0.2 per frame, so a full fade
        // takes five frames.
        if (m_fade_state == FS_SHOWING)
        {
            m_transparency += step;
            if (m_transparency >= 1.0f)
            {
                m_transparency = 1.0f;
                m_fade_state = FS_NONE;
            }
        }
        else
        {
            m_transparency -= step;
            if (m_transparency <= 0.0f)
            {
                // Whether to discard is read before hide() sets the fade state back to FS_NONE
                // through hid().
                const Bool discard = m_fade_state == FS_DISCARDING;
                m_transparency = 0.0f;
                hide();
                m_fade_state = FS_NONE;
                // The scavenger check keeps a view that is already queued for removal from being
                // queued twice.
                if (discard && !cScavenger::isInGarbage(this))
                    cScavenger::discard(this);
            }
        }
        // Every step, including the last, is passed down to the children.
        parentTransparenty();
        VRX_CATCH("void cView::changeTransparency()")
    }

    void cView::loadXML(iXml* xml)
    {
        VRX_TRY
        Bool visible = false, enable = false, absolute = false;
        parseValue(visible, xml->getAttribute("Visible"));
        parseValue(enable, xml->getAttribute("Enable"));
        parseValue(m_fade_speed, xml->getAttribute("TranparencySpeed"));
        parseValue(absolute, xml->getAttribute("AbsoluteEnable"));
        // Visibility is set before enabling, since enable() acts fully only on a visible view.
        setVisible(visible);
        if (enable)
            this->enable();
        else
            disable();
        if (absolute)
            absoluteEnable();
        VRX_CATCH("void cView::loadXML(iXml *xml_doc)")
    }
}
