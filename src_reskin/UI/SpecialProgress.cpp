#include "SpecialProgress.h"
#include "UIButton.h"
#include "Units/UnitView.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

const vrx::String cSpecialProgress::LAYOUT_FILE = "UI/SpecialProgress.xml";

cSpecialProgress::fUpgradeUnit cSpecialProgress::s_upgrade_unit = nullptr;

namespace
{
    // A step that ends this close to the full bar is the last one.
    const vrx::Float LAST_STEP_END = 0.9f;
}

cSpecialProgress::cSpecialProgress(cUnitView* parent) : vrx::cControl(parent), m_unit_view(parent)
{
    VRX_TRY
    m_btn = new cUIButton(this);
    m_icon = new vrx::cPicture(this);
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    if (resources && resources->resourceExists(LAYOUT_FILE, "GameData"))
    {
        vrx::XmlResourcePtr file = resources->getXml(LAYOUT_FILE);
        if (file && file->isParsed())
            loadXML(file->getXml());
        else
            vrx::logError("\"" + LAYOUT_FILE + "\": the upgrade bar's layout does not parse; the bar has no look");
    }
    m_btn->setOnClick(&cSpecialProgress::onClick_s);
    m_btn->show();
    m_icon->hide();
    VRX_CATCH("cSpecialProgress::cSpecialProgress(cUnitView* parent)")
}

cSpecialProgress::~cSpecialProgress() = default;

void cSpecialProgress::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("Btn", child) && child)
        m_btn->loadXML(child);
    if (xml_doc->getChild("Icon", child) && child)
        m_icon->loadXML(child);
    VRX_CATCH("void cSpecialProgress::loadXML(iXml* xml_doc)")
}

void cSpecialProgress::setBtnActive(vrx::Bool flag)
{
    VRX_TRY
    m_btn->active(flag);
    VRX_CATCH("void cSpecialProgress::setBtnActive(Bool flag)")
}

void cSpecialProgress::setProgressValue(const vrx::Float& value, const vrx::Float& start_part)
{
    VRX_TRY
    setAnimPosition(start_part + m_part * value);
    VRX_CATCH("void cSpecialProgress::setProgressValue(const Float& value, const Float& start_part)")
}

void cSpecialProgress::restart(const vrx::Float& part)
{
    VRX_TRY
    if (part + m_part >= LAST_STEP_END)
    {
        // The view forgets the bar and hands it to the scavenger: nothing of it is touched after.
        m_unit_view->deleteSpecProgress();
        return;
    }
    m_btn->show();
    m_icon->hide();
    setAnimPosition(part + m_part);
    VRX_CATCH("void cSpecialProgress::restart(const Float& part)")
}

void cSpecialProgress::hideBtn()
{
    VRX_TRY
    m_btn->hide();
    m_icon->show();
    VRX_CATCH("void cSpecialProgress::hideBtn()")
}

void cSpecialProgress::onClick()
{
    VRX_TRY
    cUnitPtr unit = m_unit_view->unit();
    if (!unit)
        return;
    hideBtn();
    if (s_upgrade_unit)
        s_upgrade_unit(unit);
    VRX_CATCH("void cSpecialProgress::onClick()")
}

void cSpecialProgress::onClick_s(vrx::cView* btn)
{
    VRX_TRY
    if (cSpecialProgress* bar = dynamic_cast<cSpecialProgress*>(btn ? btn->getParent() : nullptr))
        bar->onClick();
    VRX_CATCH("void cSpecialProgress::onClick_s(cView* btn)")
}
