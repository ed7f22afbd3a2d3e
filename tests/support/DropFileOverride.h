// Makes file permissions apply to this process, root or not: root reads a file of mode 0 through its
// CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH capabilities. Dropping those keeps the user and the path, so a test
// child still reaches a checkout in a private folder (as root's home is) and is refused only by the file's mode.
// For a process of its own (a forked child): the capabilities do not come back.
#pragma once
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

// 0 when neither this process nor a program it executes can read past a file's permissions; otherwise an errno.
inline int dropFileOverride()
{
    const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    // The bounding set first: an executed program of uid 0 would otherwise get every capability in it back.
    for (const int cap : caps)
        if (prctl(PR_CAPBSET_READ, cap, 0, 0, 0) == 1 && prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 &&
            geteuid() == 0)
            return errno; // an ordinary user cannot drop it, and gets nothing from it at exec either
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL)
        return errno;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return errno;
    for (const int cap : caps) {
        const unsigned bit = 1u << (cap % 32);
        auto& d = data[cap / 32];
        d.effective &= ~bit;
        d.permitted &= ~bit;
        d.inheritable &= ~bit;
    }
    if (syscall(SYS_capset, &header, data) != 0)
        return errno;
    return 0;
}

}  // namespace testsupport
