#pragma once
// A window's settings of several lines in a file of its own: numbered lines
// of any text (filelines) or one number per line (readValueLines), read when
// the window loads and written when it unloads. A file that is there but
// cannot be read (this user may not read it, or reading it failed) is kept
// as SettingKeeper says: told once at load, and left as it is at close
// unless the user changed a value since. Missing, empty, oversized and
// damaged files read as filelines and readValueLines read them.
//
//   build:    m_keep.watch(u->vin);            // and each box of the file
//   onLoad:   m_keep.load(settingsPath(), m_settings);
//   a choice: m_keep.chosen();                 // one not typed in a box
//   onUnload: m_keep.save(settingsPath(), m_settings);

#include "settingline.h"
#include "textlines.h"
#include "valuelines.h"

#include <QString>
#include <QStringList>

class SettingLinesKeeper : public SettingKeeper {
public:
    // filelines' "load" into lines, with how it went (loadfilelines); lines
    // stay as they were when the file cannot be read.
    TextLines::Status load(const QString& path, QStringList& lines);
    // The values of a file of one number per line (readValueLines).
    ValueLines loadValues(const QString& path, int count);
    // filelines' "save" of lines, unless the file is kept.
    void save(const QString& path, QStringList& lines);
    // writeValueLines, unless the file is kept.
    void saveValues(const QString& path, const QStringList& lines);

private:
    void found(const QString& path, TextLines::Status status);
};
