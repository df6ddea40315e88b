#include "YesNoExit.h"
#include "LayoutFile.h"
#include "LevelSave.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxProfile.h"
#include "vrxUserFiles.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>
#include <vector>

const vrx::String cYesNoExit::LAYOUT_FILE = "UI/YesNoExit.xml";

namespace
{
    cYesNoExit* boxOf(vrx::cView* button) { return button ? dynamic_cast<cYesNoExit*>(button->getParent()) : nullptr; }

    vrx::Bool isWithin(const vrx::cView* view, const vrx::cView* root)
    {
        for (; view; view = view->getParent())
            if (view == root)
                return true;
        return false;
    }

    // The lowest depth of the controls in the view's tree, below the view itself.
    void lowestDeep(const vrx::cView* view, vrx::Bool& found, vrx::Float& lowest)
    {
        for (const vrx::cView* child : view->getChildren())
        {
            if (const vrx::cControl* control = dynamic_cast<const vrx::cControl*>(child))
            {
                lowest = found ? std::min(lowest, control->getDeep()) : control->getDeep();
                found = true;
            }
            lowestDeep(child, found, lowest);
        }
    }

    // A control moves its own children with it.
    void shiftDeep(vrx::cView* view, vrx::Float shift)
    {
        for (vrx::cView* child : view->getChildren())
        {
            if (vrx::cControl* control = dynamic_cast<vrx::cControl*>(child))
                control->setDeep(control->getDeep() + shift);
            else
                shiftDeep(child, shift);
        }
    }
}

cYesNoExit::cYesNoExit() : vrx::cBack(nullptr), m_on_yes(&cYesNoExit::defaultOnSelect), m_on_no(&cYesNoExit::defaultOnSelect)
{
    VRX_TRY
    m_yes_button = new vrx::cTextAnimButton(this);
    m_no_button = new vrx::cTextAnimButton(this);
    m_text = new vrx::cMultilineText(this);
    m_bee0 = new vrx::cPicture(this);
    m_bee1 = new vrx::cPicture(this);
    m_bee2 = new vrx::cPicture(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    m_yes_button->setOnClick(&cYesNoExit::onYesButton);
    m_no_button->setOnClick(&cYesNoExit::onNoButton);
    m_yes_button->setOnHover(&cYesNoExit::onYesButtonHower);
    m_no_button->setOnHover(&cYesNoExit::onNoButtonHower);
    m_yes_button->setOnUnhover(&cYesNoExit::onUnButtonHower);
    m_no_button->setOnUnhover(&cYesNoExit::onUnButtonHower);
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->bindKeyPress(this, &cYesNoExit::onEscapeKey);
    showPose(0);
    VRX_CATCH("cYesNoExit::cYesNoExit()")
}

cYesNoExit::~cYesNoExit()
{
    unbindEscape();
}

void cYesNoExit::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cBack::loadXML(xml_doc);
    // The question promises only what Yes keeps, by the look the saves themselves make and by
    // what the saves made before it found: the player's progress where his list and property file
    // can be written, the options the settings alone keep where the settings can be, and a street
    // in play where its save was written. Before a player is named, a per-user folder that keeps
    // nothing this session is told all the same. The text is laid out from one element only: a
    // text laid out a second time measures its lines wrong.
    const vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
    const vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
    std::vector<const char*> keys = {"Text"};
    const vrx::Bool progressKept =
        profile ? profile->whatStopsKeeping().empty() : vrx::whyUserFolderKeepsNothing().empty();
    if (!progressKept || (engine && !engine->whatStopsKeepingOptions().empty()))
        keys = {"TextNotKept", "Text"};
    else if (profile && levelInPlay() && !whatStopsTheLevelSave().empty())
        keys = {"TextStreetNotKept", "TextNotKept", "Text"};
    const char* text_key = keys.back();
    for (const char* key : keys)
    {
        vrx::iXml* element = nullptr;
        if (xml_doc->getChild(key, element) && element)
        {
            text_key = key;
            break;
        }
    }
    if (keys.size() == 2 && text_key != keys.front())
        vrx::logError("\"" + LAYOUT_FILE + "\": \"TextNotKept\" is missing, so a player whose progress is not kept is "
                      "asked as if it were");
    else if (keys.size() == 3 && text_key != keys.front())
        vrx::logError("\"" + LAYOUT_FILE + "\": \"TextStreetNotKept\" is missing, so a player whose street in play "
                      "is not kept is asked \"" + text_key + "\" instead");
    const struct
    {
        const char* key;
        vrx::cView* view;
    } children[] = {{"YesButton", m_yes_button}, {"NoButton", m_no_button}, {text_key, m_text},
                    {"Bee0", m_bee0},           {"Bee1", m_bee1},         {"Bee2", m_bee2}};
    for (const auto& child : children)
    {
        vrx::iXml* element = nullptr;
        if (xml_doc->getChild(child.key, element) && element)
            child.view->loadXML(element);
    }
    VRX_CATCH("void cYesNoExit::loadXML(iXml* xml_doc)")
}

void cYesNoExit::standInFront()
{
    VRX_TRY
    vrx::Bool own = false;
    vrx::Float lowest = 0.0f;
    lowestDeep(this, own, lowest);
    const vrx::tRenderSet& shown = vrx::cUI::getRenderSet();
    for (auto it = shown.end(); own && it != shown.begin();)
    {
        --it;
        if (isWithin(*it, this))
            continue;
        // The set runs from the back to the front: this is the frontmost of the others.
        const vrx::Float front = (*it)->getDeep();
        if (front >= lowest)
            shiftDeep(this, front - lowest + 1.0f);
        break;
    }
    VRX_CATCH("void cYesNoExit::standInFront()")
}

void cYesNoExit::showPose(vrx::Int n)
{
    vrx::cPicture* poses[] = {m_bee0, m_bee1, m_bee2};
    for (vrx::Int i = 0; i < 3; ++i)
    {
        if (i == n)
            poses[i]->show();
        else
            poses[i]->hide();
    }
}

void cYesNoExit::unbindEscape()
{
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindKeyPress(this, &cYesNoExit::onEscapeKey);
}

void cYesNoExit::defaultOnSelect(vrx::cView* _self)
{
    VRX_TRY
    if (_self)
        _self->hide();
    VRX_CATCH("void cYesNoExit::defaultOnSelect(cView* _self)")
}

void cYesNoExit::onYesButton(vrx::cView* _sender)
{
    VRX_TRY
    if (cYesNoExit* box = boxOf(_sender))
    {
        box->unbindEscape();
        box->m_on_yes(box);
    }
    VRX_CATCH("void cYesNoExit::onYesButton(cView* _sender)")
}

void cYesNoExit::onNoButton(vrx::cView* _sender)
{
    VRX_TRY
    if (cYesNoExit* box = boxOf(_sender))
    {
        box->unbindEscape();
        box->m_on_no(box);
    }
    VRX_CATCH("void cYesNoExit::onNoButton(cView* _sender)")
}

vrx::Bool cYesNoExit::onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt)
{
    VRX_TRY
    cYesNoExit* box = dynamic_cast<cYesNoExit*>(v);
    if (!box || evt.key != OIS::KC_ESCAPE)
        return false;
    box->unbindEscape();
    box->m_on_no(box);
    return true;
    VRX_CATCH("bool cYesNoExit::onEscapeKey(cView* v, const OIS::KeyEvent& evt)")
}

void cYesNoExit::onYesButtonHower(vrx::cView* _sender)
{
    if (cYesNoExit* box = boxOf(_sender))
        box->showPose(2);
}

void cYesNoExit::onNoButtonHower(vrx::cView* _sender)
{
    if (cYesNoExit* box = boxOf(_sender))
        box->showPose(1);
}

void cYesNoExit::onUnButtonHower(vrx::cView* _sender)
{
    cYesNoExit* box = boxOf(_sender);
    const vrx::cButtonPrototype* button = dynamic_cast<vrx::cButtonPrototype*>(_sender);
    // A pressed button reports leaving its hover: the pose it showed stays.
    if (box && !(button && button->getState() == vrx::cButtonPrototype::BS_PRESSED))
        box->showPose(0);
}
