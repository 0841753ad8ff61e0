/*
 * Takes CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH out of the calling thread's effective capability
 * set for the object's life, through raw capget and capset with version-3 headers, which carry two
 * 32-bit words. The constructor saves both effective words before clearing the bits. The
 * destructor puts them back only when that clearing succeeded.
 */
#include "fileoverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool capabilities(__user_cap_data_struct (&caps)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &head, caps) == 0;
}
bool setCapabilities(__user_cap_data_struct (&caps)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &head, caps) == 0;
}
} // namespace

WithoutFileOverride::WithoutFileOverride()
{
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
    if (!capabilities(caps))
        return;
    for (int i = 0; i < 2; ++i)
        m_saved[i] = caps[i].effective;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        caps[cap / 32].effective &= ~(1u << (cap % 32));
    m_changed = setCapabilities(caps);
}

WithoutFileOverride::~WithoutFileOverride()
{
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
    if (!m_changed || !capabilities(caps))
        return;
    // Still in the permitted set: the thread may take them back.
    for (int i = 0; i < 2; ++i)
        caps[i].effective = m_saved[i];
    setCapabilities(caps);
}
