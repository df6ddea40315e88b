#include "uiPyroEffect.h"
#include "vrxFrameChanges.h"

#include "ui/pyro/uiPyroResourceManager.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include "pyro/PyroParticleEmitter.h"
#include <OgreException.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrx
{
    namespace
    {
        // Long frames are simulated in steps no longer than this, so an effect looks alike at any
        // frame rate.
        const Float kStep = 0.05f;
        // Ten minutes of steps: enough for any effect to reach how it looks for ever after, and a
        // bound on the work a huge time offset or frame could ask for.
        const long kMaxSteps = 12000;
    }

    cPyroEffect::cPyroEffect(cView* parent, const String& xml_file) : cControl(parent)
    {
        VRX_TRY
        if (!xml_file.empty())
        {
            XmlResourcePtr document(iResourceManager::getSingleton().getXml(xml_file));
            loadXML(document->getXml());
        }
        VRX_CATCH("cPyroEffect::cPyroEffect(cView* parent, const String& xml_file)")
    }

    cPyroEffect::cPyroEffect(const cPyroEffect& proto)
        : cControl(proto),
          iSelfRenderable(proto),
          m_pyro_file(proto.m_pyro_file),
          m_live_time(proto.m_live_time),
          m_time_delta(proto.m_time_delta),
          m_time_offset(proto.m_time_offset),
          m_offset(proto.m_offset),
          m_use_offset(proto.m_use_offset)
    {
        VRX_TRY
        loadPyro();
        if (proto.isVisible())
            show();
        VRX_CATCH("cPyroEffect::cPyroEffect( const cPyroEffect& proto )")
    }

    cPyroEffect::~cPyroEffect()
    {
        VRX_TRY
        destroyEmitter();
        VRX_CATCH("cPyroEffect::~cPyroEffect()")
    }

    void cPyroEffect::destroyEmitter()
    {
        if (m_emitter)
            m_emitter->Destroy();
        m_emitter = nullptr;
    }

    void cPyroEffect::loadXML(iXml* xml)
    {
        VRX_TRY
        cControl::loadXML(xml);
        m_pyro_file = xml->getAttribute("PyroFile");
        loadPyro();
        if (!m_emitter)
            return;
        parseValue(m_live_time, xml->getAttribute("LiveTime"));
        parseValue(m_time_delta, xml->getAttribute("TimeDelta"));
        parseValue(m_time_offset, xml->getAttribute("TimeOffset"));
        parseValue(m_scale, xml->getAttribute("PyroScale"));
        parseValue(m_use_offset, xml->getAttribute("UseOffset"));
        VRX_CATCH("void cPyroEffect::loadXML( iXml* xml_doc )")
    }

    void cPyroEffect::loadPyro()
    {
        const cComponentUI* ui = cComponentUI::getSingletonPtr();
        if (ui && ui->isPyroDisabled())
            return;
        // A second load replaces the emitter rather than losing the first one.
        destroyEmitter();
        if (m_pyro_file.empty())
            return;
        PyroResourcePtr file;
        try
        {
            file = cPyroResourceManager::getSingleton().load(m_pyro_file, "GameData");
        }
        catch (const Ogre::Exception& e)
        {
            // An effect file the data names wrongly, or one that is damaged, costs only its particles:
            // the effect stays, and plays nothing.
            logError("Can't load effect '" + m_pyro_file + "': " + e.getDescription());
            return;
        }
        m_emitter = file->createFirstEmitter();
    }

    void cPyroEffect::start(Bool autoKill, Float time, fOnFinish finishFunc, void* finishData)
    {
        VRX_TRY
        m_auto_kill = autoKill;
        if (m_emitter)
        {
            m_playing = true;
            m_remaining = time > 0 ? time : (m_live_time > 0 ? m_live_time : 0.0f);
            m_total = 0.0f;
            m_pending = 0.0f;
            m_changed = true;
        }
        if (m_time_offset != 0)
        {
            processPyroEffect(m_time_offset, false);
            if (m_remaining > 0)
            {
                m_remaining -= m_time_offset;
                // An offset as long as the play would leave no time at all and make a timed play
                // endless: it ends on the next frame instead.
                if (m_remaining <= 0)
                    m_remaining = std::numeric_limits<Float>::min();
            }
        }
        if (m_auto_kill && m_remaining > 0)
        {
            m_finish = finishFunc;
            m_finish_data = finishData;
        }
        VRX_CATCH("void cPyroEffect::start( Bool autoKill, Float time, fOnFinish finishFunc, void *finishData)")
    }

    void cPyroEffect::restart()
    {
        if (m_emitter)
            m_emitter->Reset();
    }

    void cPyroEffect::setOffset(const Vector2& offset)
    {
        m_offset = offset;
        m_changed = true;
    }

    void cPyroEffect::setPosition(const Vector2& position)
    {
        VRX_TRY
        cControl::setPosition(position);
        m_changed = true;
        VRX_CATCH("void cPyroEffect::setPosition( const Vector2& _position )")
    }

    void cPyroEffect::makeSprite(sSpriteElement& sprite, UInt, Float)
    {
        sprite.selfRenderable = this;
        sprite.renderable = nullptr;
        sprite.renderType = m_render_type;
        // The effect draws itself in the sprite's place, so the quads do not show its changes.
        cFrameChanges::mark();
    }

    void cPyroEffect::render()
    {
        if (m_emitter)
            m_emitter->Render();
    }

    void cPyroEffect::processPyroEffect(Float dt, Bool force)
    {
        VRX_TRY
        m_pending += dt;
        if (!force && m_pending < m_time_delta)
            return;
        if (m_emitter && m_pending > 0 && std::isfinite(m_pending))
        {
            const long steps = std::min(kMaxSteps, static_cast<long>(std::ceil(m_pending / kStep)));
            // Its particles move whenever it advances while shown.
            if (isVisible())
                cFrameChanges::mark();
            Float t = m_total;
            Float left = m_pending;
            for (long i = 0; i < steps && left > 0; ++i)
            {
                const Float h = std::min(kStep, left);
                m_emitter->Move(t, h);
                m_emitter->Advance(t, h, m_position.x, m_position.y, -1.0f, true);
                t += h;
                left -= h;
            }
        }
        if (std::isfinite(m_pending))
            m_total += m_pending;
        m_pending = 0.0f;
        VRX_CATCH("void cPyroEffect::processPyroEffect( Float dt, Bool force )")
    }

    void cPyroEffect::process()
    {
        VRX_TRY
        cControl::process();
        if (!m_playing)
            return;
        const Float dt = iTime::getSingleton().getFrameTime();
        processPyroEffect(dt, false);
        if (m_remaining > 0)
        {
            m_remaining -= dt;
            if (m_remaining <= 0)
            {
                m_remaining = 0.0f;
                // The time still gathering is simulated once, so the effect has lived exactly its time.
                if (m_pending > 0)
                    processPyroEffect(0.0f, true);
                if (m_finish)
                    m_finish(m_finish_data);
                if (m_auto_kill)
                {
                    m_playing = false;
                    cScavenger::discard(this);
                }
                else if (getAnimLoop())
                {
                    restart();
                    m_remaining = m_live_time;
                    m_pending = 0.0f;
                }
                else
                    m_playing = false;
            }
        }
        if (m_emitter)
        {
            const Float s = m_scale;
            const Float g = cEngine::getUIScale();
            m_emitter->SetScale(s * g);
            m_emitter->SetPosition((m_offset.x + m_position.x * (1 - s)) * g, (m_offset.y + m_position.y * (1 - s)) * g, 0);
        }
        VRX_CATCH("void cPyroEffect::process()")
    }
}
