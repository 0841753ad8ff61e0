// The Glimmerix window's serial number across programs and users: one
// window on a program folder at a time, whoever runs it.

#include "support/alertsink.h"
#include "support/fileoverride.h"
#include "support/otherprogram.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "app/a_main.h"
#include "common/ownerlock.h"
#include "common/pacing.h"
#include "displays/ctrl_8620_glimmerix.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another program holds the window, opened on a saved 00000007; it raises
// the number to 00000008 and saves it once its input is closed.
QString savedNumber(const QByteArray& number)
{
    writeFile(Ctrl_8620_glimmerix::settingsPath(), number + "\r\n");
    return Ctrl_8620_glimmerix::settingsPath();
}
struct HeldElsewhere {
    TempFolders folders;
    QString cfg = savedNumber("00000007"); // before the other program reads it
    OtherProgram other{"GlimmerixSecondProgram", "holdsTheWindow"};
};

// Opened from the menu, the window loads with no alert on this number;
// then it is closed.
void opensFromTheMenuOn(const char* serial)
{
    auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
    AlertSink none;
    mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
    QVERIFY(w.isLoaded());
    QCOMPARE(w.form()->findChild<QLineEdit*>("serialnumber")->text(), QString::fromLatin1(serial));
    w.unload();
    QVERIFY(none.titles.isEmpty());
}

// Opened from the menu, the window is refused with the alert of a lock
// held elsewhere. One that opened all the same is closed at once, so that
// the fault fails this test alone.
void refusedFromTheMenu()
{
    auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
    AlertSink sink;
    mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
    if (w.isLoaded()) {
        const QString serial = w.form()->findChild<QLineEdit*>("serialnumber")->text();
        w.unload();
        QFAIL(qPrintable(QStringLiteral("opened on %1 beside the other program's window").arg(serial)));
    }
    QCOMPARE(sink.titles.size(), 1);
    QVERIFY2(sink.texts.first().contains("open in another program"), qPrintable(sink.texts.first()));
}

// The window opened by another user's program, which has ended: what it
// told ("refused" or "opened"), or its log.
QByteArray triedAsAnotherUser()
{
    OtherProgram other("GlimmerixSecondProgram", "triesTheWindow", 0, OtherProgram::Start::AsAnotherUser);
    // It ends as soon as it has told: a wait for the line while it runs
    // would miss a line told just before the end.
    if (!other.waitForEnd() || !other.hasTold("tried"))
        return "did not tell: " + other.log();
    for (const QByteArray& told : {QByteArrayLiteral("refused"), QByteArrayLiteral("opened")})
        if (other.hasTold(told))
            return told;
    return "told neither: " + other.log();
}

// The umask in force while it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

// A folder and a file in it made read-only for as long as it lives.
class ReadOnly {
public:
    ReadOnly(const QString& folder, const QString& file)
        : m_folder(folder), m_file(file), m_folderWas(QFile::permissions(folder)), m_fileWas(QFile::permissions(file))
    {
        const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(file, readable);
        QFile::setPermissions(folder, readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    ~ReadOnly()
    {
        QFile::setPermissions(m_folder, m_folderWas);
        QFile::setPermissions(m_file, m_fileWas);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    QString m_folder, m_file;
    QFile::Permissions m_folderWas, m_fileWas;
};

} // namespace

class GlimmerixLockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One Glimmerix window on a program folder, across programs: while
    // another program has it open, this one's does not open and says why,
    // and nothing of the number is read or written; once the other has
    // closed it, it opens on the number the other saved.
    void secondProgramRefused()
    {
        HeldElsewhere held;
        QVERIFY2(held.other.waitForLine("open"), held.other.log().constData());
        auto& [folders, cfg, other] = held;
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        {
            AlertSink sink;
            mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
            QVERIFY(!w.isLoaded());
            QCOMPARE(sink.titles.size(), 1);
            QVERIFY2(sink.texts.first().contains("open in another program on the program folder " + folders.app()),
                     qPrintable(sink.texts.first()));
            QVERIFY(sink.texts.first().contains("Close it there first."));
        }
        QCOMPARE(readFile(cfg), QByteArray("00000007\r\n"));

        other.closeInput();
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QCOMPARE(readFile(cfg), QByteArray("00000008\r\n"));
        opensFromTheMenuOn("00000008");
    }

    // The session ends this program while its refused window's alert is
    // up: the window's load never ran to its end, so nothing of its number
    // is written (the design's 00000000 would be handed out again at the
    // next start, the other program's boards already carrying it).
    void refusedWindowEndedBySignal()
    {
        HeldElsewhere held;
        QVERIFY2(held.other.waitForLine("open"), held.other.log().constData());
        auto& [folders, cfg, other] = held;
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        {
            SessionSignals handled;
            QString alertShown;
            QTimer whenAlertUp;
            whenAlertUp.setInterval(5);
            connect(&whenAlertUp, &QTimer::timeout, [&] {
                QWidget* alert = QApplication::activeModalWidget();
                if (!alertShown.isEmpty() || !alert)
                    return;
                alertShown = alert->findChild<QTextEdit*>(QStringLiteral("message"))->toPlainText();
                ::raise(SIGTERM);
            });
            whenAlertUp.start();
            mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
            whenAlertUp.stop();
            QVERIFY2(alertShown.contains("open in another program"), qPrintable(alertShown));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QVERIFY(!w.isLoaded());
            QVERIFY(quitting());
            QCOMPARE(readFile(cfg), QByteArray("00000007\r\n"));
            recoverFromQuit();
        }
        other.closeInput();
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QCOMPARE(readFile(cfg), QByteArray("00000008\r\n"));
    }

    // A read-only program folder and number's file, where no lock file can
    // be made: the number's own file carries the lock, and a second program
    // is refused all the same, a user's as well as root's, which can make
    // the lock file there.
    void secondProgramRefusedOnAReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("asRoot");
        QTest::newRow("as a user") << false;
        QTest::newRow("as root") << true;
    }
    void secondProgramRefusedOnAReadOnlyFolder()
    {
        QFETCH(bool, asRoot);
        TempFolders folders;
        const QString cfg = Ctrl_8620_glimmerix::settingsPath();
        writeFile(cfg, "00000007\r\n");
        ReadOnly readOnly(folders.app(), cfg);
        OtherProgram other("GlimmerixSecondProgram", "holdsTheWindowAsAUser");
        QVERIFY2(other.waitForLine("open"), other.log().constData());
        QVERIFY(!QFileInfo::exists(OwnerLock::lockPath(cfg)));
        std::optional<WithoutFileOverride> asAUser;
        if (!asRoot)
            asAUser.emplace();
        refusedFromTheMenu();
        if (QTest::currentTestFailed())
            return;
        other.closeInput();
        QVERIFY2(other.waitForEnd(), other.log().constData());
        // Once the other has closed it, it opens here; a user's save is
        // refused as the other's was.
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        AlertSink saved;
        mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        QVERIFY(w.isLoaded());
        const QString shown = w.form()->findChild<QLineEdit*>("serialnumber")->text();
        w.unload();
        QCOMPARE(shown, QStringLiteral("00000007"));
        QCOMPARE(saved.titles, asRoot ? QStringList() : QStringList{"Settings file error"});
        QCOMPARE(readFile(cfg), QByteArray("00000007\r\n"));
    }

    // A program folder shared by users: another user's program and this
    // one contend for the one lock, whatever the umask of the program that
    // made the lock file, whoever may read the number's file, and whoever
    // may make the lock file. The second is refused and hands out no
    // number; once the first has closed the window, it opens.
    void anotherUsersWindow_data()
    {
        QTest::addColumn<bool>("userFirst"); // else this program, root, is first
        QTest::addColumn<int>("firstUmask");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("numberHidden"); // from the other user
        QTest::addColumn<bool>("narrowLockLeft"); // by an older program, read-write for its owner alone
        QTest::newRow("owner's umask 077") << false << 077 << false << false << false;
        QTest::newRow("owner's umask 077, number closed to the other") << false << 077 << false << true << false;
        QTest::newRow("narrow lock file left behind") << false << 022 << false << false << true;
        QTest::newRow("read-only folder, root first") << false << 077 << true << false << false;
        QTest::newRow("read-only folder, user first") << true << 022 << true << false << false;
    }
    void anotherUsersWindow()
    {
        QFETCH(bool, userFirst);
        QFETCH(int, firstUmask);
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, numberHidden);
        QFETCH(bool, narrowLockLeft);
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        TempFolders folders;
        const QString cfg = Ctrl_8620_glimmerix::settingsPath();
        writeFile(cfg, "00000003\r\n");
        if (!letAnotherUserIn(folders))
            QSKIP("the temporary folders cannot be opened to another user");
        if (numberHidden)
            QVERIFY(QFile::setPermissions(cfg, QFile::ReadOwner | QFile::WriteOwner));
        if (narrowLockLeft) {
            writeFile(OwnerLock::lockPath(cfg), QByteArray());
            QVERIFY(QFile::setPermissions(OwnerLock::lockPath(cfg), QFile::ReadOwner | QFile::WriteOwner));
        }
        std::optional<ReadOnly> readOnly;
        if (readOnlyFolder)
            readOnly.emplace(folders.app(), cfg);
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        if (userFirst) {
            std::optional<OtherProgram> other;
            {
                const Umask mask{mode_t(firstUmask)};
                other.emplace("GlimmerixSecondProgram", "holdsTheWindowAsAUser", 0,
                              OtherProgram::Start::AsAnotherUser);
            }
            QVERIFY2(other->waitForLine("open"), other->log().constData());
            refusedFromTheMenu();
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(readFile(cfg), QByteArray("00000003\r\n"));
            other->closeInput();
            QVERIFY2(other->waitForEnd(), other->log().constData());
            opensFromTheMenuOn("00000003");
            return;
        }
        // A lock file the other user cannot open counts as held, though
        // no one holds it: no other lock may stand in for it.
        if (narrowLockLeft)
            QCOMPARE(triedAsAnotherUser(), QByteArray("refused"));
        {
            AlertSink none;
            {
                const Umask mask{mode_t(firstUmask)};
                mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
            }
            QVERIFY(w.isLoaded());
            const QString shown = w.form()->findChild<QLineEdit*>("serialnumber")->text();
            const QByteArray whileOpen = triedAsAnotherUser();
            // Closed before any check, so that a fault fails this row alone.
            w.unload();
            QCOMPARE(shown, QStringLiteral("00000003"));
            QVERIFY(none.titles.isEmpty());
            QCOMPARE(whileOpen, QByteArray("refused"));
        }
        QCOMPARE(readFile(cfg), QByteArray("00000003\r\n"));
        // The lock file this program made, or widened, lets the other user
        // in once the window is closed here.
        if (!numberHidden)
            QCOMPARE(triedAsAnotherUser(), QByteArray("opened"));
    }

    // The lock a killed program leaves on the disk keeps no one out.
    void lockOfAKilledProgram()
    {
        TempFolders folders;
        const QString cfg = Ctrl_8620_glimmerix::settingsPath();
        writeFile(cfg, "00000007\r\n");
        {
            OtherProgram other("GlimmerixSecondProgram", "holdsTheWindow");
            QVERIFY2(other.waitForLine("open"), other.log().constData());
            other.signal(SIGKILL);
            QVERIFY(other.waitForEnd());
        }
        QVERIFY(QFileInfo::exists(OwnerLock::lockPath(cfg)));
        opensFromTheMenuOn("00000007");
    }
};

// The other program of the tests above: it opens the window, raises the
// number by one and keeps the window open until told to close it.
class GlimmerixSecondProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsTheWindow()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        QVERIFY(w.isLoaded());
        QTest::mouseClick(w.form()->findChild<QPushButton*>("Command1_3"), Qt::LeftButton);
        OtherProgram::tell("open");
        QVERIFY(QTest::qWaitFor([] { return OtherProgram::inputClosed(); }, 600000));
        w.unload();
    }

    // Opens the window and tells "refused" where it was kept shut by the
    // lock held elsewhere, or "opened" and closes it at once; then "tried".
    void triesTheWindow()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        AlertSink sink;
        mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        if (w.isLoaded()) {
            OtherProgram::tell("opened");
            w.unload();
        } else if (sink.titles.size() == 1 && sink.texts.first().contains("open in another program")) {
            OtherProgram::tell("refused");
        }
        OtherProgram::tell("tried");
    }

    // The same as a user's program, on a folder it may not write in: the
    // number stays as it was, its save refused.
    void holdsTheWindowAsAUser()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        WithoutFileOverride asAUser;
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        QVERIFY(w.isLoaded());
        OtherProgram::tell("open");
        QVERIFY(QTest::qWaitFor([] { return OtherProgram::inputClosed(); }, 600000));
        AlertSink saveRefused;
        w.unload();
        QCOMPARE(saveRefused.titles, QStringList{"Settings file error"});
    }
};

VOLTARIS_TEST(GlimmerixLockTest);
VOLTARIS_TEST(GlimmerixSecondProgram);
#include "test_glimmerixlock.moc"
