#pragma once
// One owner across programs for a file that counts what must never repeat
// (a serial number): a lock file beside it, held while the owner lives. The
// system drops the lock when its holder ends in any way, a crash or a kill
// included, so a lock left behind never keeps the next owner out.

#include <QString>

class OwnerLock {
public:
    OwnerLock() = default;
    ~OwnerLock();
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    // Takes the lock of the file `path` (at once, no wait): a file beside
    // it named path + ".lock", readable by every user and writable as far
    // as its folder is (sharedmodein, common/regularfile.h), whatever the
    // umask.
    // False when another holder, in this program or another, has it, and
    // when what stands at the lock's path is no lock file this user can
    // open: only a regular file with one name is one. A link (dangling or
    // not), a folder, FIFO or device, or a second name of a file, counts as
    // held: it is neither opened nor changed. Where no lock file can be
    // made (a folder this user may not write in) and none is there, there
    // is no lock to take, and the answer is true without one.
    bool acquire(const QString& path);
    // Gives the lock up; nothing when it is not held.
    void release();
    static QString lockPath(const QString& path) { return path + QStringLiteral(".lock"); }

private:
    int m_lockFd = -1;
};
