/*
 * Reads the frames the board sends and builds what the bench sends back and keeps. Every frame is
 * read through chars, which takes 1-based positions with both ends included. TestGrid::apply turns
 * self-test lines into box marks and readings. decodeDump turns dump lines into listing text and
 * block characters. The serial helpers, writeCommand and the record functions build the factory
 * block, the command that writes it and the shipped-boards line, and settingsSerial reads a stored
 * count back by the same eight-digit rule that nextSerial and previousSerial use.
 */
#include "glimmerix.h"

#include "common/fields.h"

#include <QStringList>

namespace glimmerix {

// Turns 1-based positions into QString::mid's 0-based start and length, so from 3 and to 4 give
// mid(2, 2). A range that starts before 1, runs backward or starts past the end gives an empty
// string. A range that runs past the end is cut there by mid, so chars("abc", 2, 9) is "bc".
QString chars(const QString& frame, int from, int to)
{
    if (from < 1 || to < from || from > frame.size())
        return QString();
    return frame.mid(from - 1, to - from + 1);
}

// Lower-casing lets callers compare with lower-case kinds whatever case the board sends; a frame
// shorter than three characters gives "".
QString replyKind(const QString& frame)
{
    return chars(frame, 3, 4).toLower();
}

// The table is built on the first call and returned by reference. Each row gives the step code,
// the box its first key marks, the key's positions and the keys in box order. count says how many
// of the twelve slots are used, and the slots after them are left null. The rows cover boxes 1-12,
// 14-21, 22-28 and 29-32, which leaves boxes 0, 13 and 33 to steps 01, 03 and 07 in apply.
const std::array<StepKeys, 4>& stepKeys()
{
    static const std::array<StepKeys, 4> table{{
        {QStringLiteral("02"), 1, 8, 9, {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"}, 12},
        {QStringLiteral("04"), 14, 10, 12, {"000", "001", "010", "011", "100", "101", "110", "111"}, 8},
        {QStringLiteral("05"), 22, 10, 12, {"000", "00v", "0v0", "0vv", "010", "01v", "011"}, 7},
        {QStringLiteral("06"), 29, 10, 12, {"100", "101", "110", "111"}, 4},
    }};
    return table;
}

// Resets both arrays in place; reading 2 is the verdict, which apply later sets to PASS or FAIL.
void TestGrid::startTest()
{
    for (Cell& c : xtest)
        c = Cell{QStringLiteral(" "), Shade::White};
    for (Cell& c : mdata)
        c = Cell{};
    mdata[2].text = QStringLiteral("Wait");
}

// Overwrites whatever the box held, so a later line for the same box wins; callers pass boxes from
// 0 to 33.
void TestGrid::mark(int box, bool pass)
{
    xtest[std::size_t(box)] = Cell{QStringLiteral("X"), pass ? Shade::Green : Shade::Red};
}

// Takes the step code from characters 5-6 and handles it by code: 01, 03 and 07 carry a reading
// and mark a fixed box, 00 and ff set the verdict, and any other code is looked up in stepKeys. A
// line passes when "PASS" appears anywhere in it, in upper case only. Only step 00 returns true.
bool TestGrid::apply(const QString& frame)
{
    const QString step = chars(frame, 5, 6).toLower();
    const bool pass = frame.contains(QLatin1String("PASS"));
    const Shade shade = pass ? Shade::Green : Shade::Red;
    // A line cut before the end of the reading it carries marks nothing.
    auto holds = [&](int to) { return frame.size() >= to; };
    if (step == QLatin1String("01")) {
        if (!holds(16))
            return false;
        mark(0, pass);
        mdata[0] = Cell{chars(frame, 8, 16), shade};
        return false;
    }
    if (step == QLatin1String("03")) {
        if (!holds(21))
            return false;
        mark(13, pass);
        mdata[1] = Cell{chars(frame, 19, 21), shade};
        return false;
    }
    if (step == QLatin1String("07")) {
        const QString tag = chars(frame, 9, 11);
        // Characters 9-11 choose the slot: "Lo:" fills reading 3 and "Hi:" fills reading 4, and
        // any other tag leaves the grid as it is.
        const int reading = tag == QLatin1String("Lo:") ? 3 : tag == QLatin1String("Hi:") ? 4 : -1;
        if (reading < 0 || !holds(24))
            return false;
        mdata[std::size_t(reading)] = Cell{chars(frame, 22, 24), shade};
        // The box is decided by the high reading, once the low one is in.
        if (reading == 4 && !mdata[3].text.isEmpty() && !mdata[4].text.isEmpty())
            mark(33, mdata[3].shade == Shade::Green && mdata[4].shade == Shade::Green);
        return false;
    }
    if (step == QLatin1String("00")) {
        mdata[2] = Cell{QStringLiteral("PASS"), Shade::Green};
        return true;
    }
    if (step == QLatin1String("ff")) {
        mdata[2] = Cell{QStringLiteral("FAIL"), Shade::Red};
        return false;
    }
    // A code that matches no row, or a key that matches none of its row's keys, marks nothing; the
    // keys within a row all differ, so a line marks at most one box.
    for (const StepKeys& s : stepKeys()) {
        if (step != s.step)
            continue;
        // Keys are compared as they stand: "0V0" is not "0v0".
        const QString key = chars(frame, s.from, s.to);
        // Only the first count keys are compared, so the null slots after them are never read.
        for (int i = 0; i < s.count; ++i)
            if (key == QLatin1String(s.keys[std::size_t(i)]))
                mark(s.firstBox + i, pass);
    }
    return false;
}

namespace {
// Accepts a-f in either case; an empty string passes, but decodeDump only calls this on
// two-character pairs.
bool isHexPair(const QString& pair)
{
    for (QChar c : pair)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}
} // namespace

// A frame that contains "[" is a heading: characters 6-45 go to the listing followed by a blank
// line, and nothing goes to the block. Any other frame gives its characters 5-44 as the line. Only
// lines at address 00, 10 or 20 add to the block, with up to sixteen bytes taken from two runs of
// eight hex pairs at line positions 5-20 and 23-38.
DumpLine decodeDump(const QString& frame)
{
    const QString crlf = QStringLiteral("\r\n");
    DumpLine out;
    if (frame.contains(u'[')) {
        out.listing = chars(frame, 6, 45) + crlf + crlf;
        return out;
    }
    const QString line = chars(frame, 5, 44);
    out.listing = line + crlf;
    const QString address = chars(line, 1, 2);
    if (address != QLatin1String("00") && address != QLatin1String("10") && address != QLatin1String("20"))
        return out;
    for (int half : {5, 23}) {
        for (int i = 0; i < 8; ++i) {
            const QString pair = chars(line, half + 2 * i, half + 2 * i + 1);
            // A cut line adds only the pairs it holds whole; a garbled pair
            // stands for no byte at all.
            if (pair.size() < 2)
                return out;
            if (!isHexPair(pair))
                continue;
            // Only the low byte of hextolong's result is kept, and it is taken as a Latin-1 code
            // point. CR and LF are written out as text, so the pair "0A" adds "[lf]".
            const QChar c(char16_t(hextolong(pair) & 0xFF));
            if (c == u'\n')
                out.block += QStringLiteral("[lf]");
            else if (c == u'\r')
                out.block += QStringLiteral("[cr]");
            else
                out.block += c;
        }
    }
    return out;
}

namespace {
QString digitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}
} // namespace

// The zeros are added before the cut, so short input is padded and long input keeps its last eight
// digits: "123456789" gives "23456789".
QString eightDigits(const QString& text)
{
    return (QStringLiteral("00000000") + digitsOf(text)).right(8);
}

// rightJustified pads but does not truncate, so lastSerial + 1 comes out as the nine digits
// "100000000".
QString countText(qint64 count)
{
    return QString::number(count).rightJustified(8, u'0');
}

// Text with no digits counts as 0, so "+" on it gives "00000001".
std::optional<QString> nextSerial(const QString& text)
{
    const qint64 value = eightDigits(text).toLongLong();
    if (value >= lastSerial)
        return std::nullopt;
    return countText(value + 1);
}

// At 0, and for text with no digits, there is no previous number and none is returned.
std::optional<QString> previousSerial(const QString& text)
{
    const qint64 value = eightDigits(text).toLongLong();
    if (value <= 0)
        return std::nullopt;
    return countText(value - 1);
}

QString datestampFor(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString blockText(const QString& datestamp, const QString& serial)
{
    return datestamp + u' ' + serial;
}

// Each character becomes its code as two hex digits, so "A" adds "41". One character above 255
// makes the whole command none, rather than a block that is partly sent.
std::optional<QString> writeCommand(const QString& block)
{
    QString out = QStringLiteral("$00120B");
    for (QChar c : block) {
        if (c.unicode() > 255)
            return std::nullopt;
        out += hexpad(c.unicode(), 2);
    }
    return out + QStringLiteral("\r\n");
}

// An accepting answer has "a", in either case, at character 5; a frame shorter than that gives ""
// and counts as not accepted.
bool writeAccepted(const QString& frame)
{
    return chars(frame, 5, 5).toLower() == QLatin1String("a");
}

QString recordHeader()
{
    return QStringLiteral("Customer,Version,Model#,Date,SerialNumber");
}

// Each quote is doubled before the field is wrapped in quotes, so a"b comes out as "a""b".
QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The five fields follow recordHeader's column order.
QString recordLine(const QString& customer, const QString& version, const QString& model,
                   const QString& datestamp, const QString& serial)
{
    return QStringList{csvField(customer), csvField(version), csvField(model), csvField(datestamp),
                       csvField(serial)}
        .join(u',');
}

// Digits are gathered from anywhere in the first line, so "serial 1234" gives "00001234". Up to
// eight digits are accepted and brought to eight. Nine digits are refused unless they are exactly
// the count past the last serial, so "123456789" is refused.
std::optional<QString> settingsSerial(const QStringList& lines, QString* fault)
{
    const QString digits = lines.isEmpty() ? QString() : digitsOf(lines.first());
    // "100000000" is the only value longer than eight digits that is accepted.
    const QString pastLast = countText(lastSerial + 1);
    if (!digits.isEmpty() && (digits.size() <= 8 || digits == pastLast))
        return digits == pastLast ? pastLast : eightDigits(digits);
    // Its last eight digits would be a count stepped back, handing out
    // numbers again as surely as a count started over.
    if (fault)
        *fault = digits.isEmpty() ? QStringLiteral("its first line has no digits")
                                  : QStringLiteral("its first line has more digits than the eight of a serial number");
    return std::nullopt;
}

} // namespace glimmerix
