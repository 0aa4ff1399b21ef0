#include "storage/TextCipher.h"

#include "platform/TextCodec.h"

#include <array>
#include <random>

namespace storage {
namespace {

struct CipherState {
    std::array<qint32, CipherKeyLength> keyTable{};
    bool CipherKeyReady = false;
    std::mt19937 random;
    bool randomSeeded = false;
};

CipherState& State()
{
    static CipherState state;
    return state;
}

// The 94 codes of the raw-line alphabet are 32 to 125. A tilde (126) would share its remainder
// with the blank and come back as one, so it passes through unchanged like the characters outside
// the alphabet; no enciphered text ever holds a 126, so texts enciphered before read the same.
constexpr qint64 LastCipherCode94 = 125;

qint64 KeyAt(qint64 index)
{
    return State().keyTable[size_t(index % CipherKeyLength)];
}

// A whole number from 0 to highest.
int Draw(int highest)
{
    CipherState& state = State();
    if (!state.randomSeeded) {
        std::random_device device;
        state.random.seed(device());
        state.randomSeeded = true;
    }
    return std::uniform_int_distribution<int>(0, highest)(state.random);
}

QByteArray Codes(const QString& text)
{
    return platform::EncodeWindows1252(text);
}

int CodeAt(const QByteArray& codes, qsizetype index)
{
    return int(quint8(codes[index]));
}

QString FromCodes(const QByteArray& codes)
{
    return platform::DecodeWindows1252(codes);
}

// The remainder of a division that truncates toward zero, as the language's Mod gives it.
qint64 Remainder(qint64 value, qint64 divisor)
{
    return value % divisor;
}

// The enciphering remainder, never negative: for the offsets the callers use (0 and checksums)
// the same as Remainder; a negative offset would otherwise give codes outside the alphabet that
// can't be deciphered.
qint64 AlphabetIndex(qint64 value, qint64 divisor)
{
    const qint64 r = value % divisor;
    return r < 0 ? r + divisor : r;
}

} // namespace

void InitCipherKey()
{
    CipherState& state = State();
    if (state.CipherKeyReady)
        return;
    for (int i = 0; i < CipherKeyLength; ++i)
        state.keyTable[size_t(i)] = qint32(CipherKey[i]) - 32;
    state.CipherKeyReady = true;
}

void SeedCipherRandom(quint32 seed)
{
    State().random.seed(seed);
    State().randomSeeded = true;
}

int SwapSpaceAndQuote(int code)
{
    if (code == 32)
        return 34;
    if (code == 34)
        return 32;
    return code;
}

QString EncryptText94(const QString& text, qint32 offset)
{
    if (text.isEmpty())
        return QString();
    InitCipherKey();
    const QByteArray codes = Codes(text);
    const qint64 b = Draw(93);
    QByteArray result;
    result.reserve(codes.size() + 1);
    result.append(char(b + 32));
    for (qsizetype j = codes.size() - 1; j >= 0; --j) {
        qint64 c = CodeAt(codes, j);
        if (c >= 32 && c <= LastCipherCode94)
            c = AlphabetIndex((c - 32) + offset + (b + j) * KeyAt(j), 94) + 32;
        result.append(char(c));
    }
    return FromCodes(result);
}

QString DecryptText94(const QString& text, qint32 offset)
{
    if (text.isEmpty())
        return QString();
    InitCipherKey();
    const QByteArray codes = Codes(text);
    const qsizetype n = codes.size();
    const qint64 b = CodeAt(codes, 0) - 32;
    QByteArray result;
    result.reserve(n);
    for (qsizetype i = 0; i <= n - 2; ++i) {
        qint64 c = CodeAt(codes, n - 1 - i);
        if (c >= 32 && c <= LastCipherCode94) {
            c = Remainder((c - 32) - ((b + i) * KeyAt(i) + offset), 94);
            if (c < 0)
                c += 94;
            c += 32;
        }
        if (c > 0 && c < 256)
            result.append(char(c));
    }
    return FromCodes(result);
}

QString EncryptText93(const QString& text, qint32 offset)
{
    if (text.isEmpty())
        return QString();
    InitCipherKey();
    const QByteArray codes = Codes(text);
    const qint64 b = Draw(90);
    QByteArray result;
    result.reserve(codes.size() + 1);
    result.append(char(b + 35));
    for (qsizetype j = codes.size() - 1; j >= 0; --j) {
        qint64 c = SwapSpaceAndQuote(CodeAt(codes, j));
        if (c >= 33 && c <= 125)
            c = AlphabetIndex((c - 33) + offset + (b + j) * KeyAt(j), 93) + 33;
        result.append(char(SwapSpaceAndQuote(int(c))));
    }
    return FromCodes(result);
}

QString DecryptText93(const QString& text, qint32 offset)
{
    if (text.isEmpty())
        return QString();
    InitCipherKey();
    const QByteArray codes = Codes(text);
    const qsizetype n = codes.size();
    const qint64 b = CodeAt(codes, 0) - 35;
    QByteArray result;
    result.reserve(n);
    for (qsizetype i = 0; i <= n - 2; ++i) {
        qint64 c = SwapSpaceAndQuote(CodeAt(codes, n - 1 - i));
        if (c >= 33 && c <= 125) {
            c = Remainder((c - 33) - ((b + i) * KeyAt(i) + offset), 93);
            if (c < 0)
                c += 93;
            c += 33;
        }
        result.append(char(SwapSpaceAndQuote(int(c))));
    }
    return FromCodes(result);
}

QString EncryptText93Trimmed(const QString& text, qint32 offset)
{
    QString result;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        result = EncryptText93(text, offset);
        if (!result.isEmpty() && !result.startsWith(u' ') && !result.endsWith(u' '))
            break;
    }
    return result;
}

QString EncryptLines(const QString& text, qint32 offset)
{
    QString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype cr = text.indexOf(u'\r', position);
        if (cr < 0) {
            result += EncryptText94(text.mid(position), offset);
            break;
        }
        result += EncryptText94(text.mid(position, cr - position), offset);
        result += QStringLiteral("\r\n");
        position = cr + 1;
        // The line feed of a CR LF pair belongs to the line break; a character after a lone CR
        // is the next line's first.
        if (position < text.size() && text[position] == u'\n')
            ++position;
    }
    return result;
}

} // namespace storage
