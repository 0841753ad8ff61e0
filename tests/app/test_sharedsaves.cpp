// One file saved from two windows at once: the prime lister writes its
// list to Primes.txt, and while that save is under way the tab stripper,
// which has the same file loaded, saves it too. The tab stripper's save is
// abandoned (its window closed before the save ends), fails (the disk takes
// only part of it), completes, or is clicked twice with both clicks handled
// in one turn, so that its second save begins after its first completed.
// The file always holds the complete bytes of the newest save that
// completed, and only a window that was not written says so.

#include "support/alertsink.h"
#include "support/filechoice.h"
#include "support/filesizelimit.h"
#include "support/findcontrol.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "windowwalk.h"

#include "common/timeslice.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {
// How many files the program has open in the folder: a save writes its
// new file there (unnamed until it replaces the old one) while it is under
// way.
int filesOpenIn(const QString& folder)
{
    const QString prefix = QDir(folder).canonicalPath() + u'/';
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int open = 0;
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(prefix))
            ++open;
    return open;
}
} // namespace

class TestSharedSaves : public QObject {
    Q_OBJECT
    std::unique_ptr<TempFolders> folders;
    qint64 sliceMs = 0;

private Q_SLOTS:
    void init()
    {
        QVERIFY(frameActive());
        folders = std::make_unique<TempFolders>();
        // Every step of a long save serves the event loop, however fast
        // the machine runs.
        sliceMs = TimeSlicer::defaultSliceMs();
        TimeSlicer::setDefaultSliceMs(0);
    }
    void cleanup()
    {
        TimeSlicer::setDefaultSliceMs(sliceMs);
        unloadAllWindows();
        folders.reset();
    }

    void tabStripperSavesWhileThePrimeListIsWritten_data()
    {
        QTest::addColumn<QString>("tabSave");
        QTest::newRow("tab stripper closed mid-save") << "closed";
        QTest::newRow("tab stripper's save fails") << "failed";
        QTest::newRow("tab stripper's save completes") << "completed";
        QTest::newRow("tab stripper saves twice in one turn") << "twice";
    }
    void tabStripperSavesWhileThePrimeListIsWritten()
    {
        QFETCH(QString, tabSave);
        const QString path = folders->workFile("Primes.txt");
        // Twice what the disk takes in the failing case.
        QByteArray old;
        for (int i = 1; i <= 12000; ++i)
            old += ' ' + QByteArray::number(i) + "\t1\r\n";
        writeFile(path, old);

        mainWindow().popup(QStringLiteral("util_tabstripper"));
        ToolWindow& tabs = windowFor(QStringLiteral("util_tabstripper"));
        QVERIFY(tabs.isLoaded());
        controlOf<QCheckBox>(tabs, "savebackup")->setChecked(false);
        {
            FileChoiceAnswer pick(path);
            controlOf<QPushButton>(tabs, "Command1_0")->click();
            QCOMPARE(pick.asked(), 1);
        }
        QPushButton* tabsSave = controlOf<QPushButton>(tabs, "Command1_1");
        QVERIFY(tabsSave->isEnabled());

        mainWindow().popup(QStringLiteral("math_primeslist"));
        ToolWindow& primes = windowFor(QStringLiteral("math_primeslist"));
        QVERIFY(primes.isLoaded());
        QLineEdit* status = controlOf<QLineEdit>(primes, "listcount");
        paste(controlOf<QLineEdit>(primes, "opfile"), path);
        controlOf<QCheckBox>(primes, "wrfile")->setChecked(true);
        paste(controlOf<QLineEdit>(primes, "ulimit"), QStringLiteral("6542"));
        paste(controlOf<QLineEdit>(primes, "dlimit"), QStringLiteral("6542"));

        AlertSink alerts;
        // Each save of the tab stripper that went through says so.
        QLineEdit* tabsStatus = controlOf<QLineEdit>(tabs, "sysstatus");
        QSignalSpy tabsShown(tabsStatus, &QLineEdit::textChanged);
        const auto tabsSaved = [&] {
            return int(std::count_if(tabsShown.cbegin(), tabsShown.cend(), [](const QList<QVariant>& shown) {
                return shown.at(0).toString() == QStringLiteral("OK: Converted file saved");
            }));
        };
        enum { Waiting, TabsSaving, Done } stage = Waiting;
        // The tab stripper's alerts come while its clicks are handled, the
        // prime lister's after.
        int tabsAlerts = 0;
        alerts.whileOpen = [&] { tabsAlerts += stage == TabsSaving; };
        bool tabsClosed = false;
        // A timer does not fire again while its own handler runs: one
        // starts the tab stripper's save, the other closes it.
        QTimer turns, closer;
        turns.setInterval(0);
        closer.setInterval(0);
        connect(&turns, &QTimer::timeout, this, [&] {
            if (stage == Waiting && status->text() == QStringLiteral("Writing to file...")
                && filesOpenIn(folders->work()) == 1) {
                stage = TabsSaving;
                std::unique_ptr<FileSizeLimit> disk;
                if (tabSave == "failed")
                    disk = std::make_unique<FileSizeLimit>(old.size() / 2);
                tabsSave->click();
                if (tabSave == "twice")
                    tabsSave->click();
                stage = Done;
            }
        });
        connect(&closer, &QTimer::timeout, this, [&] {
            if (stage == TabsSaving && tabSave == "closed" && !tabsClosed && filesOpenIn(folders->work()) == 2) {
                tabsClosed = true;
                closeOrQuit(tabs, false);
            }
        });
        turns.start();
        closer.start();
        controlOf<QPushButton>(primes, "Command1")->click();
        turns.stop();
        closer.stop();
        QCOMPARE(int(stage), int(Done));
        QCOMPARE(tabsClosed, tabSave == "closed");
        QVERIFY2(status->text().startsWith(QStringLiteral("The first 6542 Primes computed: ")), qPrintable(status->text()));

        const QByteArray file = readFile(path);
        if (tabSave == "completed" || tabSave == "twice") {
            // The tab stripper's saves completed while the list was
            // written; its second does not give way to its first, older
            // one, so only the prime lister, which was not written, says so.
            QCOMPARE(alerts.titles.size(), 1);
            QCOMPARE(tabsAlerts, 0);
            QCOMPARE(tabsSaved(), tabSave == "twice" ? 2 : 1);
            QVERIFY2(file.startsWith(" 1  1\r\n") && file.endsWith(" 12000  1\r\n"), file.left(40).constData());
            QVERIFY(alerts.texts.first().contains(path));
            QVERIFY(alerts.texts.first().contains(QStringLiteral("newer save of the file was completed")));
            QVERIFY(tabsStatus->text().contains(QStringLiteral("Converted file saved")));
            return;
        }
        QCOMPARE(tabsSaved(), 0);
        // No newer save completed: the list stands whole, and the prime
        // lister, which was written, says nothing.
        QVERIFY2(file.startsWith(" 1 2\r\n") && file.endsWith(" 6542 65521\r\n"), file.left(40).constData());
        if (tabSave == "closed") {
            QVERIFY(closedAndRecovered(tabs, false));
            QVERIFY2(alerts.titles.isEmpty(), qPrintable(alerts.texts.join(u'|')));
        } else {
            // Only the tab stripper, which was not written, says so.
            QCOMPARE(alerts.titles.size(), 1);
            QCOMPARE(tabsAlerts, 1);
            QVERIFY(alerts.texts.first().contains(path));
            QVERIFY(alerts.texts.first().contains(QStringLiteral("writing failed")));
            QVERIFY(!controlOf<QLineEdit>(tabs, "sysstatus")->text().contains(QStringLiteral("Converted file saved")));
        }
        QCOMPARE(QDir(folders->work()).entryList(QDir::Files), QStringList{"Primes.txt"});
    }
};

VOLTARIS_TEST(TestSharedSaves);
#include "test_sharedsaves.moc"
