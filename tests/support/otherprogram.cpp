#include "otherprogram.h"
#include "tempfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

namespace {
const char* const roleVariable = "VOLTARIS_OTHER_PROGRAM";
const char* const appVariable = "VOLTARIS_OTHER_APPDIR";
const char* const workVariable = "VOLTARIS_OTHER_TEMP";
} // namespace

namespace {
// A word the shell takes as it stands.
QByteArray shellQuoted(const QString& word)
{
    QByteArray out = QFile::encodeName(word);
    out.replace('\'', "'\\''");
    return '\'' + out + '\'';
}
} // namespace

OtherProgram::OtherProgram(const char* testClass, const char* testFunction, int ignored, Start how,
                           const QString& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(roleVariable), QStringLiteral("1"));
    env.insert(QString::fromLatin1(appVariable), qEnvironmentVariable("VOLTARIS_APPDIR"));
    env.insert(QString::fromLatin1(workVariable), qEnvironmentVariable("VOLTARIS_TEMP"));
    // Its own temporary folders go here, so that a program ended by a
    // signal leaves nothing behind once this one is gone.
    env.insert(QStringLiteral("TMPDIR"), m_temp.path());
    const bool asAnotherUser = how == Start::AsAnotherUser;
    if (asAnotherUser) {
        // Its files of its own, caches and the test log among them, go to a
        // folder it may write in.
        if (::chown(QFile::encodeName(m_temp.path()).constData(), anotherUser, anotherUser) != 0)
            return;
        env.insert(QStringLiteral("HOME"), m_temp.path());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    m_process.setProcessEnvironment(env);
    const QStringList args{QStringLiteral("-class"), QString::fromLatin1(testClass), QString::fromLatin1(testFunction),
                           QStringLiteral("-o"), m_temp.filePath(QStringLiteral("test.txt")) + QStringLiteral(",txt"),
                           // Qt Test's own handlers would stand where the
                           // program finds the signals' actions at its start.
                           QStringLiteral("-nocrashhandler")};
    int terminal = -1;
    if (how == Start::InTerminal) {
        int master = -1;
        if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
            return;
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        m_terminal = master;
        m_inTerminal = true;
    }
    // Started as from a terminal, whatever ignores the session's signals
    // here (a run in the background ignores Ctrl+C).
    m_process.setChildProcessModifier([ignored, terminal, asAnotherUser] {
        for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
            ::signal(sig, sig == ignored ? SIG_IGN : SIG_DFL);
        // The groups before the user: once the user is changed, they can
        // no longer be. A child left root would pass for the other user
        // unnoticed, so it ends instead.
        if (asAnotherUser
            && (::setgroups(0, nullptr) != 0 || ::setgid(anotherUser) != 0 || ::setuid(anotherUser) != 0))
            ::_exit(127);
        if (terminal < 0)
            return;
        // The shell leads a session of its own on the terminal, which is
        // its controlling terminal: closing it hangs up the shell and its
        // foreground job.
        ::setsid();
        ::ioctl(terminal, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(terminal, fd);
        if (terminal > 2)
            ::close(terminal);
    });
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    if (how != Start::InTerminal) {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_lines += m_process.readAllStandardOutput(); });
        // The other user may not pass the folders on the way to this
        // program's file; the running program's own link leads to it all the
        // same.
        const QString self =
            asAnotherUser ? QStringLiteral("/proc/self/exe") : QCoreApplication::applicationFilePath();
        m_process.start(program.isEmpty() ? self : program, args);
        return;
    }
    m_process.start(QStringLiteral("/bin/bash"), {QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                                                  QStringLiteral("-i")});
    m_process.waitForStarted();
    ::close(terminal);
    QByteArray line = shellQuoted(program.isEmpty() ? QCoreApplication::applicationFilePath() : program);
    for (const QString& a : args)
        line += ' ' + shellQuoted(a);
    line += '\n';
    [[maybe_unused]] const ssize_t n = ::write(m_terminal, line.constData(), size_t(line.size()));
}

OtherProgram::~OtherProgram()
{
    if (m_inTerminal) {
        if (const pid_t p = pid())
            ::kill(p, SIGKILL);
        closeTerminal();
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

void OtherProgram::readTerminal()
{
    if (m_terminal < 0)
        return;
    char bytes[4096];
    ssize_t n;
    while ((n = ::read(m_terminal, bytes, sizeof bytes)) > 0)
        m_lines += QByteArray(bytes, int(n)).replace('\r', QByteArray());
}

pid_t OtherProgram::pid()
{
    if (!m_inTerminal) {
        // A program that has ended has no pid: kill(0) would signal this
        // program's whole process group, the test runner with it.
        return pid_t(m_process.processId());
    }
    readTerminal();
    if (!m_pid) {
        const int at = m_lines.indexOf("pid ");
        const int end = at < 0 ? -1 : m_lines.indexOf('\n', at);
        if (end > at && (at == 0 || m_lines[at - 1] == '\n'))
            m_pid = pid_t(m_lines.mid(at + 4, end - at - 4).toLong());
    }
    if (m_pid <= 0)
        return 0;
    // Gone, or ended with no one left to collect it.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray fields = stat.readAll();
    const int close = fields.lastIndexOf(')');
    if (close >= 0 && fields.mid(close + 2, 1) == "Z")
        return 0;
    return m_pid;
}

bool OtherProgram::waitForLine(const QByteArray& line, int timeoutMs)
{
    const auto running = [&] {
        return m_inTerminal ? pid() != 0 || (!m_pid && m_process.state() != QProcess::NotRunning)
                            : m_process.state() != QProcess::NotRunning;
    };
    return QTest::qWaitFor([&] { return hasTold(line) || !running(); }, timeoutMs) && running();
}

bool OtherProgram::hasTold(const QByteArray& line)
{
    readTerminal();
    return m_lines.startsWith(line + '\n') || m_lines.contains('\n' + line + '\n');
}

QList<QByteArray> OtherProgram::toldLines(const QByteArray& prefix)
{
    readTerminal();
    QList<QByteArray> lines;
    for (const QByteArray& line : m_lines.split('\n'))
        if (line.startsWith(prefix))
            lines << line.mid(prefix.size());
    return lines;
}

namespace {
// Whether the signal waits, sent to the process and not yet taken.
bool pending(pid_t pid, int sig)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("ShdPnd:") || line.startsWith("SigPnd:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            if (ok && (mask >> (sig - 1) & 1))
                return true;
        }
    }
    return false;
}
} // namespace

void OtherProgram::signal(int sig)
{
    const pid_t p = pid();
    if (p <= 0)
        return;
    ::kill(p, sig);
    // Signals of one kind that wait together are taken once: a second sent
    // before the program took the first would be lost, not be the pair a
    // session sends.
    QElapsedTimer waited;
    waited.start();
    while (pending(p, sig) && waited.elapsed() < 30000)
        ::usleep(200);
}

void OtherProgram::closeTerminal()
{
    if (m_terminal < 0)
        return;
    pid(); // its pid is read before the terminal goes
    ::close(m_terminal);
    m_terminal = -1;
}

bool OtherProgram::waitForEnd(int timeoutMs)
{
    if (m_inTerminal)
        return QTest::qWaitFor([&] { return pid() == 0; }, timeoutMs);
    return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
}

bool OtherProgram::endedBySignal(int sig) const
{
    return !m_inTerminal && m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit
        && m_process.exitCode() == sig;
}

QByteArray OtherProgram::log() const
{
    QFile f(m_temp.filePath(QStringLiteral("test.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no log)");
}

bool OtherProgram::canStartAnotherUser()
{
    return ::geteuid() == 0;
}

bool letAnotherUserIn(const TempFolders& folders)
{
    bool reached = true;
    for (const QString& path : {folders.app(), folders.work()}) {
        const QDir folder(path);
        reached = ::chmod(QFile::encodeName(path).constData(), 0777) == 0 && reached;
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            reached = ::chmod(QFile::encodeName(folder.filePath(name)).constData(), 0666) == 0 && reached;
        for (QDir up(path); up.cdUp();) {
            struct stat st {};
            reached = ::stat(QFile::encodeName(up.path()).constData(), &st) == 0 && (st.st_mode & S_IXOTH) && reached;
        }
    }
    return reached;
}

QString linkThisProgram(const QString& folder)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString to = QDir(folder).filePath(QFileInfo(self).fileName());
    // A symbolic link would not do: the running program knows its file by
    // the path the link leads to.
    if (::link(QFile::encodeName(self).constData(), QFile::encodeName(to).constData()) == 0
        || QFile::copy(self, to))
        return to;
    return QString();
}

bool OtherProgram::startedAsOne()
{
    if (qEnvironmentVariable(roleVariable) != QLatin1String("1"))
        return false;
    tell(QByteArray("pid " + QByteArray::number(::getpid())).constData());
    qputenv("VOLTARIS_APPDIR", qgetenv(appVariable));
    qputenv("VOLTARIS_TEMP", qgetenv(workVariable));
    return true;
}

void OtherProgram::tell(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool OtherProgram::inputClosed()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char byte;
    return ::read(STDIN_FILENO, &byte, 1) <= 0;
}
