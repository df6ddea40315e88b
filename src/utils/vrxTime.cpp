/*
 * Keeps the game clock: each update scales the real frame time by the time speed and adds it to
 * the total, and the local date is read into one stored record whose address every call returns.
 */
#include "vrxTime.h"

#include <ctime>

namespace vrx
{
    void cTime::update(Float dt)
    {
        // With speed 0.5 and dt 0.02, the frame takes 0.01 game seconds; speed 0 stops the clock.
        m_frame_time = m_time_speed * dt;
        m_total_time += m_frame_time;
    }

    void cTime::setTimeSpeed(Float speed)
    {
        if (speed < 0)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Time speed must be >= 0", "void cTime::setTimeSpeed(Float speed)");
        m_time_speed = speed;
    }

    const sDateTime* cTime::getLocalDateTime()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r fills the local tm instead of a shared static one.
        localtime_r(&now, &local);
        m_date_time.second = local.tm_sec;
        m_date_time.minute = local.tm_min;
        m_date_time.hour = local.tm_hour;
        m_date_time.day = local.tm_mday;
        m_date_time.month = local.tm_mon;
        // tm_year counts years since 1900; the month stays 0-based as tm gives it.
        m_date_time.year = local.tm_year + 1900;
        m_date_time.weekDay = local.tm_wday;
        m_date_time.yearDay = local.tm_yday;
        return &m_date_time;
    }
}
