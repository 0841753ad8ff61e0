/*
 * Drives the quick efficiency window through its form. init gives each test a fresh temporary
 * program folder and opens the window from the menu, and cleanup unloads it, so every test starts
 * from defaults. runScript feeds step scripts to the "spec" boxes, and boxMismatch checks box
 * texts; an empty string from either means every step ran and every listed box matched. The
 * formula helpers are tested directly. The other tests follow the settings file through unload and
 * reopen, including damaged, unreadable and non-file paths.
 */
#include "support/alertsink.h"
#include "support/boxscript.h"
#include "support/fiforeaders.h"
#include "support/oddfiles.h"
#include "support/openfrommenu.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/unreadablesetting.h"

#include "psu/psutil_quickeff.h"
#include "psu/quickeffcalc.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

class TestQuickEff : public QObject {
    Q_OBJECT
    PSUtil_quickeff& w() { return FormSlots::get<PSUtil_quickeff>(); }
    // Clicks radio button Option1_n, which sets how many decimals every box shows; opening selects
    // Option1_3, matching the three decimals of the default texts.
    void option(int n) { w().form()->findChild<QRadioButton*>(QString("Option1_%1").arg(n))->click(); }
    // Owns the temporary program folder; unloading writes the settings file into it, so cleanup
    // unloads before the reset.
    std::unique_ptr<TempFolders> m_folders;

private Q_SLOTS:
    // Each test: a fresh program folder without a settings file.
    void init()
    {
        m_folders = std::make_unique<TempFolders>(false);
        QVERIFY(openFromMenu<PSUtil_quickeff>("zquickeff").visible());
    }
    void cleanup()
    {
        // Unload first so the settings write lands in the folder before the folder is removed.
        w().unload();
        m_folders.reset();
    }

    void formulas()
    {
        // Vout 5 x Iout 2 = 10 W out, Vin 12 x Iin 1 = 12 W in; 10 / 12 gives the 83.333 % seen in
        // the examples below.
        const EfficiencyPoint p = efficiency(5, 2, 12, 1);
        QCOMPARE(p.pout, 10.0);
        QCOMPARE(p.pin, 12.0);
        QVERIFY(p.effValid);
        // A zero or negative input power leaves the efficiency invalid, which the boxes show as
        // dashes.
        QVERIFY(!efficiency(5, 2, 12, 0).effValid);
        QVERIFY(!efficiency(5, 2, -12, 1).effValid);
        // Zero decimals keeps the point ("0."), while a negative count drops it ("0").
        QCOMPARE(decimalsPattern(0), QString("0."));
        QCOMPARE(decimalsPattern(6), QString("0.000000"));
        QCOMPARE(decimalsPattern(-1), QString("0"));
    }

    void opening()
    {
        QCOMPARE(w().caption(), QString("Quick Effiiciency Calculator"));
        // Boxes come in columns of seven: four inputs, then Pout, Pin and efficiency, so 6, 13 and
        // 20 are the three efficiencies, dashed while every input is zero.
        QCOMPARE(boxMismatch(w(), "spec", "0=0.000;4=0.000;6=--------;13=--------;20=--------"), QString());
        QVERIFY(w().form()->findChild<QRadioButton*>("Option1_3")->isChecked());
    }

    void examples_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expect");
        // Each step is a letter and box number, as the row names use them: t types, p pastes, e
        // presses Enter, l leaves the box.
        QTest::newRow("5/2/12/1") << "t0:5;t1:2;t2:12;t3:1;e3" << "4=10.000;5=12.000;6=83.333";
        // The second column starts at box 7 and computes on its own; column one's efficiency stays
        // dashed.
        QTest::newRow("second column") << "t7:5;t8:2;t9:12;t10:1;e10" << "11=10.000;12=12.000;13=83.333;6=--------";
        QTest::newRow("Enter discarded, re-formats") << "t1:2.5;e1" << "1=2.500";
        QTest::newRow("leaving re-formats") << "t2:7;l2" << "2=7.000";
        // Typed keys pass the filter only as digits, so "-5v" leaves "5".
        QTest::newRow("filter refuses sign and letters") << "t0:-5v" << "0=5";
        // Pasting skips the key filter: 5 x 2 = 10 out, -12 x 1 = -12 in, and the negative input
        // power dashes the efficiency.
        QTest::newRow("pasted negative Vin, then a key") << "t0:5;t1:2;p2:-12;t3:1" << "4=10.000;5=-12.000;6=--------";
        // Text that does not parse counts as zero, so Pout is 0 x 2.
        QTest::newRow("pasted garbage, then a key") << "p0:volts;t1:2" << "4=0.000";
        // 1e300 x 1e300 overflows to infinity, shown as three dashes instead of a number.
        QTest::newRow("overflow") << "p0:1e300;p1:1e300;t2:1;t3:1" << "4=---;6=---";
    }
    void examples()
    {
        QFETCH(QString, script);
        QFETCH(QString, expect);
        QCOMPARE(runScript(w(), "spec", script), QString());
        QCOMPARE(boxMismatch(w(), "spec", expect), QString());
    }

    // Each typed key first recomputes on the text before it.
    void keyRecomputesOnOldText()
    {
        // 10 W out over 1 x 1 = 1 W in gives 1000 %.
        QCOMPARE(runScript(w(), "spec", "t0:5;t1:2;t2:1;t3:1;e3"), QString());
        QCOMPARE(boxMismatch(w(), "spec", "6=1000.000"), QString());
        auto* iin = w().form()->findChild<QLineEdit*>("spec_3");
        iin->home(false);
        QTest::keyPress(iin, Qt::Key_2); // press alone: no key release yet
        // Pressing "2" at the start already turned "1.000" into "21.000", yet the efficiency still
        // reflects Iin 1.
        QCOMPARE(iin->text(), QString("21.000"));
        QCOMPARE(boxMismatch(w(), "spec", "6=1000.000"), QString());
        // The release recomputes on the new text: 10 / (12 x 0... no, 1 x 21) = 47.619 %.
        QTest::keyRelease(iin, Qt::Key_2);
        QCOMPARE(boxMismatch(w(), "spec", "6=47.619"), QString());
    }

    void zeroIinLeavesOtherColumns()
    {
        QCOMPARE(runScript(w(), "spec", "t0:5;t1:2;t2:12;t3:1;t7:5;t8:2;t9:12;t10:1;e10"), QString());
        // Setting column one's Iin to 0 zeroes its Pin and dashes its efficiency; column two keeps
        // 83.333 %.
        QCOMPARE(runScript(w(), "spec", "t3:0;e3"), QString());
        QCOMPARE(boxMismatch(w(), "spec", "6=--------;4=10.000;5=0.000;13=83.333"), QString());
    }

    void decimalsOption()
    {
        QCOMPARE(runScript(w(), "spec", "t1:2.5;e1"), QString());
        option(0);
        // At zero decimals 2.5 shows as "3.", and the zero boxes as "0.".
        QCOMPARE(boxMismatch(w(), "spec", "1=3.;0=0.;6=0."), QString());
        option(6);
        // Six decimals afterwards gives 3.000000 rather than 2.500000: the box re-formats from its
        // current text.
        QCOMPARE(boxMismatch(w(), "spec", "1=3.000000"), QString());
    }

    void settingsRoundTrip()
    {
        // 2.34567 is kept as the shown 2.346, so Pout = 5 x 2.346 = 11.73 and the efficiency is
        // 11.73 / 12 = 97.750 %.
        QCOMPARE(runScript(w(), "spec", "t0:5;t1:2.34567;t2:12;t3:1;e3;t14:9.5;e14"), QString());
        w().unload();
        const QByteArray saved = readFile(PSUtil_quickeff::settingsPath());
        // One CRLF-ended line per box, 0 to 20, each written with six decimals.
        QCOMPARE(saved.count("\r\n"), 21);
        // The fifth line is Pout (box 4), so computed boxes are saved as well as typed ones.
        QVERIFY(saved.startsWith("5.000000\r\n2.346000\r\n12.000000\r\n1.000000\r\n11.730000\r\n"));
        QVERIFY(openFromMenu<PSUtil_quickeff>("zquickeff").visible());
        QCOMPARE(boxMismatch(w(), "spec", "0=5.000;1=2.346;2=12.000;14=9.500;4=11.730;6=97.750"), QString());
        QVERIFY(w().form()->findChild<QRadioButton*>("Option1_3")->isChecked());
    }

    // Every value the file is written with reads back: a pasted negative
    // and a whole number past fifteen digits.
    void settingsKeepAnyFiniteValue_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown");
        // A pasted negative is kept when leaving the box, and Pout = -5 x 2 = -10.
        QTest::newRow("pasted -5") << "p0:-5;l0" << QByteArray("-5.000000") << "0=-5.000;4=-10.000";
        // Sixteen-digit whole numbers are written in full with six decimals, not in exponent form.
        QTest::newRow("typed 10^15") << "t0:1000000000000000;e0" << QByteArray("1000000000000000.000000")
                                     << "0=1000000000000000.000";
        QTest::newRow("typed 15 nines") << "t0:999999999999999;e0" << QByteArray("999999999999999.000000")
                                        << "0=999999999999999.000";
    }
    void settingsKeepAnyFiniteValue()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        // The shared tail fills Iout, Vin and Iin, so every row's file has known lines after the
        // first.
        QCOMPARE(runScript(w(), "spec", script + ";t1:2;t2:10;t3:1;e3"), QString());
        w().unload();
        QVERIFY(readFile(PSUtil_quickeff::settingsPath()).startsWith(line + "\r\n2.000000\r\n"));
        QVERIFY(openFromMenu<PSUtil_quickeff>("zquickeff").visible());
        QCOMPARE(boxMismatch(w(), "spec", shown + ";1=2.000;2=10.000;3=1.000"), QString());
    }

    void damagedSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expect");
        // An empty file leaves every box at zero and the third efficiency dashed.
        QTest::newRow("empty") << QByteArray() << "0=0.000;20=--------";
        // Missing lines read as zero, so Iin is 0 and the efficiency dashed.
        QTest::newRow("short") << QByteArray("5\r\n2\r\n12\r\n") << "0=5.000;1=2.000;2=12.000;3=0.000;6=--------";
        // A lone LF and a lone CR each end a line; 5 x 2 over 12 x 1 = 83.333 %.
        QTest::newRow("LF and CR ends") << QByteArray("5\n2\r12\n1") << "3=1.000;6=83.333";
        // A line that does not start with a number reads as zero, while "-3x" keeps its leading
        // -3.
        QTest::newRow("not numbers") << QByteArray("abc\r\n\xff\xfe\r\n-3x\r\n4\r\n") << "0=0.000;1=0.000;2=-3.000;3=4.000";
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\x7f\x80\xff", 6) << "0=0.000;20=--------";
        // A single 200000-character line is rejected whole, leaving the boxes at zero.
        QTest::newRow("one huge line") << QByteArray(200000, '7') << "0=0.000;1=0.000";
        // 1e308 is finite and shows all 309 digits; 1e99999 reads as zero; in-range values keep
        // their sign.
        QTest::newRow("infinite, huge, negative")
            << QByteArray("1e308\r\n1e99999\r\n1e15\r\n-999999999999999\r\n")
            << "0=1" + QString(308, u'0') + ".000;1=0.000;2=1000000000000000.000;3=-999999999999999.000";
        // Lines past the twenty-first are ignored; with every box at 1 the efficiency is 1 / 1 =
        // 100 %.
        QTest::newRow("extra lines") << QByteArray("1\n").repeated(40) << "14=1.000;20=100.000";
    }
    void damagedSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expect);
        // Unload before writing, so the close writes first and the row's file is what the next
        // open reads.
        w().unload();
        writeFile(PSUtil_quickeff::settingsPath(), file);
        QVERIFY(openFromMenu<PSUtil_quickeff>("zquickeff").visible());
        QCOMPARE(boxMismatch(w(), "spec", expect), QString());
    }

    // A settings file this user may not read: one alert naming it, 0 in
    // every box, and the file left as it is at close unless the user typed
    // a value meanwhile. Choosing how many decimals show changes no value.
    void unreadableSettingsFileKept_data()
    {
        QTest::addColumn<QString>("script"); // "": decimals chosen only
        QTest::newRow("decimals chosen") << "";
        QTest::newRow("Vout typed") << "t0:5;e0";
    }
    void unreadableSettingsFileKept()
    {
        QFETCH(QString, script);
        w().unload();
        // Makes a settings file with known contents that this user may not open; ini checks the
        // file across the window's opening and closing.
        const UnreadableSetting ini(PSUtil_quickeff::settingsPath(), "5.000000\r\n2.000000\r\n12.000000\r\n1.000000\r\n",
                                    UnreadableSetting::NoPermission);
        ini.opens([] { openFromMenu<PSUtil_quickeff>("zquickeff"); });
        QCOMPARE(boxMismatch(w(), "spec", "0=0.000;1=0.000;4=0.000;6=--------"), QString());
        if (script.isEmpty()) {
            option(1);
            // closes expects the unload to leave the file's contents as they were.
            ini.closes([this] { w().unload(); });
        } else {
            QCOMPARE(runScript(w(), "spec", script), QString());
            // After Vout is typed, closing must write the file with the typed 5.000000.
            ini.closesWriting([this] { w().unload(); }, 1, "5.000000");
        }
    }

    // Something else where the settings file belongs: the window opens at
    // once with its defaults, and closing it says once which file could not
    // be saved and why.
    void settingsPathNotAFile_data() { addOddFileRows(); }
    void settingsPathNotAFile()
    {
        QFETCH(OddFile, odd);
        w().unload();
        const QString path = PSUtil_quickeff::settingsPath();
        // Puts the row's odd kind of entry at the settings path.
        makeOddFile(path, odd);
        {
            // readers.seen() staying false means nothing opened the path for reading while the
            // window opened.
            FifoReaders readers(path);
            QVERIFY(openFromMenu<PSUtil_quickeff>("zquickeff").visible());
            QVERIFY(!readers.seen());
        }
        QCOMPARE(boxMismatch(w(), "spec", "0=0.000;3=0.000;20=--------"), QString());
        AlertSink alerts;
        w().unload();
        // Wait so that an alert posted after unload is still counted.
        QTest::qWait(100);
        QCOMPARE(alerts.texts.size(), 1);
        QVERIFY2(alerts.texts[0].contains(path) && alerts.texts[0].contains(oddFileWord(odd)), qPrintable(alerts.texts[0]));
        // The odd entry is left in place, not replaced by a settings file.
        QVERIFY(isOddFile(path, odd));
    }
};

VOLTARIS_TEST(TestQuickEff);
#include "test_quickeff.moc"
