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
    // it named path + ".lock", made open to every user whatever the umask,
    // and the file itself. False when another holder, in this program or
    // another, has either, and when the lock file is there but cannot be
    // opened. Where no lock file can be made (a read-only folder), the
    // file alone is locked; where neither can be opened, there is no count
    // to share, and the answer is true without a lock.
    bool acquire(const QString& path);
    // Gives the lock up; nothing when it is not held.
    void release();
    static QString lockPath(const QString& path) { return path + QStringLiteral(".lock"); }

private:
    int m_lockFd = -1; // the lock file
    int m_fileFd = -1; // the counted file
};
