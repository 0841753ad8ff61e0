#pragma once
// The umask in force while it lives, for a test of a file's mode that no
// umask may narrow.
//
//   { const Umask narrow{077}; ... make the file ... }

#include <sys/stat.h>

class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};
