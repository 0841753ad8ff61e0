#include "termview.h"

#include "common/keycodes.h"
#include "termrules.h"
#include "common/formbuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>
#include <climits>

namespace {
constexpr char16_t CR = 13, LF = 10, DEL = 127;
// Left of the first column.
constexpr int margin = 2;
} // namespace

TermView::TermView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFont(fixedFont());
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    // Typed characters go to the port, composed ones too: open to the input
    // method, the platform keeps a dead key or compose sequence for the
    // view and hands over the letter it makes, as it does for a text box.
    setAttribute(Qt::WA_InputMethodEnabled);
    m_tail = termrules::displayTail(QStringView());
    measure();
    m_columns = columns();
}

void TermView::measure()
{
    // The face's own advance has a fraction of a pixel (7.19 for Liberation
    // Mono at 12 px), and a row drawn as one string drifts from any
    // whole-pixel column count. Each character is drawn at its cell
    // instead, and the cell is as wide as the widest advance of a character
    // the view draws, rounded up, so none reaches into the next cell.
    const QFontMetricsF fm(font());
    qreal widest = 1;
    for (char16_t c = 32; c < 256; ++c)
        if (c < 127 || c > 160)
            widest = std::max(widest, fm.horizontalAdvance(QChar(c)));
    m_cellWidth = qCeil(widest);
    const QFontMetrics whole(font());
    m_rowHeight = std::max(1, whole.lineSpacing());
    m_ascent = whole.ascent();
    m_face = QRawFont::fromFont(font());
    for (char16_t c = 0; c < 256; ++c) {
        const QList<quint32> g = m_face.isValid() ? m_face.glyphIndexesForString(QString(QChar(c))) : QList<quint32>();
        m_glyph[c] = g.size() == 1 ? g.front() : 0;
    }
}

void TermView::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        measure();
        relayout();
    }
}

QRect TermView::cell(qsizetype row, qsizetype col) const
{
    // Rows far out of view stay far out, without overflowing.
    const qsizetype far = 1 << 20;
    return QRect(margin + int(col) * m_cellWidth, int(std::clamp(row, -far, far)) * m_rowHeight, m_cellWidth,
                 m_rowHeight);
}

void TermView::setBuffer(const QString* buffer)
{
    m_buffer = buffer;
    relayout();
}

qsizetype TermView::length() const
{
    return (m_buffer ? m_buffer->size() : 0) + m_tail.size();
}

QChar TermView::at(qsizetype i) const
{
    const qsizetype n = m_buffer ? m_buffer->size() : 0;
    return i < n ? m_buffer->at(i) : m_tail.at(i - n);
}

char16_t TermView::code(qsizetype i) const
{
    return i < length() ? at(i).unicode() : 0;
}

QString TermView::text() const
{
    return (m_buffer ? *m_buffer : QString()) + m_tail;
}

qsizetype TermView::nextLf(qsizetype from) const
{
    const qsizetype n = m_buffer ? m_buffer->size() : 0;
    if (from < n) {
        const qsizetype p = m_buffer->indexOf(QChar(LF), from);
        if (p >= 0)
            return p;
        from = n;
    }
    const qsizetype p = m_tail.indexOf(QChar(LF), from - n);
    return p >= 0 ? n + p : length();
}

qsizetype TermView::rowLength(qsizetype r) const
{
    const qsizetype start = m_rowStart[std::size_t(r)];
    qsizetype end = r + 1 < rowCount() ? m_rowStart[std::size_t(r) + 1] : length();
    if (end > start && code(end - 1) == LF) {
        --end;
        if (end > start && code(end - 1) == CR)
            --end;
    }
    return end - start;
}

qsizetype TermView::rowOf(qsizetype pos) const
{
    return qsizetype(std::upper_bound(m_rowStart.begin(), m_rowStart.end(), pos) - m_rowStart.begin()) - 1;
}

int TermView::columns() const
{
    return std::max(1, (viewport()->width() - 2 * margin) / m_cellWidth);
}

qsizetype TermView::wrapBefore(qsizetype start, qsizetype limit) const
{
    // The characters from three before the limit to two past it hold every
    // unit that can span it; read once, straight from the buffer, as this
    // runs for every row of a relayout.
    const qsizetype n = m_buffer ? m_buffer->size() : 0;
    const QChar* const data = m_buffer ? m_buffer->constData() : nullptr;
    std::array<char16_t, 6> c{};
    for (int k = 0; k < 6; ++k) {
        const qsizetype i = limit - 3 + k;
        c[std::size_t(k)] = i < 0 ? 0 : i < n ? data[i].unicode() : code(i);
    }
    auto hexDigit = [&c](int k) {
        const char16_t x = c[std::size_t(k)];
        return (x >= u'0' && x <= u'9') || (x >= u'A' && x <= u'F');
    };
    auto is = [&c](int k, char16_t x) { return c[std::size_t(k)] == x; };
    // The unit beginning k characters after c[0] spans the limit when it
    // reaches past c[2]; one that begins the row cannot move.
    for (int k = 2; k >= 0 && limit - 3 + k > start; --k) {
        const int size = hexDigit(k) && hexDigit(k + 1) && is(k + 2, u' ')                     ? 3
                         : is(k, u'[') && hexDigit(k + 1) && hexDigit(k + 2) && is(k + 3, u']') ? 4
                                                                                                 : 0;
        if (k + size > 3)
            return limit - 3 + k;
    }
    return limit;
}

void TermView::wrapFrom(std::size_t row)
{
    m_rowStart.resize(row + 1);
    const qsizetype end = length();
    qsizetype start = m_rowStart.back();
    for (;;) {
        const qsizetype lf = nextLf(start);
        const qsizetype drawnEnd = lf < end && lf > start && code(lf - 1) == CR ? lf - 1 : lf;
        while (drawnEnd - start > m_columns) {
            start = wrapBefore(start, start + m_columns);
            m_rowStart.push_back(start);
        }
        if (lf == end)
            return;
        start = lf + 1;
        m_rowStart.push_back(start);
    }
}

void TermView::bufferChanged(qsizetype from)
{
    const QStringView buf = m_buffer ? QStringView(*m_buffer) : QStringView();
    from = std::clamp<qsizetype>(from, 0, buf.size());
    // Where a row ends depends on characters up to five past its end: a
    // unit moved to the next row begins at most three before the column
    // limit, and telling it reads at most two past the limit. The rows that
    // end further before `from` stand.
    const qsizetype keep = rowOf(std::max<qsizetype>(0, from - 6));
    m_tail = termrules::displayTail(buf);
    wrapFrom(std::size_t(keep));
    m_anchor = m_caret = std::min(m_caret, length());
    updateScrollBar();
    viewport()->update();
}

void TermView::relayout()
{
    m_columns = columns();
    m_tail = termrules::displayTail(m_buffer ? QStringView(*m_buffer) : QStringView());
    m_rowStart.assign(1, 0);
    wrapFrom(0);
    m_anchor = m_caret = std::min(m_caret, length());
    updateScrollBar();
    viewport()->update();
}

void TermView::setCaret(qsizetype pos)
{
    m_anchor = m_caret = std::clamp<qsizetype>(pos, 0, length());
    scrollToCaret();
    viewport()->update();
}

QString TermView::selectedText() const
{
    const qsizetype a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    QString s;
    s.reserve(b - a);
    for (qsizetype i = a; i < b; ++i)
        s += at(i);
    return s;
}

void TermView::selectAll()
{
    m_anchor = 0;
    m_caret = length();
    viewport()->update();
}

void TermView::setBackground(const QColor& c)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

void TermView::updateScrollBar()
{
    const int visible = std::max(1, viewport()->height() / m_rowHeight);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    bar->setRange(0, int(std::min<qsizetype>(std::max<qsizetype>(0, rowCount() - visible), INT_MAX)));
}

void TermView::scrollToCaret()
{
    const qsizetype row = rowOf(m_caret);
    QScrollBar* bar = verticalScrollBar();
    const int visible = bar->pageStep();
    if (row < bar->value())
        bar->setValue(int(row));
    else if (row >= bar->value() + visible)
        bar->setValue(int(std::min<qsizetype>(row - visible + 1, INT_MAX)));
}

void TermView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    if (columns() != m_columns)
        relayout();
    else
        updateScrollBar();
}

void TermView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const qsizetype selA = std::min(m_anchor, m_caret), selB = std::max(m_anchor, m_caret);
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Text));

    const qsizetype firstRow = verticalScrollBar()->value();
    // The glyphs of all rows go in one run, drawn over the highlight.
    QList<quint32> glyphs;
    QList<QPointF> places;
    for (qsizetype shown = 0, row = firstRow; cell(shown, 0).top() < viewport()->height() && row < rowCount();
         ++shown, ++row) {
        const qsizetype from = m_rowStart[std::size_t(row)];
        const qsizetype n = rowLength(row);
        for (qsizetype k = 0; k < n; ++k) {
            const QRect box = cell(shown, k);
            const char16_t c = at(from + k).unicode();
            const bool selected = from + k >= selA && from + k < selB;
            if (selected)
                p.fillRect(box, pal.highlight());
            if (c == DEL) {
                // The cursor character, drawn as a block as the platform's
                // terminal face did.
                p.fillRect(box.adjusted(1, 1, -1, -1), selected ? pal.highlightedText() : pal.text());
                continue;
            }
            if (c == u' ')
                continue;
            const char16_t drawn = c < 32 ? u'\u00B7' : c;
            const QPoint base(box.left(), box.top() + m_ascent);
            if (drawn < 256 && m_glyph[drawn] != 0) {
                glyphs.append(m_glyph[drawn]);
                places.append(base);
            } else {
                p.drawText(base, QString(QChar(drawn))); // a face without it: one the font falls back on
            }
        }
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(m_face);
        run.setGlyphIndexes(glyphs);
        run.setPositions(places);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
}

qsizetype TermView::offsetAt(const QPoint& pt) const
{
    const qsizetype wanted = verticalScrollBar()->value() + std::max(0, pt.y()) / m_rowHeight;
    if (wanted >= rowCount())
        return length();
    // The nearer edge of the cell the point is in; beyond a row's last
    // character, the offset after it.
    const qsizetype edge = (std::max(0, pt.x() - margin) + m_cellWidth / 2) / m_cellWidth;
    return m_rowStart[std::size_t(wanted)] + std::clamp<qsizetype>(edge, 0, rowLength(wanted));
}

QRect TermView::cellRect(qsizetype pos) const
{
    if (pos < 0 || pos >= length())
        return {};
    const qsizetype row = rowOf(pos);
    const qsizetype col = pos - m_rowStart[std::size_t(row)];
    if (col >= rowLength(row))
        return {};
    return cell(row - verticalScrollBar()->value(), col);
}

void TermView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_caret = offsetAt(e->position().toPoint());
    if (!(e->modifiers() & Qt::ShiftModifier))
        m_anchor = m_caret;
    viewport()->update();
}

void TermView::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    m_caret = offsetAt(e->position().toPoint());
    viewport()->update();
}

void TermView::copy()
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void TermView::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+C and Ctrl+A are characters for the far end; copying has the
    // gestures that type none.
    if (isCopyGesture(e)) {
        copy();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TermView::contextMenuEvent(QContextMenuEvent* e)
{
    // Shown without a loop of its own, so the window may close meanwhile;
    // the menu goes with the view.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAction = menu->addAction(tr("&Copy"), this, &TermView::copy);
    copyAction->setObjectName(QStringLiteral("copy"));
    copyAction->setEnabled(hasSelection());
    menu->addAction(tr("Select &All"), this, &TermView::selectAll)->setObjectName(QStringLiteral("selectAll"));
    menu->popup(e->globalPos());
}
