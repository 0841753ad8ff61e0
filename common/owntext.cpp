/*
 * Reads and writes text files this program owns, and checks text bound for single-byte files.
 * Encoding picks Latin-1 when it reads back the same and UTF-8 otherwise; decoding picks UTF-8
 * only for non-ASCII bytes that are valid UTF-8. OwnTextForm makes that same choice over a file
 * fed in pieces, keeping a possibly split last character between add calls. The fit checks stop at
 * the first bad character and show one alert naming it through characterName. The counting helpers
 * treat a surrogate pair as one character.
 */
#include "owntext.h"

#include "alert.h"

#include <QStringDecoder>

#include <optional>

QString characterName(const QString& text, qsizetype pos)
{
    if (pos < 0 || pos >= text.size())
        return QString();
    char32_t code = text[pos].unicode();
    QString shown(text[pos]);
    // A valid pair is named by its combined code point, so "😀" gives U+1F600 rather than its high
    // half.
    if (text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[pos], text[pos + 1]);
        shown += text[pos + 1];
    } else if (text[pos].isSurrogate()) {
        shown.clear(); // half a pair shows as nothing useful
    }
    QString hex = QString::number(code, 16).toUpper();
    // Padded to at least four digits: "é" is 0xE9, giving "E9" and then "00E9".
    if (hex.size() < 4)
        hex = QString(4 - hex.size(), u'0') + hex;
    // A lone half shows only its code, such as "(U+D83D)", with no quoted character.
    return (shown.isEmpty() ? QString() : u'"' + shown + QStringLiteral("\" ")) + QStringLiteral("(U+") + hex + u')';
}

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

bool hasNonAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The UTF-8 text of bytes, or nothing when they are not valid UTF-8.
std::optional<QString> utf8(QByteArrayView bytes)
{
    // The byte-order mark is dropped by withoutBom, once; a second one is
    // the text's own character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // With the stateless flag, a sequence cut off at the end counts as an error; add relies on
    // this and never passes a split last character here.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QByteArrayView withoutBom(const QByteArray& bytes)
{
    QByteArrayView v(bytes);
    // Only one mark is stripped; any later U+FEFF stays in the text.
    return bytes.startsWith(kBom) ? v.sliced(kBom.size()) : v;
}

QByteArray encoded(const QString& text)
{
    // A character above U+00FF forces UTF-8 for the whole file.
    if (firstUnfitChar(text) >= 0)
        return text.toUtf8();
    QByteArray latin = text.toLatin1();
    // Latin-1 bytes that happen to form UTF-8 ("Ã©") would read back as
    // other characters; those files are written as UTF-8 instead.
    if (hasNonAscii(latin) && utf8(latin))
        return text.toUtf8();
    return latin;
}

} // namespace

QByteArray encodeOwnText(const QString& text)
{
    QByteArray bytes = encoded(text);
    // Bytes that begin like a byte-order mark would lose it on reading: a
    // mark of our own in front keeps them whole.
    if (bytes.startsWith(kBom))
        return kBom + text.toUtf8();
    return bytes;
}

QString decodeOwnText(const QByteArray& bytes, bool* readAsUtf8)
{
    const QByteArrayView body = withoutBom(bytes);
    const bool wide = hasNonAscii(body);
    if (readAsUtf8)
        *readAsUtf8 = false;
    // Pure ASCII reads the same either way.
    if (!wide)
        return QString::fromLatin1(body);
    if (std::optional<QString> text = utf8(body)) {
        if (readAsUtf8)
            *readAsUtf8 = true;
        return *text;
    }
    // Invalid UTF-8 falls back to one character per byte, matching how such bytes were written.
    return QString::fromLatin1(body);
}

void OwnTextForm::add(QByteArrayView piece)
{
    if (m_invalid || piece.isEmpty())
        return;
    m_wide = m_wide || hasNonAscii(piece);
    m_carry += piece;
    // Checked up to the start of the last character, which may go on in
    // the next piece: UTF-8 is valid when every such run of whole
    // characters is.
    const qsizetype n = m_carry.size();
    qsizetype cut = n;
    // Looks back at most four bytes for one that is not a continuation byte (10xxxxxx). For a
    // carry ending E2 82 (the start of "€"), the cut lands on E2. The bytes before it are checked,
    // and E2 82 waits for the next piece.
    for (qsizetype i = n - 1; i >= 0 && i >= n - 4; --i) {
        if ((static_cast<unsigned char>(m_carry[i]) & 0xC0) != 0x80) {
            cut = i;
            break;
        }
    }
    // A cut of 0 means the carry is one unfinished character, so nothing is checked yet.
    if (cut > 0) {
        m_invalid = !::utf8(QByteArrayView(m_carry).first(cut));
        m_carry.remove(0, cut);
    }
    if (m_invalid)
        m_carry.clear();
}

bool OwnTextForm::utf8() const
{
    // The bytes still held must decode whole; a file with no byte of 0x80 or above is never UTF-8.
    return m_wide && !m_invalid && ::utf8(m_carry);
}

qsizetype ownTextBomSize(QByteArrayView head)
{
    return head.startsWith(kBom) ? kBom.size() : 0;
}

QString decodeOwnTextPiece(QByteArrayView bytes, bool utf8)
{
    if (!utf8)
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

qsizetype firstUnfitChar(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() > 0xFF)
            return i;
    return -1;
}

namespace {

void refuse(const QString& where, const QString& text, qsizetype pos, const QString& file)
{
    alertbox(QStringLiteral("Character not allowed"),
             where + QStringLiteral(" holds the character ") + characterName(text, pos) + QStringLiteral(", which ") + file
                 + QStringLiteral(" cannot hold (one byte per character). Nothing was written."),
             0);
}

} // namespace

qsizetype charCount(const QString& text)
{
    qsizetype n = 0;
    // The low half of a pair is skipped, so each pair adds one to n.
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

QString leftChars(const QString& text, qsizetype n)
{
    qsizetype i = 0;
    for (qsizetype chars = 0; chars < n && i < text.size(); ++chars)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return text.left(i);
}

qsizetype firstLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

bool owntextfits(const QString& file, const QList<BoxText>& boxes)
{
    for (const BoxText& b : boxes) {
        // Only lone surrogates are refused here; any paired character fits encodeOwnText.
        const qsizetype pos = firstLoneSurrogate(b.text);
        if (pos >= 0) {
            alertbox(QStringLiteral("Character not allowed"),
                     QStringLiteral("The box \"") + b.box + QStringLiteral("\" holds half a character ")
                         + characterName(b.text, pos) + QStringLiteral(", which ") + file
                         + QStringLiteral(" cannot hold. Nothing was written."),
                     0);
            return false;
        }
    }
    return true;
}

bool singlebytefits(const QString& file, const QList<BoxText>& boxes)
{
    for (const BoxText& b : boxes) {
        const qsizetype pos = firstUnfitChar(b.text);
        if (pos >= 0) {
            refuse(QStringLiteral("The box \"") + b.box + u'"', b.text, pos, file);
            return false;
        }
    }
    return true;
}

bool singlebytelines(const QString& file, const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype pos = firstUnfitChar(lines[i]);
        if (pos >= 0) {
            refuse(QStringLiteral("Line ") + QString::number(i + 1), lines[i], pos, file);
            return false;
        }
    }
    return true;
}
