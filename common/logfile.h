#pragma once
// Logs and records: text files a window appends to one line at a time.
//
// A log line is written and flushed before the call returns: once it is
// reported written, the system holds it, and the program crashing or being
// killed loses no line. A power cut can still lose the last lines the
// system had not put on the disk yet.
//
// A record stands for something done in the world (a board shipped with a
// serial number, a password handed out): its line is on the disk (synced)
// before the call reports it written, so a pulled plug loses no line that
// was reported. One line per press of a button, so the wait costs nothing.
// (A record new in a folder the user may write in but not list cannot have
// its name synced; the name reaches the disk in the system's own time.)
//
// Either way the file only ever holds whole lines: an append that fails part
// way (a disk that fills in the middle of the line) cuts the file back to
// what it held before, so the next line that can be written starts a line
// of its own. A new file appears with its header and first line already in
// it, or not at all; when another program creates the same file at the same
// moment, the line joins that file, with no second header. (A file system
// that can name a file only by making it shows it empty a moment first, and
// keeps it empty when that first line fails: the header goes with the first
// line written into an empty file.)

#include <QFileDevice>
#include <QString>

// Appends one line (CR LF) to a log, with the header line first when the
// file does not exist yet. Latin-1. False when the file cannot be written:
// an empty path, a missing or read-only folder, something other than a
// regular file (a FIFO or a device) in the file's place, a link on the way
// that a save would not follow either (untrustedlink, common/files.h), or a
// disk that takes only part of the line; false too, with nothing written,
// when the header or line holds a character above U+00FF (a window with
// typed text checks it first with singlebytefits, which names the box).
// Never throws. An empty header writes no header line.
bool appendLog(const QString& path, const QString& header, const QString& line);

// The same for a record: the line is on the disk when it returns true. A
// file it creates gets the permissions given, less the system's mask (a
// list of passwords is the owner's alone).
bool appendRecord(const QString& path, const QString& header, const QString& line,
                  QFileDevice::Permissions created = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                     | QFileDevice::ReadOther | QFileDevice::WriteOther);

// A window's log across writes, so a run of failed writes raises one alert:
//
//     if (m_log.append(path, header, line) == LogSequence::Failed)
//         alertbox("Log file error", "Cannot write " + path, 0);
//
// A write that succeeds, or a change of path, starts a new run.
class LogSequence {
public:
    enum Result {
        Written,
        Failed,      // the first failure of a run: tell the user
        FailedAgain, // the same log failed before: stay quiet
    };
    Result append(const QString& path, const QString& header, const QString& line);

private:
    bool m_failing = false;
    QString m_failedPath;
};
