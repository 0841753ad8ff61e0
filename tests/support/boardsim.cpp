/*
 * Plays a board on the far end of a pseudo-terminal. Bytes the window writes are read as they
 * arrive, cut into lines at the line end, recorded, and answered through answer(). deliver()
 * shapes the replies by the split, merge, garbage and delay conditions and queues them as timed
 * pieces. schedulePiece() and sendPiece() release those pieces one at a time on a single-shot
 * timer. send() appends bytes to m_out, which onWritable() drains as far as the line takes,
 * resuming when the write notifier fires. vanish() drops the notifiers, the queues and the board's
 * end, and leaves m_fd at -1.
 */
#include "boardsim.h"
#include "ptypair.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

BoardSimulator::BoardSimulator(PtyPair& pty, QObject* parent) : QObject(parent), m_fd(pty.boardFd()), m_pty(pty)
{
    m_clock.start();
    m_pieceTimer.setSingleShot(true);
    // A precise timer, so the few-millisecond gaps between pieces are not stretched by a coarse
    // one.
    m_pieceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pieceTimer, &QTimer::timeout, this, &BoardSimulator::sendPiece);
    // Without the board's end there is nothing to watch; send() then drops everything, since m_fd
    // is negative.
    if (m_fd < 0)
        return;
    m_readN = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_readN, &QSocketNotifier::activated, this, &BoardSimulator::onReadable);
    m_writeN = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    // Writing waits only while the line is full; onWritable() enables this notifier while m_out
    // still holds bytes.
    m_writeN->setEnabled(false);
    connect(m_writeN, &QSocketNotifier::activated, this, &BoardSimulator::onWritable);
}

BoardSimulator::~BoardSimulator() = default;

QString BoardSimulator::boardReply(const QString& code, const QStringList& fields)
{
    // Example: code "0014" with fields {"1","2"} gives "!0014,1,2" and CR; with no fields, "!0014"
    // and CR.
    QString r = QStringLiteral("!") + code;
    for (const QString& f : fields)
        r += u',' + f;
    return r + QChar(13);
}

QByteArray BoardSimulator::replyFlood(const QByteArray& code, int from, int count)
{
    QByteArray bytes;
    // Each number is padded with zeros to six digits: from 7, count 2 gives 000007 and 000008.
    for (int k = from; k < from + count; ++k)
        bytes += "\x01\xfe#!" + code + QByteArray::number(k).rightJustified(6, '0') + '\r';
    return bytes;
}

void BoardSimulator::script(const QString& key, const QStringList& replies)
{
    // Keys are kept in lower case, as answer() looks them up.
    m_script[key.toLower()] = replies;
}

void BoardSimulator::clearRecord()
{
    m_commands.clear();
    m_received.clear();
}

QStringList BoardSimulator::answer(const QString& line)
{
    if (line.startsWith(u'$')) {
        // For "$0014,5" the code "0014" is looked up first, so a script for the code wins over one
        // for the whole line.
        auto it = m_script.constFind(line.mid(1, 4).toLower());
        if (it != m_script.constEnd())
            return *it;
    }
    // An unscripted line yields an empty list, for which deliver() sends nothing.
    return m_script.value(line.toLower());
}

void BoardSimulator::vanish()
{
    delete m_readN;
    delete m_writeN;
    m_readN = m_writeN = nullptr;
    m_out.clear();
    m_outPos = 0;
    m_pieces.clear();
    m_pieceTimer.stop();
    m_pty.closeBoard();
    m_fd = -1;
}

void BoardSimulator::onReadable()
{
    char buf[4096];
    // Drains what the line holds for now; the loop ends on EAGAIN, so it relies on the board's end
    // not blocking.
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            m_received.append(buf, n);
            m_in.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN)
            m_readN->setEnabled(false); // nobody on the line: stop listening rather than spin
        break;
    }
    qsizetype end;
    // One read may hold several lines, handled in order; a partial line stays in m_in until its
    // end arrives.
    while ((end = m_in.indexOf(m_lineEnd)) >= 0) {
        const QString line = QString::fromLatin1(m_in.left(end));
        m_in.remove(0, end + m_lineEnd.size());
        m_commands << line;
        emit commandReceived(line);
        // A commandReceived handler may have called vanish(); the remaining lines then go
        // unanswered.
        if (m_fd < 0)
            return;
        if (!m_silent)
            deliver(answer(line));
    }
}

void BoardSimulator::deliver(const QStringList& replies)
{
    if (replies.isEmpty())
        return;
    QList<QByteArray> writes;
    if (m_merge) {
        QByteArray all;
        for (const QString& r : replies)
            all += m_garbage + r.toLatin1();
        writes << all;
    } else {
        for (const QString& r : replies)
            writes << m_garbage + r.toLatin1();
    }
    QList<QByteArray> pieces;
    for (const QByteArray& w : writes) {
        // Example: a split of 4 turns a 10-byte write into pieces of 4, 4 and 2 bytes.
        if (m_split <= 0) {
            pieces << w;
            continue;
        }
        for (qsizetype i = 0; i < w.size(); i += m_split)
            pieces << w.mid(i, m_split);
    }
    // Pieces go out a few milliseconds apart, so the window reads them
    // separately; behind those of earlier replies still on their way, so
    // that no piece lands inside another reply.
    const int gap = (m_split > 0 || !m_merge) ? 5 : 0;
    const qint64 now = m_clock.elapsed();
    for (int i = 0; i < pieces.size(); ++i) {
        // Example: no delay, gap 5, three pieces: the first goes at once if nothing is queued, the
        // others are due 5 and 10 ms on.
        const int at = m_delay + i * gap;
        // Only with an empty queue, so a piece never overtakes those of an earlier reply.
        if (at == 0 && m_pieces.empty()) {
            send(pieces[i]);
            m_lastPieceMs = now;
            continue;
        }
        m_pieces.push_back({pieces[i], now + at, i > 0 ? gap : 0});
    }
    schedulePiece();
}

void BoardSimulator::schedulePiece()
{
    // An armed timer is for the first piece already: later ones only queue.
    if (m_pieces.empty() || m_pieceTimer.isActive())
        return;
    const Piece& p = m_pieces.front();
    // Example: a piece due at 100 whose predecessor went at 98 with a gap of 5 waits until 103.
    const qint64 at = std::max(p.due, m_lastPieceMs + p.gap);
    // An overdue piece gets a zero wait.
    m_pieceTimer.start(int(std::max<qint64>(0, at - m_clock.elapsed())));
}

void BoardSimulator::sendPiece()
{
    if (m_pieces.empty())
        return;
    const QByteArray bytes = std::move(m_pieces.front().bytes);
    m_pieces.pop_front();
    send(bytes);
    // Taken after the write, so the next piece's gap counts from when this one went.
    m_lastPieceMs = m_clock.elapsed();
    schedulePiece();
}

void BoardSimulator::send(const QByteArray& bytes)
{
    if (m_fd < 0)
        return;
    // Behind whatever the line has not taken yet, so unasked data and replies keep their order.
    m_out += bytes;
    onWritable();
}

void BoardSimulator::onWritable()
{
    while (m_outPos < m_out.size() && m_fd >= 0) {
        const ssize_t n = ::write(m_fd, m_out.constData() + m_outPos, size_t(m_out.size() - m_outPos));
        if (n > 0) {
            m_outPos += n;
            m_sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // the line is full: go on when it can take more
    }
    // Sent bytes leave the queue in one go, not per write (a flood of
    // megabytes would otherwise be copied again after every few kilobytes).
    if (m_outPos == m_out.size() || m_outPos > m_out.size() / 2) {
        m_out.remove(0, m_outPos);
        m_outPos = 0;
    }
    // m_writeN is null after vanish(), or when there was no board's end.
    if (m_writeN)
        m_writeN->setEnabled(!m_out.isEmpty());
}
