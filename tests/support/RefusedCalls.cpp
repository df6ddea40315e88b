/*
 * Installs a kernel call filter on the calling thread that makes every mode-changing call fail
 * with EPERM while all other calls go through. The filter is a classic BPF program over
 * seccomp_data: it first checks the machine, then compares the call number against each refused
 * number and returns either allow or an errno. Setting no-new-privileges first lets an
 * unprivileged process install the filter. Both settings carry over to forked children and to
 * programs they exec, and the filter can't be removed once installed.
 */
#include "RefusedCalls.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vrx::test
{
    std::string refuseModeChanges()
    {
#if defined(__x86_64__)
        const unsigned int arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
        const unsigned int arch = AUDIT_ARCH_AARCH64;
#else
        return "skip: no call filter for this machine";
#endif
        // The calls by their numbers; fchmodat2 is newer than some headers.
        const unsigned int refused[] = {
#ifdef __NR_chmod
            __NR_chmod,
#endif
            __NR_fchmod, __NR_fchmodat, 452};
        // count depends on which numbers the headers define, so the program's size and every jump
        // offset come from it.
        const unsigned int count = sizeof(refused) / sizeof(refused[0]);
        // Four steps check the machine and load the number, one comparison per refused call, then
        // the allow and the refuse returns.
        sock_filter program[4 + count + 2];
        unsigned int n = 0;
        program[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch));
        // On a foreign machine the call numbers mean something else, so the match skips one step
        // to go on, and a mismatch falls into the allow.
        program[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0);
        program[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
        program[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr));
        for (unsigned int k = 0; k < count; ++k)
            program[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, refused[k], static_cast<unsigned char>(count - k), 0);
        program[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
        program[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA));
        sock_fprog filter{static_cast<unsigned short>(n), program};
        // The kernel refuses a filter from a process without privileges unless no-new-privileges
        // is set first.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0)
            return std::string("skip: no call filter here: ") + std::strerror(errno);
        return std::string();
    }
}
