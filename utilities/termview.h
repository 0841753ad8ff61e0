#pragma once
// The display of one terminal of the dual serial terminal: shows a terminal
// buffer followed by its cursor tail (termrules::displayText) in a fixed
// face, wrapped at the window's width.
//
// A text box re-lays out a whole paragraph on every append; a terminal in
// hexadecimal mode is one paragraph that grows without end, so a stream
// would cost ever more per byte. This view reads the buffer in place and
// keeps only the offset where each wrapped row starts: an append lays out
// again from a row or so before the new characters, and painting indexes
// the first visible row directly, so the cost of an event does not grow
// with the buffer.
//
// A byte's notation ("41 " in hexadecimal mode, "[0B]" in text mode) is
// never cut at a row's end, so a reader never sees bytes that did not come:
// one that does not fit the rest of a row moves whole to the next, and only
// one wider than a whole row is split. The view sees characters, not bytes,
// and the buffer may mix both modes; it takes as a unit every two upper-case
// hex digits with a blank after them and every "[", two such digits and
// "]". No two of these can overlap, so the unit around any offset is read
// from the few characters about it, the same as a scan from the line's
// start would find.
//
// Every character has a cell of one whole-pixel width and the row height:
// wrapping, drawing, the cursor, clicks and the selection all count in these
// cells, so what is drawn is what they count.

#include <QAbstractScrollArea>
#include <QRawFont>
#include <QString>

#include <array>
#include <vector>

class TermView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TermView(QWidget* parent = nullptr);

    // The buffer shown; it must outlive the view (the window owns it).
    // Lays out the whole text again.
    void setBuffer(const QString* buffer);
    // The buffer was cut back to, or grew from, offset `from` (characters
    // before it unchanged). Lays out only what follows.
    void bufferChanged(qsizetype from);

    // The text shown: the buffer and its cursor tail.
    QString text() const;
    // Caret position and selection, as offsets into text().
    qsizetype caret() const { return m_caret; }
    void setCaret(qsizetype pos);
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    void selectAll();
    // Puts the selection on the clipboard (nothing when none is selected).
    void copy();

    // Where the character at offset pos of text() is drawn, in viewport
    // coordinates, scrolled as the view is now; a null rectangle for a line
    // break, which takes no cell.
    QRect cellRect(qsizetype pos) const;

    void setBackground(const QColor& c);
    // Wrapped rows of the whole text at the current width.
    qsizetype rowCount() const { return qsizetype(m_rowStart.size()); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    qsizetype length() const;
    QChar at(qsizetype i) const;
    // The character at i, or 0 past the end.
    char16_t code(qsizetype i) const;
    // Offset of the first LF at or after `from`, or length() when none.
    qsizetype nextLf(qsizetype from) const;
    // Characters of row r that are drawn (a line's LF and a CR before it left out).
    qsizetype rowLength(qsizetype r) const;
    // The row that holds offset pos (the last row for the end of the text).
    qsizetype rowOf(qsizetype pos) const;
    // Where a row starting at `start` ends when `limit` (start + columns)
    // falls short of its line's end: before the unit that spans the limit,
    // or at the limit when none does or the unit begins the row.
    qsizetype wrapBefore(qsizetype start, qsizetype limit) const;
    // Keeps the rows up to `row` and lays out the text after its start.
    void wrapFrom(std::size_t row);
    void relayout();
    void updateScrollBar();
    void scrollToCaret();
    qsizetype offsetAt(const QPoint& p) const;
    int columns() const;
    // Takes the cell size and the glyphs from the font.
    void measure();
    // The cell of column col on the row `row` rows below the top of the view.
    QRect cell(qsizetype row, qsizetype col) const;

    const QString* m_buffer = nullptr;
    QString m_tail;
    // Offset of each wrapped row's first character; row 0 starts at 0.
    std::vector<qsizetype> m_rowStart{0};
    int m_columns = 1;
    int m_cellWidth = 1;
    int m_rowHeight = 1;
    int m_ascent = 0;
    QRawFont m_face;
    // Glyph of each character up to U+00FF in m_face; 0 where it has none.
    std::array<quint32, 256> m_glyph{};
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
};
