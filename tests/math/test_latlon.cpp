/*
 * Checks the pointing-angle window: typing or loading two locations, each a latitude with N/S and
 * a longitude with E/W, and reading back the distance in km, miles and feet and the pointing
 * angle. Side 0 is the start and side 1 the destination. Their controls carry a _0 or _1 suffix,
 * and double-clicking a side's frame opens a chooser for a location text file. init deletes the
 * settings file so each test starts with the work folder; later tests cover how that file keeps
 * the last location folder when it is unreadable, not a file, or absent. The free functions
 * parselocation and distancetexts are checked directly as well.
 */
#include "support/widetext.h"
#include "support/alertsink.h"
#include "support/fiforeaders.h"
#include "support/filechoice.h"
#include "support/oddfiles.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "support/unreadablesetting.h"

#include "common/owntext.h"
#include "common/files.h"
#include "common/paths.h"
#include "math/math_latlon.h"
#include "math/pointing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The path lies inside the temporary folder, which is deleted with everything in it when dir goes
// out of scope.
QString workFile(const QTemporaryDir& dir, const QString& name)
{
    return dir.filePath(name);
}
} // namespace

class TestLatLon : public QObject {
    Q_OBJECT
    Math_latlon& w() { return FormSlots::get<Math_latlon>(); }
    // boxNamed looks up a line edit by its full object name, such as lt_1 for the destination
    // latitude.
    QLineEdit* box(const char* name, int i) { return boxNamed(w(), QStringLiteral("%1_%2").arg(name).arg(i)); }
    QComboBox* list(const char* name, int i)
    {
        return w().form()->findChild<QComboBox*>(QStringLiteral("%1_%2").arg(name).arg(i));
    }
    QString t(const char* name, int i) { return box(name, i)->text(); }
    // The order is km, miles, feet, angle, which the expected lists in the data rows follow.
    QStringList outputs() { return {t("dist", 0), t("dist", 1), t("dist", 2), t("pa", 3)}; }
    // Sets one side as typed: latitude, N/S, longitude, E/W.
    void setSide(int i, const QString& lat, const QString& ns, const QString& lon, const QString& ew)
    {
        // Latitude and longitude are retyped as a user would, while the direction lists are set
        // directly.
        retype(box("lt", i), lat);
        list("ltd", i)->setCurrentText(ns);
        retype(box("ln", i), lon);
        list("lnd", i)->setCurrentText(ew);
    }
    void doubleClickFrame(int i)
    {
        auto* frame = w().form()->findChild<QGroupBox*>(i == 0 ? "Fromloc" : "Frame1");
        // The double-click lands 4 pixels inside the frame's bottom-right corner; Fromloc is side
        // 0's frame and Frame1 side 1's.
        QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 4, frame->height() - 4));
    }

private Q_SLOTS:
    void init()
    {
        // Removing the settings file makes each test start with the work folder as the location
        // folder.
        QFile::remove(Math_latlon::settingsPath());
        popup("Math_latlon");
        QVERIFY(w().visible());
    }
    void cleanup() { w().unload(); }

    void startUp()
    {
        QCOMPARE(w().caption(), QString("Pointing Angle Calculator"));
        QCOMPARE(QStringList({list("ltd", 0)->currentText(), list("lnd", 0)->currentText(),
                              list("ltd", 1)->currentText(), list("lnd", 1)->currentText()}),
                 QStringList({"N", "E", "S", "W"}));
        // Coordinates show eight decimals, distances four and the angle eight.
        QCOMPARE(t("lt", 0), QString("0.00000000"));
        QCOMPARE(outputs(), QStringList({"0.0000", "0.0000", "0.0000", "0.00000000"}));
        QCOMPARE(w().locationfolder(), worktemp());
    }

    void workedExamples_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("expected"); // km, miles, feet, angle; "" not checked
        // The figures fit a sphere of radius 6371 km: a quarter turn along the equator is 6371 × π
        // / 2 = 10007.5434 km, or 6218.3993 miles at 1.609344 km each, and the antipodes row is
        // 6371 × π = 20015.0868 km.
        QTest::newRow("along the equator")
            << QStringList{"0", "N", "0", "E"} << QStringList{"0", "N", "90", "E"}
            << QStringList{"10007.5434", "6218.3993", "32833147.6377", "90.00000000"};
        // Due north, south and west give 0, 180 and 270, so the angle runs clockwise from north.
        QTest::newRow("north") << QStringList{"0", "N", "0", "E"} << QStringList{"10", "N", "0", "E"}
                               << QStringList{"", "", "", "0.00000000"};
        QTest::newRow("south") << QStringList{"0", "N", "0", "E"} << QStringList{"10", "S", "0", "E"}
                               << QStringList{"", "", "", "180.00000000"};
        QTest::newRow("west") << QStringList{"0", "N", "0", "E"} << QStringList{"0", "N", "10", "W"}
                              << QStringList{"", "", "", "270.00000000"};
        // Due north a hair to the west: the angle wraps to 0, not 360.
        QTest::newRow("the pole, west of the start") << QStringList{"10", "N", "5", "E"} << QStringList{"90", "N", "6", "W"}
                                                     << QStringList{"", "", "", "0.00000000"};
        QTest::newRow("the pole, a hair west") << QStringList{"10", "N", "0", "E"}
                                               << QStringList{"90", "N", "0.00000001", "W"}
                                               << QStringList{"", "", "", "0.00000000"};
        // 359.999999995 less a hair: eight decimals would read 360.
        QTest::newRow("a hair short of a whole turn") << QStringList{"0", "N", "0", "E"}
                                                      << QStringList{"63.4349", "N", "0.00000001", "W"}
                                                      << QStringList{"", "", "", "0.00000000"};
        QTest::newRow("antipodes") << QStringList{"0", "N", "0", "E"} << QStringList{"0", "N", "180", "E"}
                                   << QStringList{"20015.0868", "", "", "0.00000000"};
        QTest::newRow("London to New York")
            << QStringList{"51.5", "N", "0.12", "W"} << QStringList{"40.7", "N", "74.0", "W"}
            << QStringList{"5571.4908", "3461.9639", "18279169.2913", "288.32368389"};
        QTest::newRow("the same point") << QStringList{"33.3", "S", "151.2", "E"} << QStringList{"33.3", "S", "151.2", "E"}
                                        << QStringList{"0.0000", "0.0000", "0.0000", "0.00000000"};
    }
    void workedExamples()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QStringList, expected);
        setSide(0, from[0], from[1], from[2], from[3]);
        setSide(1, to[0], to[1], to[2], to[3]);
        const QStringList shown = outputs();
        // Empty expected entries skip that output, so a row can pin only the angle.
        for (int k = 0; k < 4; ++k)
            if (!expected[k].isEmpty())
                QCOMPARE(shown[k], expected[k]);
    }

    // Miles and feet come from the km figure as shown.
    void distancesFromShownKm()
    {
        // 0.00004 km shows as 0.0000, so miles show 0.0000 too; 0.00005 km shows as 0.0001, and
        // the feet follow that shown figure, 0.0001 × 3280.84 = 0.3281, where the unrounded value
        // would give 0.1640.
        const DistanceTexts d = distancetexts(0.00004);
        QCOMPARE(d.km, QString("0.0000"));
        QCOMPARE(d.miles, QString("0.0000"));
        QCOMPARE(distancetexts(0.00005).feet, QString("0.3281"));
        // An infinite distance shows as --- rather than a number.
        QCOMPARE(distancetexts(qInf()).miles, QString("---"));
    }

    void enterAndLeavingReformat()
    {
        retype(box("lt", 0), "12.5");
        QCOMPARE(t("lt", 0), QString("12.5"));
        // Typing alone leaves the text as typed; Enter reformats it to eight decimals.
        pressEnter(box("lt", 0));
        QCOMPARE(t("lt", 0), QString("12.50000000"));
        retype(box("ln", 1), "3");
        // With 3 already in the box, the keys -, x and comma are refused.
        QTest::keyClicks(box("ln", 1), "-x,");
        QCOMPARE(t("ln", 1), QString("3"));
        // Leaving the box reformats it just as Enter does.
        leaveBox(box("ln", 1));
        QCOMPARE(t("ln", 1), QString("3.00000000"));
    }

    void pastedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reformatted");
        QTest::newRow("negative") << "-10" << "-10.00000000";
        QTest::newRow("letters") << "north" << "0.00000000";
        QTest::newRow("huge") << "1e300" << "";
        QTest::newRow("infinite") << "9e9999999" << "---";
        QTest::newRow("empty") << "" << "0.00000000";
    }
    void pastedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, reformatted);
        paste(box("lt", 1), text);
        // Whatever was pasted, no output may show nan or inf, even before the box is left.
        for (const QString& s : outputs())
            QVERIFY2(!s.contains("nan") && !s.contains("inf"), qPrintable(s));
        giveFocus(box("lt", 1));
        leaveBox(box("lt", 1));
        // An empty expected text skips the check, as for 1e300, whose reformatted form is not
        // pinned.
        if (!reformatted.isEmpty())
            QCOMPARE(t("lt", 1), reformatted);
    }

    void locationFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("loaded"); // lt, ltd, ln, lnd
        // Each line holds a number and then an optional direction letter in either case; words
        // after it and lines after the second are ignored.
        QTest::newRow("directions") << QByteArray("51.5 N\r\n0.12 w\r\n")
                                    << QStringList{"51.50000000", "N", "0.12000000", "W"};
        // A missing direction reads as S or W, matching parselocation's false north and east.
        QTest::newRow("numbers only") << QByteArray("12\n34\n") << QStringList{"12.00000000", "S", "34.00000000", "W"};
        QTest::newRow("lower case, extra blanks") << QByteArray("  7.25   n  x\n  8    E\nmore\n")
                                                  << QStringList{"7.25000000", "N", "8.00000000", "E"};
        QTest::newRow("negative") << QByteArray("-5 n\n-6 e") << QStringList{"-5.00000000", "N", "-6.00000000", "E"};
        // A missing longitude line reads as 0 W; an empty or binary file reads as 0 S and 0 W.
        QTest::newRow("one line") << QByteArray("45 n") << QStringList{"45.00000000", "N", "0.00000000", "W"};
        QTest::newRow("empty") << QByteArray() << QStringList{"0.00000000", "S", "0.00000000", "W"};
        QTest::newRow("binary") << QByteArray("\x00\xff\x80\x01\n\x02", 6)
                                << QStringList{"0.00000000", "S", "0.00000000", "W"};
        // A 300000-digit latitude overflows to infinity and shows as ---, while the next line
        // still loads.
        QTest::newRow("long lines") << QByteArray(300000, '9') + "\n2 e"
                                    << QStringList{"---", "S", "2.00000000", "E"};
    }
    void locationFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, loaded);
        QTemporaryDir folders;
        // The file sits in a subfolder, so the check below shows the location folder becomes the
        // file's own folder and not the temporary root.
        const QString path = writeFile(workFile(folders, "sub/place.txt"), bytes);
        FileChoiceAnswer answer(path);
        doubleClickFrame(1);
        QCOMPARE(answer.asked(), 1);
        QCOMPARE(QStringList({t("lt", 1), list("ltd", 1)->currentText(), t("ln", 1), list("lnd", 1)->currentText()}),
                 loaded);
        // The side's addbox shows the path of the loaded file.
        QCOMPARE(t("addbox", 1), path);
        QCOMPARE(QDir(w().locationfolder()), QDir(workFile(folders, "sub")));
        for (const QString& s : outputs())
            QVERIFY2(!s.contains("nan") && !s.contains("inf"), qPrintable(s));
    }

    // The outputs follow a loaded location; cancelling changes nothing.
    void loadAndCancel()
    {
        QTemporaryDir folders;
        const QString path = writeFile(workFile(folders, "london.txt"), "51.5 N\n0.12 W\n");
        {
            FileChoiceAnswer answer(path);
            // Loading London into side 0 and New York into side 1 must give the same outputs as
            // typing them in workedExamples.
            doubleClickFrame(0);
        }
        writeFile(workFile(folders, "newyork.txt"), "40.7 n\n74.0 w\n");
        {
            FileChoiceAnswer answer(workFile(folders, "newyork.txt"));
            doubleClickFrame(1);
            // The second chooser opens in the folder of the first loaded file, with a *.txt mask.
            QCOMPARE(answer.choosers.at(0).folder, folders.path());
            QCOMPARE(answer.choosers.at(0).mask, QString("*.txt"));
            QCOMPARE(answer.choosers.at(0).title, QString("Select location file"));
        }
        QCOMPARE(outputs(), QStringList({"5571.4908", "3461.9639", "18279169.2913", "288.32368389"}));
        FileChoiceAnswer cancel = FileChoiceAnswer::cancel();
        // After cancelling, side 0 keeps its loaded latitude and path, and the location folder is
        // unchanged.
        doubleClickFrame(0);
        QCOMPARE(cancel.asked(), 1);
        QCOMPARE(t("lt", 0), QString("51.50000000"));
        QCOMPARE(t("addbox", 0), path);
        QCOMPARE(QDir(w().locationfolder()), QDir(folders.path()));
    }

    // The folder of the last location file survives a close in latlon.ini.
    void folderSurvives_data()
    {
        // Rows with wide characters in the folder name are joined by one plain row.
        addWideTextRows(QStringLiteral("Pomiary-"), QString(), false);
        QTest::newRow("plain") << QStringLiteral("places");
    }
    void folderSurvives()
    {
        QFETCH(QString, wide);
        QTemporaryDir folders;
        const QString path = writeFile(workFile(folders, wide + "/home.txt"), "1 n\n2 e\n");
        {
            FileChoiceAnswer answer(path);
            doubleClickFrame(0);
        }
        w().unload();
        // The settings file holds this folder followed by CRLF, decoded by decodeOwnText, and
        // reopening reads it back as the location folder.
        QCOMPARE(decodeOwnText(readFile(Math_latlon::settingsPath())), pathpart(path, 3) + "\r\n");
        popup("Math_latlon");
        QCOMPARE(w().locationfolder(), pathpart(path, 3));
        FileChoiceAnswer answer = FileChoiceAnswer::cancel();
        doubleClickFrame(1);
        // The next chooser opens in the remembered folder.
        QCOMPARE(QDir(answer.choosers.at(0).folder), QDir(workFile(folders, wide)));
    }

    // A location file past the cap is refused whole, with the cap named.
    void oversizedLocationFile()
    {
        QTemporaryDir folders;
        // A megabyte of blanks after two valid lines puts the file past the 1 MiB cap, so its size
        // alone gets it refused.
        const QString path = writeFile(workFile(folders, "big.txt"), "1 n\n2 e\n" + QByteArray(1 << 20, ' '));
        FileChoiceAnswer answer(path);
        AlertSink alerts;
        const QString before = t("lt", 0);
        doubleClickFrame(0);
        // The alert may arrive after the double-click returns, so the count is retried until it
        // reaches one.
        QTRY_COMPARE(alerts.texts.size(), 1);
        QVERIFY(alerts.texts[0].contains(path));
        QVERIFY(alerts.texts[0].contains("1 MiB"));
        // The file is refused whole, so neither the latitude nor the side's path changes.
        QCOMPARE(t("lt", 0), before);
        QVERIFY(t("addbox", 0) != path);
    }

    // Something other than a file in place of latlon.ini: the window opens
    // at once with the work folder, and closing it says once which file
    // could not be saved and why, leaving the odd thing as it was.
    void settingsPathNotAFile_data() { addOddFileRows(); }
    void settingsPathNotAFile()
    {
        QFETCH(OddFile, odd);
        w().unload();
        makeOddFile(Math_latlon::settingsPath(), odd);
        {
            // The window must not open the path for reading, since reading a named pipe with no
            // writer would block.
            FifoReaders readers(Math_latlon::settingsPath());
            popup("Math_latlon");
            QVERIFY(!readers.seen());
        }
        QCOMPARE(w().locationfolder(), worktemp());
        AlertSink alerts;
        w().unload();
        // The wait gives an alert raised after unload time to arrive, so a second alert would also
        // be counted.
        QTest::qWait(100);
        QCOMPARE(alerts.texts.size(), 1);
        QVERIFY2(alerts.texts[0].contains(Math_latlon::settingsPath()) && alerts.texts[0].contains(oddFileWord(odd)),
                 qPrintable(alerts.texts[0]));
        // The odd item is left as it was, then removed both as a file and as a folder, since its
        // kind varies by row.
        QVERIFY(isOddFile(Math_latlon::settingsPath(), odd));
        QFile::remove(Math_latlon::settingsPath());
        QDir(Math_latlon::settingsPath()).removeRecursively();
    }

    // A latlon.ini the window cannot read (a NUL in its line) is named once
    // and kept at close, unless a location file was chosen meanwhile.
    void unreadableSettingsFileKept_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chooser cancelled") << false;
        QTest::newRow("location chosen") << true;
    }
    void unreadableSettingsFileKept()
    {
        QFETCH(bool, chosen);
        QTemporaryDir folders;
        const QString place = writeFile(workFile(folders, "places/home.txt"), "1 n\n2 e\n");
        w().unload();
        // The settings line holds the folder followed by a NUL byte, so the window cannot use it
        // as a path.
        const UnreadableSetting ini(Math_latlon::settingsPath(), pathpart(place, 3).toLatin1() + '\0' + "\r\n");
        ini.opens([] { popup("Math_latlon"); });
        // The unreadable line falls back to the work folder.
        QCOMPARE(w().locationfolder(), worktemp());
        {
            FileChoiceAnswer answer(place);
            if (!chosen)
                answer.answerCancel();
            doubleClickFrame(0);
            QCOMPARE(answer.asked(), 1);
        }
        // On close the file stays as it was unless a location was chosen, in which case the chosen
        // file's folder is expected to be written.
        ini.closes([this] { w().unload(); }, chosen ? pathpart(place, 3) : QString());
        QFile::remove(ini.path);
    }

    // A chosen location that is no file loads nothing and never blocks.
    void locationNotAFile_data() { addOddFileRows(); }
    void locationNotAFile()
    {
        QFETCH(OddFile, odd);
        QTemporaryDir folders;
        const QString path = workFile(folders, "odd.txt");
        makeOddFile(path, odd);
        retype(box("lt", 0), "5");
        // Committing 5 first lets the check below show that the odd location changed nothing.
        pressEnter(box("lt", 0));
        FileChoiceAnswer answer(path);
        FifoReaders readers(path);
        doubleClickFrame(0);
        QVERIFY(!readers.seen());
        QCOMPARE(t("lt", 0), QString("5.00000000"));
        // addbox stays empty because nothing was loaded.
        QCOMPARE(t("addbox", 0), QString());
    }

    void parsesLocation()
    {
        const Location loc = parselocation({"51.5 N", "0.12 w"});
        QCOMPARE(loc.latitude, 51.5);
        QVERIFY(loc.north);
        QCOMPARE(loc.longitude, 0.12);
        QVERIFY(!loc.east);
        // No lines give latitude 0 with north and east both false, the same S and W seen for an
        // empty file.
        const Location none = parselocation({});
        QCOMPARE(none.latitude, 0.0);
        QVERIFY(!none.north && !none.east);
    }
};

VOLTARIS_TEST(TestLatLon);
#include "test_latlon.moc"
