#pragma once
// Tells whether anything opened a named pipe for reading while it was
// watched, and lets such a reader go on at once (it reads an empty file).
//
//   makeOddFile(path, OddFile::Fifo);
//   FifoReaders readers(path);
//   w.show();                        // must take the pipe for a missing file
//   QVERIFY(!readers.seen());
//
// A program that opens a named pipe to read it waits there until someone
// writes to it, for ever on a user's machine: here the watch opens the
// other end, so the test goes on and fails instead of hanging, whatever
// the machine's load. A path that is not a named pipe is not watched.

#include <QString>

#include <atomic>
#include <thread>

class FifoReaders {
public:
    explicit FifoReaders(const QString& path);
    ~FifoReaders();
    FifoReaders(const FifoReaders&) = delete;
    FifoReaders& operator=(const FifoReaders&) = delete;

    bool seen() const { return m_seen; }

private:
    void watch();

    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::thread m_thread;
};
