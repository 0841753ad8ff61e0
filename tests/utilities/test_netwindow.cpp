/*
 * Drives the netlist window through its named controls and checks how it reads a netlist, fills
 * its two net lists and the node box, and remembers its folder. Each test starts from init, which
 * writes the sample netlist into fresh temporary folders and opens the window. cleanup unloads the
 * window and then drops the folders, so no file or window passes from one test to the next. The
 * helpers act on the window instance that FormSlots holds. process answers the file chooser with a
 * path and presses the read button. Some tests also time the event loop while the window works, or
 * answer its modal alerts.
 */
#include "support/filechoice.h"
#include "support/findcontrol.h"
#include "support/loopgaps.h"

#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "support/unreadablesetting.h"

#include "common/paths.h"
#include "utilities/util_netcruncher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {
// Sample with CRLF line ends: a "*NETLIST" marker, then nets separated by blank lines, each headed
// by a name line, then a "*GATES" section. The nets are B, A and C in file order. A's header
// appears twice before its one node R1,1, and C has no node lines.
const QByteArray twoNets = "ARES SDF netlist\r\n"
                           "N0,1\r\n"
                           "\r\n"
                           "*NETLIST,3\r\n"
                           "B,2\r\n"
                           "U2,3\r\n"
                           "U1,2\r\n"
                           "\r\n"
                           "A,1\r\n"
                           "A,1\r\n"
                           "R1,1\r\n"
                           "\r\n"
                           "C,0\r\n"
                           "\r\n"
                           "*GATES\r\n"
                           "U1,X\r\n"
                           "\r\n";

// Every helper reaches the window through this call, so each one acts on whatever instance popup
// last loaded.
Util_netcruncher& window()
{
    return FormSlots::get<Util_netcruncher>();
}

template <class W>
W* ctl(const QString& name)
{
    // A control is found by object name and type, so a renamed control makes the lookup fail
    // rather than match another one.
    return controlOf<W>(window(), name);
}

QString text(const char* box)
{
    return ctl<QLineEdit>(box)->text();
}

// Builds the full item list in order so that a whole list, empty items included, can be compared
// in one QCOMPARE.
QStringList entries(const char* list)
{
    QStringList out;
    auto* c = ctl<QComboBox>(list);
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

QString nodes()
{
    return ctl<QPlainTextEdit>("netspec_3")->toPlainText();
}

// The chooser answer stays active only while pick lives, so the click must happen inside this
// scope. Checking asked() for exactly one call makes a button that skipped the chooser fail here
// and not at a later comparison.
void process(const QString& path)
{
    FileChoiceAnswer pick(path);
    ctl<QPushButton>("cmmd_0")->click();
    QCOMPARE(pick.asked(), 1);
}
} // namespace

class TestNetWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TempFolders> folders;
    // Both paths use native separators so they compare equal to the text the window puts in
    // currdir.
    QString dir;
    QString netlist;

private Q_SLOTS:
    void init()
    {
        // A new TempFolders for every test keeps the netlists written by one test away from the
        // next.
        folders = std::make_unique<TempFolders>();
        dir = QDir::toNativeSeparators(folders->workFile("nets"));
        netlist = QDir::toNativeSeparators(writeFile(dir + "/board.TXT", twoNets));
        popup("Util_netcruncher");
        QVERIFY(window().isLoaded());
    }
    void cleanup()
    {
        // The window is unloaded before the folders go, because unloading writes the remembered
        // folder to the settings file (see currdirSurvivesReopening).
        window().unload();
        folders.reset();
    }

    void countsAndLists_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("nets");
        QTest::addColumn<QString>("firstNodes");
        // Sorted, A comes first and shows R1,1. In file order B comes first and shows its nodes as
        // the file lists them, U2,3 then U1,2.
        QTest::newRow("Alpha Sort") << true << QStringList{"A", "B", "C"} << "R1,1";
        QTest::newRow("file order") << false << QStringList{"B", "A", "C"} << "U2,3\nU1,2";
    }
    void countsAndLists()
    {
        QFETCH(bool, sorted);
        // The sort box is set before the file is read, and the lists are checked after the read.
        ctl<QCheckBox>("asort")->setChecked(sorted);
        QCOMPARE(ctl<QComboBox>("netlister")->placeholderText(), QString("Load a netlist..."));
        process(netlist);
        QCOMPARE(text("currdir"), dir);
        QCOMPARE(text("netspec_0"), QString("3"));
        QCOMPARE(text("netspec_1"), QString("2"));
        QTEST(entries("netlister"), "nets");
        // snnlist holds A and C, the nets with fewer than two node lines, in both rows.
        QCOMPARE(entries("snnlist"), QStringList({"A", "C"}));
        QCOMPARE(ctl<QComboBox>("netlister")->currentIndex(), 0);
        QTEST(nodes(), "firstNodes");
        // The repeated first field right after "A,1" is not a node.
        QCOMPARE(window().nettable()[sorted ? 0 : 1].count, 1);
        if (sorted)
            QCOMPARE(window().nettable()[1].nodes, QStringList({"U1,2", "U2,3"}));
    }

    void pickingShowsNodes()
    {
        process(netlist);
        auto* snn = ctl<QComboBox>("snnlist");
        auto* nets = ctl<QComboBox>("netlister");
        // Choosing C in snnlist moves netlister to C, and C has no nodes, so the node box is
        // empty.
        snn->setCurrentIndex(1); // "C"
        QCOMPARE(nets->currentText(), QString("C"));
        QCOMPARE(nodes(), QString());
        nets->setCurrentIndex(1); // "B"
        QCOMPARE(nodes(), QString("U1,2\nU2,3"));
        // Picking the same single-node net again shows it again.
        snn->setCurrentIndex(0);
        QCOMPARE(nets->currentText(), QString("A"));
        QCOMPARE(nodes(), QString("R1,1"));
        // The lists cannot be typed into.
        nets->setFocus();
        // A combo that searched by typed keys would jump to C here; the pick stays on A.
        QTest::keyClicks(nets, "C");
        QCOMPARE(nets->currentText(), QString("A"));
    }

    void emptyNetAfterMarker()
    {
        // This file uses lower-case markers, LF line ends and a blank line right after the marker.
        // The test expects two nets, an empty name listed before B, and a count of -1 for the
        // first table entry.
        process(writeFile(dir + "/empty.TXT", "*netlist\n\nB,1\nU1,1\n\nA,1\nU2,1\nU3,1\n*gates\n"));
        QCOMPARE(text("netspec_0"), QString("2"));
        QCOMPARE(entries("netlister"), QStringList({"", "B"}));
        QCOMPARE(entries("snnlist"), QStringList({"", "B"}));
        QCOMPARE(window().nettable()[0].count, -1);
    }

    void unreadableNetlistKeepsLastRun()
    {
        process(netlist);
        const QString gone = dir + "/gone.TXT";
        // process is not used here because the modal alert must be answered before the click
        // returns. The ModalAnswer has to exist before the click.
        FileChoiceAnswer pick(gone);
        ModalAnswer pickAlert("Command1_0");
        pickAlert.setWindowName("Z_alert");
        ctl<QPushButton>("cmmd_0")->click();
        QVERIFY(pickAlert.answered());
        QVERIFY(pickAlert.text().contains(gone));
        // The failed read leaves the count, the three-item list and currdir from the earlier good
        // read in place.
        QCOMPARE(text("netspec_0"), QString("3"));
        QCOMPARE(entries("netlister").size(), 3);
        QCOMPARE(text("currdir"), dir);
    }

    void damagedNetlists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("count");
        // The length used below is sizeof minus one, so the embedded NUL bytes are kept and only
        // the terminating NUL is dropped.
        static const char binary[] = "*netlist\0\r\n\xff\x80,\0\n\n\0\0\n";
        QTest::newRow("empty") << QByteArray() << "0";
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << "1";
        QTest::newRow("truncated") << QByteArray("*netlist\nA,1\nU1,") << "0";
        // 1 << 20 puts 1,048,576 bytes of 'y' into a single net name line.
        QTest::newRow("long line") << QByteArray("*netlist\nA,") + QByteArray(1 << 20, 'y') + "\nU1,1\n\n" << "1";
    }
    void damagedNetlists()
    {
        QFETCH(QByteArray, bytes);
        process(writeFile(dir + "/bad.TXT", bytes));
        // Only the net count box is compared. Each row asks that the read ends and gives that
        // count.
        QTEST(text("netspec_0"), "count");
    }

    void pastOldCapacity()
    {
        QByteArray big = "*netlist\n";
        // 5200 one-node nets N0 to N5199 plus WIDE make 5201 nets.
        for (int n = 0; n < 5200; ++n)
            big += "N" + QByteArray::number(n) + ",1\nU" + QByteArray::number(n) + ",1\n\n";
        big += "WIDE,1500\n";
        // WIDE gets 1500 nodes U10000 to U11499, so its last node is 10000 + 1499.
        for (int k = 0; k < 1500; ++k)
            big += "U" + QByteArray::number(10000 + k) + ",1\n";
        big += "\n*gates\n";
        ctl<QCheckBox>("asort")->setChecked(true);
        process(writeFile(dir + "/big.TXT", big));
        QCOMPARE(text("netspec_0"), QString("5201"));
        auto* nets = ctl<QComboBox>("netlister");
        QCOMPARE(nets->count(), 5201);
        nets->setCurrentIndex(nets->findText("WIDE"));
        // One text block per node: showing WIDE fills 1500 lines.
        QCOMPARE(ctl<QPlainTextEdit>("netspec_3")->document()->blockCount(), 1500);
        QVERIFY(nodes().endsWith("U11499,1"));
    }

    // Reading, sorting and listing a large netlist serve the event loop in
    // short slices.
    void largeNetlistInSlices()
    {
        QByteArray big = "*netlist\n";
        // 60000 nets are written in descending order, each with U then R nodes. Sorted, N1 comes
        // first and its nodes show R1,2 before U1,1.
        for (int n = 60000; n > 0; --n)
            big += "N" + QByteArray::number(n) + ",2\nU" + QByteArray::number(n) + ",1\nR" + QByteArray::number(n) +
                   ",2\n\n";
        big += "*gates\n";
        ctl<QCheckBox>("asort")->setChecked(true);
        const QString path = writeFile(dir + "/large.TXT", big);
        // busySeen starts true and is ANDed after each try, so it stays true only if every try
        // showed the busy sign.
        bool busySeen = true;
        const auto longest = LoopGaps::bestOfTries(LoopGaps::everyStep, [&](LoopGaps& gaps) {
            // The busy sign is watched before restart, and the gaps are taken only between restart
            // and stop, so only the read is timed.
            gaps.watchBusySign(window().form());
            gaps.restart();
            process(path);
            gaps.stop();
            busySeen = busySeen && gaps.busySignSeen();
        });
        QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
        QVERIFY(busySeen);
        QCOMPARE(text("netspec_0"), QString("60000"));
        auto* nets = ctl<QComboBox>("netlister");
        QCOMPARE(nets->count(), 60000);
        QCOMPARE(nets->itemText(0), QString("N1"));
        QCOMPARE(nodes(), QString("R1,2\nU1,1"));
    }

    // A net picked, or a netlist processed, while a large net still fills
    // the box: the box ends up holding the new net alone.
    void changeWhileFilling_data()
    {
        QTest::addColumn<bool>("processAgain");
        QTest::addColumn<QString>("want");
        QTest::newRow("other net picked") << false << "U1,1\nU2,1";
        QTest::newRow("netlist processed") << true << "R1,1";
    }
    void changeWhileFilling()
    {
        QFETCH(bool, processAgain);
        // BIG has 300000 nodes, so filling the box with it takes long enough to return to the
        // event loop. SMALL follows with two nodes.
        QByteArray big = "*netlist\nBIG,1\n";
        for (int k = 0; k < 300000; ++k)
            big += "X" + QByteArray::number(k) + ",1\n";
        big += "\nSMALL,2\nU1,1\nU2,1\n\n*gates\n";
        process(writeFile(dir + "/big.TXT", big));
        auto* nets = ctl<QComboBox>("netlister");
        QCOMPARE(entries("netlister"), QStringList({"BIG", "SMALL"}));
        // Index 1 is picked first so that the switch to index 0 below is a real change that starts
        // BIG's fill.
        nets->setCurrentIndex(1);
        bool changed = false;
        // A zero-delay timer fires only when the event loop runs. Finding changed true afterwards
        // shows the fill returned to the loop and the change happened mid-fill.
        QTimer::singleShot(0, [&] {
            changed = true;
            if (processAgain)
                process(netlist);
            else
                nets->setCurrentIndex(1);
        });
        nets->setCurrentIndex(0); // BIG: a fill that serves the event loop
        QVERIFY(changed);
        QTEST(nodes(), "want");
    }

    void currdirSurvivesReopening()
    {
        process(netlist);
        window().unload();
        // Unloading writes the folder on one CRLF-ended line.
        QCOMPARE(readFile(Util_netcruncher::settingsPath()), (dir + "\r\n").toLatin1());
        popup("Util_netcruncher");
        QCOMPARE(text("currdir"), dir);
        // A cancelled chooser reads nothing, so only the folder, mask and title it was given are
        // checked.
        FileChoiceAnswer pick = FileChoiceAnswer::cancel();
        ctl<QPushButton>("cmmd_0")->click();
        QCOMPARE(pick.asked(), 1);
        QCOMPARE(pick.choosers.at(0).folder, dir);
        QCOMPARE(pick.choosers.at(0).mask, QString("*.TXT"));
        QCOMPARE(pick.choosers.at(0).title, QString("Select netlist to crunch"));

        window().unload();
        // An empty settings file makes currdir fall back to the work folder when the window is
        // reopened.
        writeFile(Util_netcruncher::settingsPath(), "");
        popup("Util_netcruncher");
        QCOMPARE(text("currdir"), worktemp());
    }

    // A netcr.ini the window cannot read (a NUL in its line) is named once
    // and kept at close, unless a folder was chosen meanwhile: by the
    // netlist the chooser gave, or typed into currdir.
    void unreadableSettingsFileKept_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("none") << "none";
        QTest::newRow("netlist chosen") << "netlist";
        QTest::newRow("folder typed") << "typed";
    }
    void unreadableSettingsFileKept()
    {
        QFETCH(QString, choice);
        window().unload();
        // The line holds dir, then a NUL byte, then CRLF.
        const UnreadableSetting ini(Util_netcruncher::settingsPath(), dir.toLatin1() + '\0' + "\r\n");
        ini.opens([] { popup("Util_netcruncher"); });
        // All three rows start in the work folder because the remembered line could not be used.
        QCOMPARE(text("currdir"), worktemp());
        if (choice == "netlist")
            process(netlist);
        else if (choice == "typed")
            retype(ctl<QLineEdit>("currdir"), dir);
        QCOMPARE(text("currdir"), choice == "none" ? worktemp() : dir);
        // The expected folder passed to closes is empty only in the "none" row, where nothing was
        // chosen.
        ini.closes([] { window().unload(); }, choice == "none" ? QString() : dir);
    }

    // A remembered folder that is absent at load (a stick not plugged in)
    // stays in currdir and goes back to the file unchanged; meanwhile the
    // chooser starts in the work folder, and in the folder once it is there.
    void absentFolderIsKept()
    {
        // The folder is only named here and is not created until the second pass.
        const QString stick = QDir::toNativeSeparators(folders->workFile("stick/boards"));
        const QByteArray line = (stick + "\r\n").toLatin1();
        window().unload();
        writeFile(Util_netcruncher::settingsPath(), line);
        // One cancelling answer serves both passes, so asked() counts 1 and then 2.
        FileChoiceAnswer pick = FileChoiceAnswer::cancel();
        for (const bool plugged : {false, true}) {
            if (plugged)
                QVERIFY(QDir().mkpath(stick));
            popup("Util_netcruncher");
            QCOMPARE(text("currdir"), stick);
            ctl<QPushButton>("cmmd_0")->click();
            QCOMPARE(pick.asked(), int(plugged) + 1);
            // The missing folder sends the chooser to the work folder while currdir keeps showing
            // it. Once the folder exists, the chooser starts in it.
            QCOMPARE(pick.choosers.back().folder, plugged ? stick : worktemp());
            QCOMPARE(text("currdir"), stick);
            window().unload();
            // Each unload writes back the same bytes, whether or not the folder was there.
            QCOMPARE(readFile(Util_netcruncher::settingsPath()), line);
        }
    }
};

VOLTARIS_TEST(TestNetWindow);
#include "test_netwindow.moc"
