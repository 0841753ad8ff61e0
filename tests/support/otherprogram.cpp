#include "otherprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {
const char* const roleVariable = "VOLTARIS_OTHER_PROGRAM";
const char* const appVariable = "VOLTARIS_OTHER_APPDIR";
const char* const workVariable = "VOLTARIS_OTHER_TEMP";
} // namespace

OtherProgram::OtherProgram(const char* testClass, const char* testFunction, int ignored)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(roleVariable), QStringLiteral("1"));
    env.insert(QString::fromLatin1(appVariable), qEnvironmentVariable("VOLTARIS_APPDIR"));
    env.insert(QString::fromLatin1(workVariable), qEnvironmentVariable("VOLTARIS_TEMP"));
    // Its own temporary folders go here, so that a program ended by a
    // signal leaves nothing behind once this one is gone.
    env.insert(QStringLiteral("TMPDIR"), m_temp.path());
    m_process.setProcessEnvironment(env);
    // Started as from a terminal, whatever ignores the session's signals
    // here (a run in the background ignores Ctrl+C).
    m_process.setChildProcessModifier([ignored] {
        for (const int sig : {SIGTERM, SIGHUP, SIGINT})
            ::signal(sig, sig == ignored ? SIG_IGN : SIG_DFL);
    });
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                     [this] { m_lines += m_process.readAllStandardOutput(); });
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QString::fromLatin1(testClass), QString::fromLatin1(testFunction),
                     QStringLiteral("-o"), m_temp.filePath(QStringLiteral("test.txt")) + QStringLiteral(",txt"),
                     // Qt Test's own handlers would stand where the program
                     // finds the signals' actions at its start.
                     QStringLiteral("-nocrashhandler")});
}

OtherProgram::~OtherProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

bool OtherProgram::waitForLine(const QByteArray& line, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            return m_lines.startsWith(line + '\n') || m_lines.contains('\n' + line + '\n')
                || m_process.state() == QProcess::NotRunning;
        },
        timeoutMs)
        && m_process.state() != QProcess::NotRunning;
}

void OtherProgram::signal(int sig)
{
    // A program that has ended has no pid: kill(0) would signal this
    // program's whole process group, the test runner with it.
    const pid_t pid = pid_t(m_process.processId());
    if (pid > 0)
        ::kill(pid, sig);
}

bool OtherProgram::waitForEnd(int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
}

bool OtherProgram::endedBySignal(int sig) const
{
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit
        && m_process.exitCode() == sig;
}

QByteArray OtherProgram::log() const
{
    QFile f(m_temp.filePath(QStringLiteral("test.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no log)");
}

bool OtherProgram::startedAsOne()
{
    if (qEnvironmentVariable(roleVariable) != QLatin1String("1"))
        return false;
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
