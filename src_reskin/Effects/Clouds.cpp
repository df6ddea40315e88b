#include "Clouds.h"
#include "Task.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"


namespace
{
    // A value between low and high from one draw of the game's generator.
    vrx::Float randomBetween(vrx::Float low, vrx::Float high)
    {
        return low + (high - low) * static_cast<vrx::Float>(vrx::random()) / vrx::RANDOM_MAX;
    }
}

cClouds::cClouds(vrx::cView* parent) : vrx::cPicture(parent)
{
    VRX_TRY
    vrx::XmlResourcePtr file = vrx::iResourceManager::getSingleton().getXml("Effects/Clouds/Clouds.xml");
    loadXML(file->getXml());
    VRX_CATCH("cClouds::cClouds(cView *_parent)")
}

void cClouds::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    const vrx::Int count = static_cast<vrx::Int>(xml_doc->getChildrenCount());
    // Short of n by a tenth, so that the last variant is as likely as the others and n is never drawn.
    const vrx::Int index = static_cast<vrx::Int>(randomBetween(0.0f, count - 0.1f));
    vrx::iXml* variant = nullptr;
    if (!xml_doc->getChildAt(index, variant, nullptr))
    {
        // A file without variants is a data fault: said in the log, and the cloud goes at once
        // instead of stopping the game.
        vrx::logError("Effects/Clouds/Clouds.xml: no cloud variant to draw from");
        vrx::cScavenger::discard(this);
        return;
    }
    vrx::cPicture::loadXML(variant);
    vrx::Vector2 range_x = vrx::Vector2::ZERO;
    vrx::Vector2 range_y = vrx::Vector2::ZERO;
    vrx::parseValue(range_x, variant->getAttribute("RangeX"));
    vrx::parseValue(range_y, variant->getAttribute("RangeY"));
    vrx::parseValue(m_speed, variant->getAttribute("Speed"));
    const vrx::Float y = randomBetween(range_y.x, range_y.y);
    setPosition(vrx::Vector2(range_x.x, y));
    m_end_point = vrx::Vector2(range_x.y, y);
    setTask(new cTask(nullptr, &cClouds::taskMoving, &cClouds::taskEndMoving, this, false));
    VRX_CATCH("void cClouds::loadXML(iXml *xml_doc)")
}

void cClouds::process()
{
    VRX_TRY
    vrx::cPicture::process();
    cPersonage::process();
    VRX_CATCH("void cClouds::process()")
}

vrx::Bool cClouds::taskMoving(void* data)
{
    VRX_TRY
    cClouds* cloud = static_cast<cClouds*>(data);
    const vrx::Vector2 before = cloud->m_end_point - cloud->getPosition();
    if (before == vrx::Vector2::ZERO)
        return true;
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    cloud->setPosition(cloud->getPosition() + before.normalisedCopy() * cloud->m_speed * dt);
    const vrx::Vector2 after = cloud->m_end_point - cloud->getPosition();
    if (after.dotProduct(before) <= 0)
    {
        cloud->setPosition(cloud->m_end_point);
        return true;
    }
    return false;
    VRX_CATCH("Bool cClouds::taskMoving(void *_data)")
}

void cClouds::taskEndMoving(void* data)
{
    VRX_TRY
    vrx::cScavenger::discard(static_cast<cClouds*>(data));
    VRX_CATCH("void cClouds::taskEndMoving(void *_data)")
}
