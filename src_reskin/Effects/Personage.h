// Runs one task at a time for whatever carries it: the task's per-frame callback until it says it is
// finished, then its end callback.
#pragma once

class cTask;

class cPersonage
{
public:
    cPersonage() = default;
    virtual ~cPersonage();

    virtual void process();
    // Replaces the current task, deleting it whatever its keep flag, and starts the new one.
    virtual void setTask(cTask* task);

    cTask* getTask() const { return m_task; }

private:
    cPersonage(const cPersonage&) = delete;
    cPersonage& operator=(const cPersonage&) = delete;

    cTask* m_task = nullptr;
};
