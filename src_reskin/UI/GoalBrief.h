// The goal's description over the paused level: its title, text, icon, a progress bar with
// "1000/2000", and an OK button that closes it and lets the level run on.
#pragma once

#include "ui/views/uiControl.h"

namespace vrx
{
    class cMultilineText;
    class cPicture;
    class cTextLine;
}
class cIconProgress;
class cUIButton;
struct sGoal;

class cGoalBrief : public vrx::cControl
{
public:
    // Made without a parent, so it is drawn and shown on its own; the argument is not used.
    explicit cGoalBrief(vrx::cView* owner);
    ~cGoalBrief() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // Shown over the paused level as the application's current screen.
    void open(const sGoal& goal);
    // Hidden; the level is the current screen again.
    void close();
    static void onOk(vrx::cView* btn);

    vrx::cTextLine* title() const { return m_title_text; }
    vrx::cMultilineText* descr() const { return m_descr_text; }
    vrx::cPicture* icon() const { return m_icon_pic; }
    cUIButton* okButton() const { return m_ok_btn; }
    cIconProgress* progress() const { return m_progress; }

private:
    vrx::cTextLine* m_title_text;
    vrx::cMultilineText* m_descr_text;
    vrx::cPicture* m_icon_pic;
    cUIButton* m_ok_btn;
    cIconProgress* m_progress;
};

// The bar's share of a goal: its value over its target; a goal without a target is full once done
// and empty before.
vrx::Float goalShare(const sGoal& goal);
