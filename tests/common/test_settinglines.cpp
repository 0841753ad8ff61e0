// Settings files of several lines kept when they cannot be read: told once
// at load, left as they are at close unless the user changed a value.

#include "support/alertsink.h"
#include "support/fileoverride.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "support/unreadablesetting.h"

#include "common/settinglines.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {
// A window's two ways of holding its file: numbered lines of text, or one
// number per line.
struct Route {
    bool values;
    // Loads through the keeper; the first line's text, "" when none.
    QString load(SettingLinesKeeper& keep, const QString& path, TextLines::Status& status) const
    {
        if (values) {
            const ValueLines got = keep.loadValues(path, 3);
            status = got.status;
            return got.values.empty() || !got.values[0] ? QString() : QString::number(*got.values[0]);
        }
        QStringList lines;
        status = keep.load(path, lines);
        return lines.value(1);
    }
    void save(SettingLinesKeeper& keep, const QString& path, const QString& first) const
    {
        if (values) {
            keep.saveValues(path, {first, QStringLiteral("2")});
            return;
        }
        QStringList lines(101);
        lines[1] = first;
        keep.save(path, lines);
    }
};

const QByteArray userFile("5\r\n-2.5\r\n12\r\n");
} // namespace

class TestSettingLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Missing, empty, read, or past the reader's cap: read as before, no
    // alert, and the close writes the file without any change.
    void readableFilesWritten_data()
    {
        QTest::addColumn<bool>("values");
        QTest::addColumn<QByteArray>("bytes"); // "-" none
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("first");
        for (const bool values : {false, true}) {
            const char* route = values ? "values" : "lines";
            QTest::addRow("%s, missing", route) << values << QByteArray("-") << int(TextLines::Missing) << "";
            QTest::addRow("%s, empty", route) << values << QByteArray() << int(TextLines::Ok) << "";
            QTest::addRow("%s, read", route) << values << userFile << int(TextLines::Ok) << "5";
        }
        // Past each reader's cap: the lines of its first part.
        QTest::addRow("lines, past 16 MiB") << false << userFile + QByteArray(17 << 20, 'x') << int(TextLines::TooLarge) << "5";
        QTest::addRow("values, past 64 KiB") << true << userFile + QByteArray(70 << 10, 'x') << int(TextLines::TooLarge) << "5";
    }
    void readableFilesWritten()
    {
        QFETCH(bool, values);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, first);
        TempFolders tf(false);
        const QString path = tf.appFile("several.ini");
        if (bytes != "-")
            writeFile(path, bytes);
        const Route route{values};
        SettingLinesKeeper keep;
        AlertSink alerts;
        TextLines::Status got = TextLines::Ok;
        QCOMPARE(route.load(keep, path, got), first);
        QCOMPARE(int(got), status);
        route.save(keep, path, QStringLiteral("7"));
        QCOMPARE(alerts.titles, QStringList());
        QVERIFY(readFile(path).startsWith("7\r\n"));
    }

    // A file this user may not read: one alert naming it and why, nothing
    // read, and the close leaves it as it is (its mode too) unless the user
    // changed a value since the load.
    void unreadableFileKept_data()
    {
        QTest::addColumn<bool>("values");
        QTest::addColumn<bool>("changed");
        for (const bool values : {false, true})
            for (const bool changed : {false, true})
                QTest::addRow("%s, %s", values ? "values" : "lines", changed ? "changed" : "not changed")
                    << values << changed;
    }
    void unreadableFileKept()
    {
        QFETCH(bool, values);
        QFETCH(bool, changed);
        TempFolders tf(false);
        const QString path = writeFile(tf.appFile("several.ini"), userFile);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        const Route route{values};
        SettingLinesKeeper keep;
        {
            AlertSink alerts;
            const WithoutFileOverride asAUser;
            TextLines::Status got = TextLines::Ok;
            QCOMPARE(route.load(keep, path, got), QString());
            QCOMPARE(got, TextLines::Unreadable);
            QCOMPARE(alerts.titles, QStringList{"Settings file error"});
            QVERIFY2(alerts.texts[0].contains(path) && alerts.texts[0].contains("may not read"), qPrintable(alerts.texts[0]));
        }
        if (changed)
            keep.chosen();
        {
            AlertSink alerts;
            route.save(keep, path, QStringLiteral("7"));
            QCOMPARE(alerts.titles, QStringList());
        }
        if (!changed)
            QCOMPARE(fileMode(path), 0);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (changed)
            QVERIFY(readFile(path).startsWith("7\r\n"));
        else
            QCOMPARE(readFile(path), userFile);

        // The next load that reads the file lets the close write again.
        QStringList again;
        keep.load(path, again);
        route.save(keep, path, QStringLiteral("8"));
        QVERIFY(readFile(path).startsWith("8\r\n"));
    }

    // A watched box: what the user does to its text counts as a change, on
    // every way it reaches the box; what the program writes does not.
    void onlyTheUsersEditsCount_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("counts");
        QTest::newRow("the program's setText") << "setText" << false;
        QTest::newRow("the program's clear") << "clear" << false;
        QTest::newRow("typed") << "typed" << true;
        QTest::newRow("pasted") << "pasted" << true;
        QTest::newRow("an input method's text") << "input method" << true;
        QTest::newRow("a key deleting") << "backspace" << true;
    }
    void onlyTheUsersEditsCount()
    {
        QFETCH(QString, how);
        QFETCH(bool, counts);
        TempFolders tf(false);
        const QString path = writeFile(tf.appFile("several.ini"), userFile);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QWidget form;
        auto* box = new QLineEdit(QStringLiteral("3.000"), &form);
        SettingLinesKeeper keep;
        keep.watch(box);
        {
            AlertSink alerts;
            const WithoutFileOverride asAUser;
            QStringList lines;
            QCOMPARE(keep.load(path, lines), TextLines::Unreadable);
            QCOMPARE(alerts.titles.size(), 1);
        }
        if (how == "setText")
            box->setText(QStringLiteral("4.000"));
        else if (how == "clear")
            box->clear();
        else if (how == "typed")
            typeInto(box, QStringLiteral("7"));
        else if (how == "pasted")
            paste(box, QStringLiteral("7.5"));
        else if (how == "input method")
            commitInputText(box, QStringLiteral("7"), QStringLiteral("7"));
        else {
            giveFocus(box);
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QStringList lines(101);
        lines[1] = box->text();
        keep.save(path, lines);
        QCOMPARE(fileMode(path) == 0, !counts);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readFile(path) == userFile, !counts);
    }
};

VOLTARIS_TEST(TestSettingLines);
#include "test_settinglines.moc"
