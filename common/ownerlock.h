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
    // umask. True only when this now holds it. False when another holder,
    // in this program or another, has it (heldElsewhere), and whenever the
    // lock cannot be had: what stands at the lock's path is no lock file
    // this user can open (only a regular file with one name is one: a link,
    // dangling or not, a folder, FIFO or device, or a second name of a file
    // is neither opened nor changed), a link on the way is one a save
    // would not follow (untrustedlink, common/files.h), none can be made
    // there (a folder this user may not write in, no space or inode left, a
    // quota), or the file system takes no locks. why() then says which, in
    // words.
    bool acquire(const QString& path);
    // After a failed acquire: whether a holder has the lock.
    bool heldElsewhere() const { return m_heldElsewhere; }
    // After a failed acquire: why the lock could not be had ("" once held).
    const QString& why() const { return m_why; }
    // Gives the lock up; nothing when it is not held.
    void release();
    static QString lockPath(const QString& path) { return path + QStringLiteral(".lock"); }

private:
    int m_lockFd = -1;
    bool m_heldElsewhere = false;
    QString m_why;
};
