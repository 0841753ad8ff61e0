/*
 * Puts an unreadable settings file in place and checks how a window meets it. The constructor
 * writes the bytes; with NoPermission it also strips every permission and confirms that even a
 * user cannot open the file. opens() runs the window's opening under an AlertSink, and closes() or
 * closesWriting() runs its closing and then restores owner read/write before reading the file
 * back.
 */
#include "unreadablesetting.h"
#include "alertsink.h"
#include "fileoverride.h"
#include "tempfolders.h"

#include "common/owntext.h"
#include "common/textlines.h"

#include <QFile>
#include <QTest>

#include <optional>

#include <sys/stat.h>

int fileMode(const QString& path)
{
    struct stat st {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits, so a mode-0000 file gives 0 while a failed stat gives -1.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

UnreadableSetting::UnreadableSetting(const QString& path, const QByteArray& bytes, const QString& why)
    : path(path), bytes(bytes), why(why)
{
    writeFile(path, bytes);
}

UnreadableSetting::UnreadableSetting(const QString& path, const QByteArray& bytes, Mode)
    : UnreadableSetting(path, bytes, QStringLiteral("may not read"))
{
    withoutRead = true;
    // An empty permission set leaves mode 0000.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    // The test means something only when the window really cannot read it.
    const WithoutFileOverride asAUser;
    QFile f(path);
    QVERIFY2(!f.open(QIODevice::ReadOnly), "the file without permission can still be read");
}

void UnreadableSetting::opens(const std::function<void()>& open) const
{
    AlertSink alerts;
    {
        // Root's override is given up only for the file without permission; a file unreadable by
        // its content opens with the process's own rights.
        std::optional<WithoutFileOverride> asAUser;
        if (withoutRead)
            asAUser.emplace();
        open();
    }
    // Exactly one alert must come, so texts[0] exists for the next check.
    QCOMPARE(alerts.titles, QStringList{"Settings file error"});
    QVERIFY2(alerts.texts[0].contains(path) && alerts.texts[0].contains(why), qPrintable(alerts.texts[0]));
}

void UnreadableSetting::closes(const std::function<void()>& close, const QString& chosen) const
{
    {
        AlertSink alerts;
        close();
        QCOMPARE(alerts.titles, QStringList());
    }
    // Only an untouched file without permission must still be mode 0000; a chosen value means the
    // window rewrote it.
    if (withoutRead && chosen.isEmpty())
        QCOMPARE(fileMode(path), 0);
    // A file made unreadable by its mode is read back as it was.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readFile(path), chosen.isEmpty() ? bytes : encodeOwnText(chosen + QStringLiteral("\r\n")));
}

void UnreadableSetting::closesWriting(const std::function<void()>& close, int line, const QString& text) const
{
    {
        AlertSink alerts;
        close();
        QCOMPARE(alerts.titles, QStringList());
    }
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QByteArray now = readFile(path);
    QVERIFY2(now != bytes, "the file was not written");
    // line is 1-based; value() gives an empty string past the end, so a short file fails the
    // comparison instead of indexing out of range.
    QCOMPARE(splitTextLines(now).value(line - 1), text);
}
