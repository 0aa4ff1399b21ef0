#pragma once
// The program's own text cipher, used to obfuscate short texts in project files: the project
// signature, the stored project procedures, plugin code, the handheld package's information file
// and the publishing settings. It is obfuscation, not protection: the key is a constant of the
// program and anyone with the program can read the texts.
//
// One line of printable characters is enciphered at a time, reversed, each character shifted by
// its position, a random value stored in the first character of the result, the key and an
// offset the caller chooses. The 94-character form (codes 32 to 125; "~" is kept as it is) is
// for raw lines; the 93-character form (33 to 125, blank and double quote swapped) never
// produces a double quote, so its texts survive as quoted items and INI values. Character codes are Windows-1252; other
// characters pass through unchanged at their mirrored position.
#include <QString>
#include <QtGlobal>

namespace storage {

// The key shared by the editor and the game (21 lower-case letters). Every stored enciphered
// text of every project, plugin and game depends on it: another value makes them all unreadable.
inline constexpr char CipherKey[] = "mqvrelwktsanobhcxujdg";
inline constexpr int CipherKeyLength = 21;

// Builds the key table once (the cipher functions call it themselves).
void InitCipherKey();

// Seeds the cipher's random generator (seeded once from the system's random source otherwise);
// for tests that need repeatable results.
void SeedCipherRandom(quint32 seed);

int SwapSpaceAndQuote(int code);

QString EncryptText94(const QString& text, qint32 offset);
QString DecryptText94(const QString& text, qint32 offset);
QString EncryptText93(const QString& text, qint32 offset);
QString DecryptText93(const QString& text, qint32 offset);
// EncryptText93 tried up to ten times until the result has no blank at either end (INI readers
// drop those); the tenth result is taken whatever it holds.
QString EncryptText93Trimmed(const QString& text, qint32 offset);
// Each line (ended by CR, or CR LF) enciphered with EncryptText94 and joined again with CR LF.
QString EncryptLines(const QString& text, qint32 offset);

} // namespace storage
