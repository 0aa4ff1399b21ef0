#pragma once
// The game's project variables: integer variables (16-bit, set by hotspot actions, deciding
// hotspot visibility) and variant variables (for scripts), both keyed by name without regard to
// case, rebuilt at 0 from Config/Variables and the enabled plugins' lists on every game reset;
// and the removed-hotspot list, which has no keys.
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "storage/VariableCollections.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace storage {

struct ProjectVariableState {
    VariablesCollection Variables;       // integer variables, keyed by name
    VariantCollection VariablesVariant;  // variant variables, keyed by name
    VariablesCollection Disappear;       // removed hotspots: frame name and hotspot number, no keys
};

ProjectVariableState& ProjectVariables();
void ResetProjectVariables();

// The variable names that one enabled plugin declares.
struct PluginVariableNames {
    QStringList integerNames;
    QStringList variantNames;
};
// The enabled plugins' variable lists in the order of the plugins table; none until plugin
// loading installs its provider.
struct ProjectVariableSeams {
    std::function<QList<PluginVariableNames>()> enabledPluginVariables;
};
ProjectVariableSeams& VariableSeams();

// Empties both collections and builds them again at 0: the names of Config/Variables, then each
// plugin's names that the project doesn't declare already. On a failure (a missing or unreadable
// list, a name twice) adds the game's error box to problems, keeps the variables added before it,
// adds no plugin variable, and returns the error.
std::optional<platform::FileError> LoadVariables(platform::MessageRequests& problems);

// Sets an integer variable (name in any case); -1 inverts the value (exclusive-or 1) unless
// bNeverInvertValue. A missing variable changes nothing and adds the game's error box to problems;
// while a platform::NameReportBatch is open, the batch adds one box naming every missing variable
// to its own list instead.
void ChangeVariableValue(const QString& VariableName, qint16 NewValue, bool bNeverInvertValue,
                         platform::MessageRequests& problems);
// Sets a variant variable to a copy of the value; a missing variable is reported the same way.
void ChangeVariableVariantValue(const QString& VariableName, const QVariant& NewValue,
                                platform::MessageRequests& problems);

// The value of the first integer variable whose name equals VariableName exactly (case counts);
// -32000 when there is none.
qint16 GetVariableValue(const QString& VariableName);

bool DoesIntergerVariableExist(const QString& sVariableName);
bool DoesVariantVariableExist(const QString& sVariableName);

// The lines of the debug menu's variables listing (0 to integer + variant + 7).
QStringList VariablesStatusLines();
// The listing cut into its information boxes titled "Variables Status", 25 lines to a box, in the
// order the debug menu shows them.
platform::MessageRequests VariablesStatusBoxes();

} // namespace storage
