#pragma once
// The value of a variant variable as a saved game stores it: one item of the sequential file in
// the writer's notation of the value's kind. In memory a variant variable is a QVariant:
//   invalid QVariant      the empty value (an empty line)
//   nullptr               the null value (#NULL#)
//   bool                  #TRUE# / #FALSE#
//   integers and doubles  the number, bare, "." as decimal point
//   QString               the text in double quotes
//   QDateTime/QDate/QTime #yyyy-mm-dd hh:mm:ss#, a part that is zero left out
//   VariantErrorValue     #ERROR code#
// Anything else (an object, an array) has no notation and is stored as the text
// "INTERNAL-IGNORE-VALUE", which a load skips so the variable keeps its reset value. A bare number
// comes back as a 16-bit integer when it is whole and fits, else a 32-bit integer, else a double.
#include "platform/SequentialFile.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

namespace storage {

// An error value of the scripting language (the Error subtype), kept by its code.
struct VariantErrorValue {
    int code = 0;
    friend bool operator==(const VariantErrorValue&, const VariantErrorValue&) = default;
};

inline const QString IgnoredVariantValue = QStringLiteral("INTERNAL-IGNORE-VALUE");

// The item that stands for the value; the ignore marker for a value without notation (and for a
// text holding a double quote, which the file cannot hold inside a quoted item).
platform::SequentialItem SavedVariantItem(const QVariant& value);

// The value an item stands for; nothing for the ignore marker. Throws platform::FileError (step
// "Reading", naming fileName) for a number or date that cannot be read.
std::optional<QVariant> VariantFromSavedItem(const platform::SequentialItem& item, const QString& fileName);

} // namespace storage

Q_DECLARE_METATYPE(storage::VariantErrorValue)
