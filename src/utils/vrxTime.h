// The game clock: the frame time every per-frame step uses, scaled by the time speed, the total
// game time and the local calendar date.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

namespace vrx
{
    struct sDateTime
    {
        Int second;     // 0 to 60
        Int minute;     // 0 to 59
        Int hour;       // 0 to 23
        Int day;        // day of the month, 1 to 31
        Int month;      // 0 to 11, January is 0
        Int year;       // the full year
        Int weekDay;    // 0 to 6, Sunday is 0
        Int yearDay;    // 0 to 365, 1 January is 0
    };

    class iTime : public cSingleton<iTime>
    {
    public:
        virtual Float getTimeSpeed() const = 0;
        virtual void setTimeSpeed(Float speed) = 0;
        virtual Float getFrameTime() const = 0;
        virtual Float getTotalTime() const = 0;
        virtual const sDateTime* getLocalDateTime() = 0;
    };

    class cTime : public iTime
    {
    public:
        // Called first in every frame with the real time since the last frame, in seconds.
        void update(Float dt);

        Float getTimeSpeed() const override { return m_time_speed; }
        // The new speed applies from the next update on.
        void setTimeSpeed(Float speed) override;
        Float getFrameTime() const override { return m_frame_time; }
        Float getTotalTime() const override { return m_total_time; }
        // The record lives in the service; the next call overwrites it.
        const sDateTime* getLocalDateTime() override;

    private:
        Float m_time_speed = 1.0f;
        Float m_frame_time = 0.0f;
        Float m_total_time = 0.0f;
        sDateTime m_date_time{};
    };
}
