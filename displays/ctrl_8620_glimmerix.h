#pragma once
// The Glimmerix display-tube board on the production bench: its self-test
// into a grid of pass/fail boxes, its EEPROM dump, the factory block (date
// and serial number) written into it, and the shipped-boards record.

#include "glimmerix.h"

#include "common/ownerlock.h"
#include "common/serialcontroller.h"
#include "common/toolwindow.h"

#include <deque>
#include <optional>

class Ctrl_8620_glimmerix : public ToolWindow {
    Q_OBJECT
public:
    Ctrl_8620_glimmerix();

    SerialController serial;

    void process(int what, const QString& text = QString());
    void Command1_Click(int index);

    // The shipped-boards record and the settings file.
    static QString recordPath();
    static QString settingsPath();

protected:
    void build(QWidget* form) override;
    void onLoad() override;
    void onUnload() override;

private:
    // A write the board has not answered yet, with every record field as
    // it was when it was sent: the boxes may change while the board works.
    struct PendingWrite {
        QString customer, version, model, datestamp, serial;
        // "Write+" (its latest press decides): once the board confirms, the
        // serial number advances.
        bool advance = false;
        // When each press of the write that is still waited for was sent,
        // oldest first: the board answers every press, a repeated one too.
        std::deque<qint64> sentMs;
        // An answer "a" came: the board holds the block and is recorded.
        bool confirmed = false;
        // The same block for the same record: whichever press the board
        // answers, the board and its record line are the same.
        bool sameBoard(const PendingWrite& o) const
        {
            return customer == o.customer && version == o.version && model == o.model && datestamp == o.datestamp
                && serial == o.serial;
        }
    };
    struct Ui;
    Ui* ui() const;
    void fullTest();
    void dump();
    void write(bool advance);
    void writeAnswer(const QString& frame);
    void forgetUnanswered(qint64 nowMs);
    static void recordAlert(const QString& record, const QString& line);
    void showGrid();
    void setSerial(const QString& text);
    // The count saved in the settings file; VError when it cannot be used.
    static QString savedSerial();
    // Saves the count past the serial number "Write+" is about to send.
    // False, told in an alert, when that number must not go out.
    bool reserve(const QString& serial);
    void saveSettings();
    // Writes the count; the error when it cannot, shown by nothing.
    static std::optional<VError> writeSerial(qint64 count);
    static void settingsAlert(const VError& e);

    glimmerix::TestGrid m_grid;
    // The serial number is handed to one board only: one window on a
    // program folder counts it, across programs, from load to unload.
    OwnerLock m_counter;
    // The count on the disk as this window read or last reserved. Only the
    // operator moves it back: "Write+" never saves below it, and the save
    // at unload goes below it only for a number he chose, as the number
    // before it may be on a board that never answered.
    qint64 m_count = 0;
    // The number the window last put in the box itself (at load, sending
    // "Write+", advancing after a confirmed write), and whether the
    // operator has touched the box since ("+", "-", typing). Touches that
    // leave the box on that number choose nothing.
    qint64 m_shown = 0;
    bool m_touched = false;
    bool chosen() const;
    void showOwn(qint64 number);
    // Oldest first. The board answers the presses one by one in the order
    // they came, and the answer carries nothing else to tell them apart.
    std::deque<PendingWrite> m_pending;
    // A board answers a write within a fraction of a second; one that has
    // not answered in this time never will (it was off, or dropped it).
    static constexpr qint64 answerWindowMs = 2000;
};
