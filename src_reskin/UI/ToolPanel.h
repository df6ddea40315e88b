// The level's panel of actions on one unit: a click on a unit opens it there, a click elsewhere or
// a chosen action closes it. One panel lives with the level. What is here is the opening and
// closing and the unit it is open on; its frame, its buttons and their actions come with the
// level interface.
#pragma once

#include "Units/UnitsPrerequisites.h"
#include "ui/views/uiControl.h"

class cUnitView;

class cToolPanel : public vrx::cControl
{
public:
    // Made closed (hidden) under the level's interface.
    explicit cToolPanel(vrx::cView* parent);
    ~cToolPanel() override;

    // Opens the panel on the clicked unit, or moves it there from another unit; only while the level
    // is ready or being played.
    void start(cUnitView* unit_view);
    // Closes the panel and undoes the unit's hover; a tutorial tip about the panel keeps it open.
    void stop();
    // The unit the panel is open on; empty while it is closed or once that unit is gone.
    cUnitPtr currentUnit() const;

private:
    cUnitView* m_unit_view = nullptr;
    // Guards m_unit_view: the unit may leave while the panel is open on it.
    cUnitWeakPtr m_unit;
};
