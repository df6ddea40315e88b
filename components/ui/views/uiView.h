// The base of everything on screen. Views form a tree: a view owns its children and deletes them
// with itself, and hands visibility, enabling and absolute enabling down to them. Effectively
// enabled views are processed once a frame; only the root of a tree fades in and out.
#pragma once

#include "ui/utils/uiPrerequisites.h"
#include "vrxTypes.h"

namespace vrx
{
    enum eViewType
    {
        VT_VIEW = 0,
        VT_CONTROL = 1,
        VT_PICTURE = 2,
        VT_BUTTON = 4,
        VT_PARTICLE = 5
    };

    enum eFadeState
    {
        FS_NONE = 0,
        FS_SHOWING = 1,
        FS_HIDING = 2,
        FS_DISCARDING = 3
    };

    class cView
    {
    public:
        typedef void (cView::*fMember)();
        typedef void (cView::*fMemberInt)(Int);

        explicit cView(cView* parent);
        // A copy has no parent and no children; it keeps the prototype's own flags and tag.
        cView(const cView& prototype);
        cView& operator=(const cView&) = delete;
        virtual ~cView();

        virtual Int getType() const { return VT_VIEW; }
        virtual void process() {}
        virtual void absoluteProcess() {}
        virtual void freeze();
        virtual void unfreeze();
        virtual Bool isFrozen() const { return m_frozen; }
        virtual void addChild(cView* child);
        virtual void removeChild(cView* child);
        virtual void loadXML(iXml* xml);
        virtual void showed();
        virtual void hid();
        virtual void parentTransparenty();
        virtual void enabled();
        virtual void disabled();
        virtual void absoluteEnabled();
        virtual void absoluteDisabled();

        void setParent(cView* parent);
        cView* getParent() const { return m_parent; }
        const tViewSet& getChildren() const { return m_children; }
        void forEachChild(fMember function);
        void forEachChild(fMemberInt function, Int argument);
        void forEachChildCall(fMemberInt function, Int argument) { forEachChild(function, argument); }
        static Bool isValid(const cView* view) { return view != nullptr; }
        // Views built and not yet deleted, for finding views left behind.
        static UInt getLiveCount();

        void show();
        void hide();
        void setVisible(Bool visible);
        void enable();
        void disable();
        void absoluteEnable();
        void absoluteDisable();

        Bool isVisible() const { return m_visible && m_parent_visible; }
        Bool isEnabled() const { return m_enabled && m_parent_enabled; }
        Bool isAbsoluteEnabled() const { return m_absolute && m_parent_absolute; }
        Bool isOwnVisible() const { return m_visible; }
        Bool isParentVisible() const { return m_parent_visible; }
        Bool isOwnEnabled() const { return m_enabled; }
        Bool isOwnAbsoluteEnabled() const { return m_absolute; }

        void parentShown();
        void parentHidden();
        void parentEnabled();
        void parentDisabled();
        void parentAbsoluteEnabled();
        void parentAbsoluteDisabled();

        void showTransparently();
        void hideTransparently();
        void discardTransparently();
        void changeTransparency();
        Float getTransparency() const { return m_transparency; }
        Int getFadeState() const { return m_fade_state; }
        Float getFadeSpeed() const { return m_fade_speed; }
        void setFadeSpeed(Float speed) { m_fade_speed = speed; }

        // Free for the owner's use; the framework never reads them.
        void* m_user_data = nullptr;
        Int m_tag = 0;

    protected:
        // Moves the transparency and tells the tree when it changed.
        void setTransparency(Float transparency);

        Float m_transparency = 0.0f;
        Float m_fade_speed = 3.3f;
        Int m_fade_state = FS_NONE;
        tViewSet m_children;
        cView* m_parent = nullptr;
        Bool m_visible = false;
        Bool m_parent_visible = true;
        Bool m_enabled = false;
        Bool m_parent_enabled = true;
        Bool m_absolute = false;
        Bool m_parent_absolute = true;
        Bool m_frozen = false;
    };
}
