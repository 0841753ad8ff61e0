#pragma once
// A second program on this test's folders: the test program started again
// to run one test class of its own, as a second copy of the program on
// the same program folder, or a run the session ends by a signal. Its test
// class does nothing unless it was started this way.
//
//   OtherProgram other("SessionEndRun", "quitBySignal");   // in the test
//   QVERIFY(other.waitForLine("ready"));
//   other.signal(SIGTERM);
//   QVERIFY(other.waitForEnd());
//
//   if (!OtherProgram::startedAsOne())        // in the other program's test
//       QSKIP("...");
//   OtherProgram::tell("ready");

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

class TempFolders;

class OtherProgram {
public:
    // Direct: a child of this program. InTerminal: typed at an interactive
    // shell on a terminal of its own and run as the shell's foreground job,
    // as a user starts the program. AsAnotherUser: a child run as the
    // unprivileged user `anotherUser` with this program's umask; only a
    // program run as root can start one (see canStartAnotherUser), and the
    // test's folders must let that user in first (letAnotherUserIn).
    enum class Start { Direct, InTerminal, AsAnotherUser };
    static constexpr uid_t anotherUser = 65534; // nobody, with the group nogroup
    static bool canStartAnotherUser();
    // Starts this test program running one test function of a class, on
    // this program's folders (those set when it starts). It starts with the
    // session's signals at their own action, but for `ignored`, ignored as
    // under nohup. `program`, when given, is the file started in its place:
    // a link to this test program elsewhere (linkThisProgram), for a run
    // from another folder; another user must be able to reach it.
    OtherProgram(const char* testClass, const char* testFunction, int ignored = 0, Start how = Start::Direct,
                 const QString& program = QString());
    // Ends it (a kill) if it still runs.
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Waits until the other program has told this line; false as soon as
    // it has ended.
    bool waitForLine(const QByteArray& line, int timeoutMs = 60000);
    // Whether it has told this line so far, running or ended.
    bool hasTold(const QByteArray& line);
    // The lines it has told so far that begin with prefix, in order, the
    // prefix taken off.
    QList<QByteArray> toldLines(const QByteArray& prefix);
    // Sends the signal and returns once the program has taken it.
    void signal(int sig);
    // Closes its input: the other program's cue to end its test.
    void closeInput() { m_process.closeWriteChannel(); }
    bool waitForEnd(int timeoutMs = 60000);
    // Ended by this signal (not by its own exit). Only a program started
    // directly tells how it ended.
    bool endedBySignal(int sig) const;
    // Started in a terminal: the user closes the terminal under it.
    void closeTerminal();
    // Its test log, for a failure message.
    QByteArray log() const;

    // In the other program: whether this program was started as one; it
    // then takes the first program's folders.
    static bool startedAsOne();
    // Tells the first program a line.
    static void tell(const char* line);
    // True once the first program has closed this one's input.
    static bool inputClosed();

private:
    void readTerminal();
    // The program's own pid, 0 once it has ended.
    pid_t pid();

    QProcess m_process; // the program, or the shell that runs it
    QTemporaryDir m_temp;
    QByteArray m_lines;
    int m_terminal = -1; // the terminal's master side
    pid_t m_pid = 0;     // in a terminal: the program's pid, once it has told it
    bool m_inTerminal = false;
};

// A second name of this test program's file in folder (a copy where no
// second name can be made there), as a program installed in that folder is
// started: it takes that folder for its own. The path, "" when neither could
// be made.
QString linkThisProgram(const QString& folder);

// Opens the test's program and work folders, and the files in them, to
// every user, as a program folder shared by several users is: a program
// started AsAnotherUser may then use them as the test's own does. False
// when that failed, or a folder above them keeps other users out.
bool letAnotherUserIn(const TempFolders& folders);
