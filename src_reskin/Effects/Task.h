// One task of a task runner: a callback when it is set, one every frame that says when the task is
// finished, and one after it has finished.
#pragma once

#include "vrxTypes.h"

class cTask
{
public:
    typedef void (*fStart)(void* data);
    typedef vrx::Bool (*fProcess)(void* data);
    typedef void (*fEnd)(void* data);

    cTask(fStart start_, fProcess process_, fEnd end_, void* data_, vrx::Bool keep_ = false)
        : start(start_), process(process_), end(end_), data(data_), keep(keep_)
    {
    }
    virtual ~cTask() = default;

    fStart start;
    fProcess process;
    fEnd end;
    void* data;
    // The runner leaves a finished task alone; its owner deletes it.
    vrx::Bool keep;
};
