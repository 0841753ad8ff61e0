/*
 * Tests the tab-to-space converter: the tabstrip expansion and tab-size functions directly, then
 * the window through its Load/Process (Command1_0), Save (Command1_1) and Stop (Command2) buttons.
 * The file chooser and alerts are answered by helper objects that must exist before the button is
 * clicked. Results are judged by the display box, the status line, the line count, the enabled
 * buttons and the bytes on disk. init gives each test fresh temporary folders, a notes.txt holding
 * twelveTabs and a newly popped-up window, and cleanup unloads the window before removing the
 * folders. Long runs are interrupted by 1 ms timers that watch processing() and press buttons
 * mid-run.
 */
#include "support/alertsink.h"
#include "support/filechoice.h"
#include "support/findcontrol.h"
#include "support/loopgaps.h"
#include "support/modal.h"
#include "support/newersaves.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "support/unreadablesetting.h"

#include "common/files.h"
#include "common/numtext.h"
#include "common/pacing.h"
#include "utilities/tabstrip.h"
#include "utilities/util_tabstripper.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
Util_tabstripper& window()
{
    return FormSlots::get<Util_tabstripper>();
}
template <class W>
W* ctl(const char* name)
{
    return controlOf<W>(window(), name);
}
QString text(const char* name)
{
    return ctl<QLineEdit>(name)->text();
}
QPushButton* button(const char* name)
{
    return ctl<QPushButton>(name);
}
QString shown()
{
    return ctl<QPlainTextEdit>("processedfile")->toPlainText();
}
// Sets the box directly, without a click.
void tick(const char* name, bool on)
{
    ctl<QCheckBox>(name)->setChecked(on);
}
// Load/Process with the chooser answered by path ("" cancels).
void processWith(FileChoiceAnswer& pick)
{
    // Each press must ask the chooser exactly once, with the title below.
    button("Command1_0")->click();
    QCOMPARE(pick.asked(), 1);
    QCOMPARE(pick.title(), QString("Select file to convert tabs"));
}
// The chooser answer is built before the click, so the dialog finds it waiting. An empty path
// builds a cancelling answer.
void process(const QString& path)
{
    if (path.isEmpty()) {
        FileChoiceAnswer pick = FileChoiceAnswer::cancel();
        processWith(pick);
    } else {
        FileChoiceAnswer pick(path);
        processWith(pick);
    }
}
// The written form of the shown text: CR LF line ends, nothing added.
QByteArray shownAsWritten()
{
    // "a\n" becomes "a\r\n". Nothing else is changed, so this is the byte image a save of the
    // shown text must produce.
    return shown().replace("\n", "\r\n").toLatin1();
}
// Whether the buttons read: Load/Process, Save, Stop enabled.
QString buttons()
{
    // "110", for example, means Load/Process and Save are enabled and Stop is disabled.
    QString s;
    for (const char* b : {"Command1_0", "Command1_1", "Command2"})
        s += button(b)->isEnabled() ? '1' : '0';
    return s;
}
// The tab counts per line are 2, 1, 1, 0, 0, 1 and 7, making the twelve tabs. The last of the
// seven lines has no line end.
const QByteArray twelveTabs = "a\tbc\td\r\n"
                              "\tx\r\n"
                              "abcd\tstop\r\n"
                              "\r\n"
                              "no tabs here\r\n"
                              "ends\t\r\n"
                              "\t\t\t\t\t\t\t";
// This is twelveTabs at tab size 4. "a\tbc\td" becomes "a" plus 3 spaces to column 4, then "bc"
// plus 2 spaces to column 8, then "d". "ends\t" starts its tab on a stop and gets a full 4 spaces.
// The seven tabs become 28 spaces, and the last line gains a line end.
const QString twelveShown = "a   bc  d\n"
                            "    x\n"
                            "abcd    stop\n"
                            "\n"
                            "no tabs here\n"
                            "ends    \n" +
                            QString(28, ' ') + "\n";
} // namespace

class TestTabStripper : public QObject {
    Q_OBJECT
    std::unique_ptr<TempFolders> folders;
    // The native-separator path of notes.txt, which is also what the lastfile box is expected to
    // show.
    QString file;

    // A file of many short lines with a TAB each.
    QString longFile()
    {
        QByteArray bytes;
        // 400000 lines of "x\ty\r\n" make about 2 MB and 400000 tabs, long enough for the stop and
        // quit tests to act mid-run.
        for (int i = 0; i < 400000; ++i)
            bytes += "x\ty\r\n";
        return writeFile(folders->workFile("long.txt"), bytes);
    }

private Q_SLOTS:
    void init()
    {
        folders = std::make_unique<TempFolders>();
        file = QDir::toNativeSeparators(writeFile(folders->workFile("notes.txt"), twelveTabs));
        popup("Util_tabstripper");
        QVERIFY(window().visible());
    }
    void cleanup()
    {
        window().unload();
        // Deletions queued by the unload are delivered while the temporary folders still exist,
        // before those folders are removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        folders.reset();
    }

    void expansion_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("tabs");
        QTest::newRow("columns 1 5 9") << "a\tbc\td" << 4 << "a   bc  d" << 2;
        QTest::newRow("on a stop: full T") << "abcd\tx" << 4 << "abcd    x" << 1;
        QTest::newRow("trailing TAB") << "ab\t" << 4 << "ab  " << 1;
        QTest::newRow("leading TAB") << "\tx" << 4 << "    x" << 1;
        QTest::newRow("empty") << "" << 4 << "" << 0;
        QTest::newRow("no TAB") << "a  b " << 4 << "a  b " << 0;
        // With size 3, the two tabs give 3 spaces each (6 columns). "x" then sits at column 6, a
        // stop, so the third tab fills to column 9 with 2 spaces.
        QTest::newRow("T 3") << "\t\tx\ty" << 3 << "      x  y" << 3;
        QTest::newRow("T 1") << "a\t\tb" << 1 << "a  b" << 2;
        QTest::newRow("high bytes") << QString::fromLatin1("\xe9\t\xff") << 8 << QString::fromLatin1("\xe9       \xff") << 1;
    }
    void expansion()
    {
        QFETCH(QString, line);
        QFETCH(int, size);
        // The count starts at 5 rather than 0, so the check at the end proves expandtabs adds its
        // tabs to the count instead of resetting it.
        int count = 5;
        QTEST(tabstrip::expandtabs(line, size, count), "out");
        QFETCH(int, tabs);
        QCOMPARE(count, 5 + tabs);
    }

    void tabSizes()
    {
        // Empty, zero, negative, non-numeric and below-one text all give 4. "2.6" gives 3, leading
        // digits count ("7x" gives 7), "08" gives 8, and anything above 64 gives 64.
        const std::pair<const char*, int> cases[] = {{"", 4},   {"0", 4},    {"-3", 4},  {"08", 8},  {"2.6", 3},
                                                     {"0.3", 4}, {"1e9", 64}, {"abc", 4}, {"7x", 7}, {"64", 64}};
        for (const auto& [text, size] : cases)
            QCOMPARE(tabstrip::tabsize(text), size);
    }

    void opensIdle()
    {
        QCOMPARE(window().caption(), QString("Tab to space converter"));
        QCOMPARE(buttons(), QString("100"));
        QCOMPARE(text("sysstatus"), QString("Select first file to strip"));
        QVERIFY(ctl<QPlainTextEdit>("processedfile")->isReadOnly());
    }

    void processShowsTheConversion_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("empty") << "";
        QTest::newRow("0") << "0";
        QTest::newRow("-3") << "-3";
        QTest::newRow("04") << "04";
    }
    // Each unusable size is replaced by "4" in the box itself. The save-when-done box is left as
    // the window opens it, and the file on disk stays unchanged.
    void processShowsTheConversion()
    {
        QFETCH(QString, size);
        ctl<QLineEdit>("tabsize")->setText(size);
        process(file);
        QCOMPARE(text("tabsize"), QString("4"));
        QCOMPARE(shown(), twelveShown);
        QCOMPARE(text("sysstatus"), QString("OK:  12 tabs stripped"));
        QCOMPARE(text("rlines"), QString("7"));
        QCOMPARE(text("lastfile"), file);
        QCOMPARE(buttons(), QString("110"));
        QCOMPARE(readFile(file), twelveTabs); // not saved
    }

    // In the chooser a file highlighted with one click and OK is the file
    // loaded, not a silent cancel.
    void oneClickAndOKLoadsTheFile()
    {
        // The first run also sets the folder the chooser opens in, which is where other.txt is
        // written.
        process(file); // the chooser opens next in this file's folder
        const QString other = QDir::toNativeSeparators(writeFile(folders->workFile("other.txt"), "a\tb\r\n"));
        ModalAnswer ok("OKButton");
        ok.setWindowName("Z_selectfile");
        // Before OK is pressed, other.txt is selected with one click on its row.
        ok.setBeforePress([](QWidget* dlg) {
            auto* list = dlg->findChild<QListWidget*>("filelist");
            const auto items = list->findItems("other.txt", Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        });
        button("Command1_0")->click();
        QVERIFY(ok.answered());
        QCOMPARE(text("lastfile"), other);
        QCOMPARE(shown(), QString("a   b\n"));
    }

    void hugeTabSizeIsCut()
    {
        ctl<QLineEdit>("tabsize")->setText("99999999999");
        process(file);
        QCOMPARE(text("tabsize"), QString::number(tabstrip::kMaxTabSize));
        // kMaxTabSize is 64 here: after "a" the next stop is column 64, hence 63 spaces. "bc" ends
        // at column 66, and the stop at column 128 needs 62 more.
        QVERIFY(shown().startsWith("a" + QString(63, ' ') + "bc" + QString(62, ' ') + "d\n"));
    }

    void saveAfterProcess_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("status");
        QTest::newRow("with backup") << true << "OK:  12 tabs stripped, Original file backed up, Converted file saved";
        QTest::newRow("without") << false << "OK:  12 tabs stripped, Converted file saved";
    }
    void saveAfterProcess()
    {
        QFETCH(bool, backup);
        tick("savewhendone", true);
        tick("savebackup", backup);
        process(file);
        QTEST(text("sysstatus"), "status");
        // The backup is the file's name with "bak" appended, with no dot, and holds the original
        // bytes.
        QCOMPARE(readFile(file), shownAsWritten());
        QCOMPARE(readFile(file), twelveShown.toLatin1().replace("\n", "\r\n"));
        QCOMPARE(QFile::exists(file + "bak"), backup);
        if (backup)
            QCOMPARE(readFile(file + "bak"), twelveTabs);
        QCOMPARE(buttons(), QString("110"));
    }

    void savingTwiceKeepsTheNewestBackup()
    {
        process(file);
        tick("savebackup", true);
        button("Command1_1")->click();
        // Save's own status wording differs from the processing status, including its ",Converted"
        // spacing.
        QCOMPARE(text("sysstatus"), QString("OK: Original file backed up ,Converted file saved"));
        QCOMPARE(readFile(file + "bak"), twelveTabs);
        const QByteArray converted = readFile(file);
        QCOMPARE(converted, shownAsWritten());
        // A second Save backs up the file as it stands, which is now the converted text, so the
        // backup moves on to that. The folder still holds only the two files.
        button("Command1_1")->click();
        QCOMPARE(readFile(file + "bak"), converted);
        QCOMPARE(readFile(file), converted);
        QCOMPARE(QDir(folders->work()).entryList(QDir::Files), QStringList({"notes.txt", "notes.txtbak"}));
    }

    // Every byte but TAB and the line ends comes back as it was.
    void bytesComeBack_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void bytesComeBack()
    {
        QFETCH(QByteArray, end);
        QByteArray line, expected;
        // 253 bytes are left once TAB, CR and LF are removed.
        for (int b = 0; b < 256; ++b)
            if (b != '\t' && b != '\r' && b != '\n')
                line += char(b);
        const QByteArray in = line + "\t|" + end + line + end + "\t" + line;
        // 253 % 8 = 5, so the first line's tab pads 3 spaces. The third line starts with a tab and
        // gets 8. Every line end is written back as CR LF, and the final line gains one.
        const QByteArray pad(8 - line.size() % 8, ' ');
        const QByteArray out = line + pad + "|\r\n" + line + "\r\n" + "        " + line + "\r\n";
        writeFile(file, in);
        ctl<QLineEdit>("tabsize")->setText("8");
        tick("savewhendone", true);
        process(file);
        QCOMPARE(text("rlines"), QString("3"));
        QCOMPARE(readFile(file), out);
    }

    // A UTF-8 file goes back as UTF-8, whatever its characters.
    void utf8BytesComeBack_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // The first line has four characters before its TAB, in seven bytes, and gets four spaces,
        // so width is counted in characters. The unterminated second line gains CR LF.
        QTest::newRow("polish, cjk") << QByteArray("\xc5\x81\xc3\xb3" "d\xc5\xba\t|\r\n\xe6\xb8\xac\xe4\xbd\x8d")
                                     << QByteArray("\xc5\x81\xc3\xb3" "d\xc5\xba    |\r\n\xe6\xb8\xac\xe4\xbd\x8d\r\n");
        // Four characters in five bytes, so again four spaces.
        QTest::newRow("latin-1 letters only") << QByteArray("caf\xc3\xa9\t|\n")
                                              << QByteArray("caf\xc3\xa9    |\r\n");
    }
    void utf8BytesComeBack()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        writeFile(file, in);
        ctl<QLineEdit>("tabsize")->setText("8");
        tick("savewhendone", true);
        process(file);
        QCOMPARE(readFile(file), out);
    }

    // A file that starts with a byte-order mark keeps it, whether saved
    // when done or by Save, and the box shows the text after it.
    void markComesBack_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("whenDone");
        const QByteArray utf8In("\xef\xbb\xbf\xce\xa9\t|\n"), utf8Out("\xef\xbb\xbf\xce\xa9       |\r\n");
        // The byte after the mark is not valid UTF-8 on its own. It is shown as the single
        // character the box string expects and written back as the same one byte.
        const QByteArray latinIn("\xef\xbb\xbf\xe9\t|\n"), latinOut("\xef\xbb\xbf\xe9       |\r\n");
        for (bool whenDone : {true, false}) {
            const char* how = whenDone ? ", saved when done" : ", Save";
            QTest::addRow("UTF-8%s", how) << utf8In << utf8Out << QString::fromUtf8("Ω       |\n") << whenDone;
            QTest::addRow("Latin-1%s", how) << latinIn << latinOut << QString::fromUtf8("é       |\n") << whenDone;
        }
    }
    void markComesBack()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QFETCH(QString, box);
        QFETCH(bool, whenDone);
        writeFile(file, in);
        ctl<QLineEdit>("tabsize")->setText("8");
        tick("savewhendone", whenDone);
        process(file);
        QCOMPARE(shown(), box);
        // Without save-when-done, the file must stay untouched until Save is pressed.
        if (!whenDone) {
            QCOMPARE(readFile(file), in);
            button("Command1_1")->click();
        }
        QCOMPARE(readFile(file), out);
    }

    void emptyFile()
    {
        writeFile(file, "");
        tick("savewhendone", true);
        process(file);
        QCOMPARE(text("sysstatus"), QString("OK:  0 tabs stripped, Converted file saved"));
        QCOMPARE(text("rlines"), QString("0"));
        QCOMPARE(shown(), QString());
        // The empty file gets no line end added.
        QCOMPARE(readFile(file), QByteArray());
    }

    // A line that would grow past what can be shown is refused whole.
    void tooLongLine()
    {
        // At size 64, 20000 tabs would expand to 1,280,000 characters. The run is refused as a
        // whole, and even with save-when-done ticked the file stays as written.
        const QByteArray tabs(20000, '\t');
        writeFile(file, "first\r\n" + tabs + "\r\n");
        ctl<QLineEdit>("tabsize")->setText("64");
        tick("savewhendone", true);
        process(file);
        QCOMPARE(text("sysstatus"), QString("Line 2 is too long to show, file not converted"));
        QCOMPARE(shown(), QString());
        QCOMPARE(buttons(), QString("100"));
        QCOMPARE(readFile(file), "first\r\n" + tabs + "\r\n");
    }

    // No file, a missing one, a cancelled choice: the display is emptied
    // and Save can no longer write an empty text over the last file.
    void noFileLeavesNothingToSave()
    {
        process(file);
        QCOMPARE(buttons(), QString("110"));
        process(QString());
        QCOMPARE(text("sysstatus"), QString("No file selected"));
        QCOMPARE(shown(), QString());
        QCOMPARE(buttons(), QString("100"));
        // A click on a disabled button does nothing, so the file keeps its original tabs.
        button("Command1_1")->click();
        QCOMPARE(readFile(file), twelveTabs);

        process(file);
        process(folders->workFile("gone.txt"));
        QCOMPARE(text("sysstatus"), QString("File selected does not exist, unknown reason"));
        QCOMPARE(buttons(), QString("100"));
        // A missing file leaves lastfile naming the last file that was processed.
        QCOMPARE(text("lastfile"), file);
    }

    // A settings file this user may not read: one alert naming it, no last
    // file shown, and the file left as it is at close unless the user chose
    // a file to convert or typed one meanwhile.
    void unreadableSettingsFileKept_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("chooser cancelled") << "cancelled";
        QTest::newRow("file chosen") << "chosen";
        QTest::newRow("file typed") << "typed";
    }
    void unreadableSettingsFileKept()
    {
        QFETCH(QString, how);
        // The window loaded by init is unloaded first, so the next popup reads the prepared
        // settings file, whose first line is a path.
        window().unload();
        const QString before = QDir::toNativeSeparators(folders->workFile("before.txt"));
        const UnreadableSetting ini(Util_tabstripper::settingsPath(), before.toUtf8() + "\r\n\r\n", UnreadableSetting::NoPermission);
        ini.opens([] { popup("Util_tabstripper"); });
        // The unreadable settings leave no last file in the box.
        QCOMPARE(text("lastfile"), QString());
        if (how == "cancelled") {
            process(QString());
            ini.closes([] { window().unload(); });
            return;
        }
        if (how == "chosen")
            process(file);
        else
            typeInto(ctl<QLineEdit>("lastfile"), file);
        QCOMPARE(text("lastfile"), file);
        ini.closesWriting([] { window().unload(); }, 1, file);
    }

    void lastFileSurvivesClosing()
    {
        process(file);
        window().unload();
        QStringList lines;
        // The last file is kept on the second line of the settings file.
        filelines("load", Util_tabstripper::settingsPath(), lines);
        QCOMPARE(lines[1], file);
        QCOMPARE(QFileInfo(Util_tabstripper::settingsPath()).fileName(), QString("voltaris_ts.ini"));
        popup("Util_tabstripper");
        QCOMPARE(text("lastfile"), file);
        // A reopened window has a last file but nothing yet to save.
        QCOMPARE(buttons(), QString("100"));
        // The chooser opens in the last file's folder.
        FileChoiceAnswer pick = FileChoiceAnswer::cancel();
        button("Command1_0")->click();
        QCOMPARE(QDir::toNativeSeparators(pick.choosers.at(0).folder), QDir::toNativeSeparators(folders->work()));
    }

    // A folder where the backup or the file must go: the status and one
    // alert name it, and neither the file nor an older backup is lost.
    void writeFailures_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("folderAt"); // "bak" or "file"
        QTest::addColumn<bool>("viaSave");
        QTest::newRow("backup is a folder, after process") << true << "bak" << false;
        QTest::newRow("backup is a folder, Save") << true << "bak" << true;
        QTest::newRow("file is a folder, Save") << false << "file" << true;
        QTest::newRow("file is a folder, with backup") << true << "file" << true;
    }
    void writeFailures()
    {
        QFETCH(bool, backup);
        QFETCH(QString, folderAt);
        QFETCH(bool, viaSave);
        tick("savebackup", backup);
        tick("savewhendone", !viaSave);
        const QString bak = file + "bak";
        QString named = bak;
        if (folderAt == "bak") {
            // A non-empty folder is made where the backup must go.
            QDir().mkpath(bak + "/old");
        } else {
            named = folders->workFile("dir.txt");
            QDir().mkpath(named);
        }
        // One alert is answered (a second would stay open and hang the
        // test); the file chooser is left to its own answer.
        ModalAnswer alert("Command1_0");
        alert.setWindowName("Z_alert");
        if (viaSave) {
            process(file);
            QVERIFY(!alert.answered());
            if (folderAt == "file")
                ctl<QLineEdit>("lastfile")->setText(named);
            button("Command1_1")->click();
        } else {
            process(file);
        }
        QVERIFY(alert.answered());
        QVERIFY2(text("sysstatus").contains(named), qPrintable(text("sysstatus")));
        QVERIFY(alert.text().contains(named));
        QVERIFY(!text("sysstatus").contains("Converted file saved"));
        // The failed write leaves the original file and the blocking folder in place, and the
        // result stays available to Save.
        QCOMPARE(readFile(file), twelveTabs);
        QVERIFY(QFileInfo(folderAt == "bak" ? bak + "/old" : named).isDir());
        QCOMPARE(buttons(), QString("110"));
    }

    // Another save of the backup or of the file begun while the window
    // writes it wins: its contents stand, one alert names the file, and
    // the status reads as no success.
    void newerSaveWins_data()
    {
        QTest::addColumn<bool>("ofBackup");
        QTest::newRow("of the backup") << true;
        QTest::newRow("of the file") << false;
    }
    void newerSaveWins()
    {
        QFETCH(bool, ofBackup);
        process(file);
        tick("savebackup", true);
        const QString target = ofBackup ? file + "bak" : file;
        AlertSink alerts;
        {
            // The competing saver is scoped, so it has stopped before anything is checked.
            NewerSaves other(target, "newer\r\n");
            button("Command1_1")->click();
            QVERIFY(other.saves() > 0);
        }
        QCOMPARE(alerts.titles.size(), 1);
        QVERIFY(alerts.texts.first().contains(target));
        QVERIFY(alerts.texts.first().contains("newer save"));
        QCOMPARE(readFile(target), QByteArray("newer\r\n"));
        QVERIFY2(!text("sysstatus").startsWith("OK") && !text("sysstatus").contains("Converted file saved")
                     && text("sysstatus").contains(target),
                 qPrintable(text("sysstatus")));
        // The file not raced keeps its original contents.
        if (ofBackup)
            QCOMPARE(readFile(file), twelveTabs);
        else
            QCOMPARE(readFile(file + "bak"), twelveTabs);
        QCOMPARE(buttons(), QString("110"));
    }

    // A file that ends with a line end keeps its number of lines however
    // often it is processed and saved.
    void savingAgainAddsNoLine()
    {
        tick("savewhendone", true);
        process(file);
        const QByteArray once = readFile(file);
        // The first save gives 7 newlines, because the last line gains one. Later processing and
        // saves add none.
        QCOMPARE(once.count('\n'), 7);
        process(file);
        QCOMPARE(readFile(file), once);
        button("Command1_1")->click();
        button("Command1_1")->click();
        QCOMPARE(readFile(file), once);
        QCOMPARE(shownAsWritten(), once);
    }

    // Reading, converting and showing a large file all serve the event
    // loop in short slices, with the busy sign up meanwhile (each step
    // between two returns to the loop judged alone, so a busy machine
    // cannot stretch the slicer's share into a long slice).
    void largeFileInSlices()
    {
        QByteArray bytes;
        // The file is built up to at least 3 MiB, with two tabs on every line.
        for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i)
            bytes += "line " + QByteArray::number(i) + "\tcolumn\tend of it\r\n";
        const int lines = int(bytes.count('\n'));
        const QString big = writeFile(folders->workFile("big.txt"), bytes);
        bool busySeen = true;
        const auto longest = LoopGaps::bestOfTries(LoopGaps::everyStep, [&](LoopGaps& gaps) {
            FileChoiceAnswer pick(big);
            gaps.watchBusySign(window().form());
            gaps.restart();
            button("Command1_0")->click();
            gaps.stop();
            // The busy sign must be seen in every try, not just one.
            busySeen = busySeen && gaps.busySignSeen();
        });
        QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
        QVERIFY(busySeen);
        // Afterwards the cursor is back to an arrow.
        QCOMPARE(window().form()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(text("rlines"), QString::number(lines));
        QCOMPARE(text("sysstatus"), QString("OK: ") + numstr(2.0 * lines) + " tabs stripped");
        auto* box = ctl<QPlainTextEdit>("processedfile");
        // The last line ends with a line end, which leaves one empty block after it.
        QCOMPARE(box->blockCount(), lines + 1);
        int tabs = 0;
        // The last line is compared with expandtabs at size 4, the default width.
        QCOMPARE(box->document()->findBlockByNumber(lines - 1).text(),
                 tabstrip::expandtabs("line " + QString::number(lines - 1) + "\tcolumn\tend of it", 4, tabs));
        button("Command1_1")->click();
        QCOMPARE(readFile(big), shownAsWritten());
    }

    // Stop while the display fills: nothing is shown or saved.
    void stopWhileShowing()
    {
        const QString big = longFile();
        const QByteArray before = readFile(big);
        tick("savewhendone", true);
        bool pressed = false;
        QTimer stopper;
        stopper.setInterval(1);
        connect(&stopper, &QTimer::timeout, [&] {
            // Stop is pressed once, when the display holds more than one block. Reading has then
            // finished, as the full line count shows.
            if (window().processing() && !pressed && ctl<QPlainTextEdit>("processedfile")->blockCount() > 1) {
                pressed = true;
                button("Command2")->click();
            }
        });
        stopper.start();
        process(big);
        stopper.stop();
        QVERIFY(pressed);
        QCOMPARE(text("rlines"), QString("400000"));
        QCOMPARE(shown(), QString());
        QCOMPARE(buttons(), QString("100"));
        QCOMPARE(readFile(big), before);
    }

    void stopMidRun()
    {
        const QString big = longFile();
        const QByteArray before = readFile(big);
        tick("savewhendone", true);
        int readAtStop = -1;
        QTimer stopper;
        stopper.setInterval(1);
        connect(&stopper, &QTimer::timeout, [&] {
            // Stop is pressed at the first line count seen mid-run. At that point only Stop is
            // enabled, and a count below 400000 afterwards shows the reading was cut short.
            if (window().processing() && readAtStop < 0 && text("rlines").toInt() > 0) {
                QCOMPARE(buttons(), QString("001"));
                readAtStop = text("rlines").toInt();
                button("Command2")->click();
            }
        });
        stopper.start();
        process(big);
        stopper.stop();
        QVERIFY(readAtStop > 0);
        QVERIFY(text("rlines").toInt() < 400000);
        QCOMPARE(shown(), QString());
        QCOMPARE(buttons(), QString("100"));
        QCOMPARE(readFile(big), before);
        QVERIFY(!QFile::exists(big + "bak"));
    }

    // A second Load/Process press during a run is ignored.
    void secondPressIgnored()
    {
        const QString big = longFile();
        int pressed = 0;
        QTimer again;
        again.setInterval(1);
        connect(&again, &QTimer::timeout, [&] {
            if (window().processing() && pressed == 0) {
                ++pressed;
                // The button is enabled by force so the click reaches the window, which must
                // ignore it: no chooser is asked and the run still finishes all 400000 lines.
                button("Command1_0")->setEnabled(true);
                button("Command1_0")->click(); // would ask for a file
            }
        });
        again.start();
        process(big);
        again.stop();
        QCOMPARE(pressed, 1);
        QCOMPARE(text("rlines"), QString("400000"));
        QCOMPARE(text("sysstatus"), QString("OK:  400000 tabs stripped"));
    }

    void endedDuringRun_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close") << false;
        QTest::newRow("quit") << true;
    }
    void endedDuringRun()
    {
        QFETCH(bool, quit);
        const QString big = longFile();
        const QByteArray before = readFile(big);
        tick("savewhendone", true);
        tick("savebackup", true);
        // The window is closed or the application is quit as soon as a run is under way, with both
        // saving boxes ticked.
        EndMidway end(window(), [] { return window().processing(); }, quit);
        {
            FileChoiceAnswer pick(big);
            button("Command1_0")->click();
        }
        QVERIFY(end.ended());
        QVERIFY(!window().processing());
        // Queued deletions are delivered so the unload can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window().isLoaded());
        // The interrupted run writes neither the file nor a backup, yet the settings still record
        // the chosen file as the last one.
        QCOMPARE(readFile(big), before);
        QVERIFY(!QFile::exists(big + "bak"));
        QStringList lines;
        filelines("load", Util_tabstripper::settingsPath(), lines);
        QCOMPARE(lines[1], QDir::toNativeSeparators(big));
        popup("Util_tabstripper");
        QCOMPARE(buttons(), QString("100"));
    }
};

VOLTARIS_TEST(TestTabStripper);
#include "test_tabstripper.moc"
