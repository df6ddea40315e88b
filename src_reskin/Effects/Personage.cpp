#include "Personage.h"
#include "Task.h"
#include "vrxCallStack.h"

cPersonage::~cPersonage() { delete m_task; }

void cPersonage::setTask(cTask* task)
{
    VRX_TRY
    delete m_task;
    m_task = task;
    if (m_task && m_task->start)
        m_task->start(m_task->data);
    VRX_CATCH("void cPersonage::setTask(cTask *_task)")
}

void cPersonage::process()
{
    VRX_TRY
    if (!m_task || !m_task->process || !m_task->process(m_task->data))
        return;
    // The end callback may well delete the carrier: the runner is done with itself before it calls.
    cTask::fEnd end = m_task->end;
    void* data = m_task->data;
    if (!m_task->keep)
        delete m_task;
    m_task = nullptr;
    if (end)
        end(data);
    VRX_CATCH("void cPersonage::process()")
}
