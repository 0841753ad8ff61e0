#include "unreadablesetting.h"
#include "alertsink.h"
#include "tempfolders.h"

#include "common/owntext.h"

#include <QFile>
#include <QTest>

UnreadableSetting::UnreadableSetting(const QString& path, const QByteArray& bytes, const QString& why)
    : path(path), bytes(bytes), why(why)
{
    writeFile(path, bytes);
}

void UnreadableSetting::opens(const std::function<void()>& open) const
{
    AlertSink alerts;
    open();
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
    // A file made unreadable by its mode is read back as it was.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readFile(path), chosen.isEmpty() ? bytes : encodeOwnText(chosen + QStringLiteral("\r\n")));
}
