#pragma once
// The program may write files of at most `bytes` while this lives, as a
// full disk takes only part of a file: a write past it fails (and raises no
// signal that would end the test program).

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_was);
        m_handler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit now = m_was;
        now.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_was);
        ::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_was {};
    sighandler_t m_handler = SIG_DFL;
};
