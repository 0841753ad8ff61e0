#include "fiforeaders.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoReaders::FifoReaders(const QString& path) : m_path(QFile::encodeName(path))
{
    struct stat st {};
    if (::lstat(m_path.constData(), &st) == 0 && S_ISFIFO(st.st_mode))
        m_thread = std::thread([this] { watch(); });
}

FifoReaders::~FifoReaders()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FifoReaders::watch()
{
    while (!m_stop) {
        // Opening the writing end without waiting succeeds only while a
        // reader has the pipe open, also one still waiting in its open,
        // which this wakes; closing it again gives that reader an end of file.
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_seen = true;
            ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
