#pragma once
// The few registry reads and writes the programs make. The user's documents folder, which the
// saved-games code asks for through the Shell Folders value "Personal", comes from the system;
// every other value lives in the per-user settings store (application "Registry", one section
// per hive and key path).
#include <QString>
#include <QtGlobal>

namespace platform {

// The handles of the predefined keys, as callers pass them.
enum RegistryHive : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

// The value's text, cut before its first NUL character; empty when the hive, the key or the
// value is missing or the value is not text. Nothing is reported.
QString RegReadString(quint32 hive, const QString& keyPath, const QString& valueName);

// Writes the data as a text value, creating the key when it is missing. Failures are not reported.
void RegWriteString(quint32 hive, const QString& keyPath, const QString& valueName, const QString& data);

} // namespace platform
