// BackgroundWork: the worker threads' priority.
#include "core/BackgroundWork.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace BackgroundWork {

void yieldToOthers()
{
    // On Linux a thread's nice value is its own: this leaves the process's other threads alone.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
}

} // namespace BackgroundWork
