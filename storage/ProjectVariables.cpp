/*
 * Keeps the project's variables in memory, as whole numbers in one collection and variants in
 * another, and lets callers load, change, look up and list them. LoadVariables fills both from
 * Config/Variables and then adds the names supplied by the enabled plugins, with every variable
 * starting at 0. The change functions only work on variables that exist and report a missing name
 * instead of creating it. All functions share the one state behind ProjectVariables(), so a load
 * replaces what the others see.
 */
#include "storage/ProjectVariables.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/NameReportBatch.h"
#include "storage/GameErrorBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectVariablesFile.h"

namespace storage {
namespace {

// Inside a batch (a save being loaded, a list of variables being set) one box names them all.
void ReportMissingVariable(const QString& name, platform::MessageRequests& problems)
{
    // Builds the final box from the joined names, in the singular for a count of 1 and in the
    // plural otherwise.
    const auto box = [](const QString& names, qsizetype count) {
        if (count == 1)
            return GameErrorBox(QStringLiteral(" Unable to change the value of the following variable: ") + names +
                                        QStringLiteral(". The variable may have been removed during the project creation."));
        return GameErrorBox(QStringLiteral(" Unable to change the value of the following variables: ") + names +
                                    QStringLiteral(". The variables may have been removed during the project creation."));
    };
    platform::ReportName(QStringLiteral("missing variable"), name, box, problems);
}

// Gives the text shown for a variant in the status list; an empty or unconvertible value shows as
// nothing after the equals sign.
QString VariantText(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    // Tested before the general conversion, because Qt would turn a bool into "true" or "false" in
    // small letters.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.canConvert<QString>())
        return value.toString();
    return QString();
}

const QString IntegerHeader = QStringLiteral(
    "-------------------------- INTEGER VARIABLES: --------------------------             ");
const QString VariantHeader = QStringLiteral(
    "-------------------------- VARIANT VARIABLES: --------------------------             ");

} // namespace

// Created at the first call and shared by all callers, who get a reference and so change the state
// itself.
ProjectVariableState& ProjectVariables()
{
    static ProjectVariableState state;
    return state;
}

// Empties Disappear as well, which LoadVariables leaves alone.
void ResetProjectVariables()
{
    ProjectVariables().Variables.Clear();
    ProjectVariables().VariablesVariant.Clear();
    ProjectVariables().Disappear.Clear();
}

// The hooks start out unset; LoadVariables tests enabledPluginVariables before calling it, so a
// program without plugins can leave it empty.
ProjectVariableSeams& VariableSeams()
{
    static ProjectVariableSeams seams;
    return seams;
}

// Clears both collections before reading, so a failed load leaves only the variables read before
// the error and none from the plugins. The error is returned as well as shown, and the path is
// marked as failed.
std::optional<platform::FileError> LoadVariables(platform::MessageRequests& problems)
{
    ProjectVariableState& state = ProjectVariables();
    state.Variables.Clear();
    state.VariablesVariant.Clear();
    const QString path = platform::ResolveInFolder(ProjectPaths().ConfigPath, "Variables");
    try {
        int itemNumber = 1;
        try {
            if (ProjectPaths().ConfigPath.isEmpty())
                throw platform::FileError(QStringLiteral("Config/Variables"), QStringLiteral("Reading"),
                                          QStringLiteral("no project is open"));
            ReadVariablesList(path, [&](const QString& name, bool variant) {
                // Raised before Add, so that a rejected name is reported under its own number: the
                // first variable counts as item 2.
                ++itemNumber;
                if (variant)
                    state.VariablesVariant.Add(name, QVariant(qint16(0)), name);
                else
                    state.Variables.Add(name, 0, name);
            });
        } catch (const vb::VbError&) {
            // Turned into a FileError so that a name clash takes the same way out as a read error:
            // one mark, one box, one return.
            throw platform::FileError(path, QStringLiteral("Reading item %1").arg(itemNumber),
                                      QStringLiteral("a variable of that name is already declared"));
        }
        // Reached only when the whole list was read and added.
        MarkLoaded(path);
    } catch (const platform::FileError& error) {
        MarkLoadFailed(path, error);
        problems.append(GameErrorBox(QStringLiteral(
            " Unable to load the list of variables. There may be a variable that has un unsupported name, or there "
            "may be two variables that have the same name (check also the global variables that are declared in "
            "the enabled plugins).")));
        return error;
    }
    // Runs after the file, so a variable declared in the project comes first and a plugin's name
    // for it is passed over. Without the existence checks, Add would raise the duplicate error
    // here, outside the try block. The same check covers two plugins that share a name.
    if (VariableSeams().enabledPluginVariables) {
        for (const PluginVariableNames& plugin : VariableSeams().enabledPluginVariables()) {
            for (const QString& name : plugin.integerNames) {
                if (!DoesIntergerVariableExist(name))
                    state.Variables.Add(name, 0, name);
            }
            for (const QString& name : plugin.variantNames) {
                if (!DoesVariantVariableExist(name))
                    state.VariablesVariant.Add(name, QVariant(qint16(0)), name);
            }
        }
    }
    return std::nullopt;
}

// A NewValue of -1 means "invert" unless bNeverInvertValue is set, in which case -1 is stored like
// any other number.
void ChangeVariableValue(const QString& VariableName, qint16 NewValue, bool bNeverInvertValue,
                         platform::MessageRequests& problems)
{
    if (!ProjectVariables().Variables.ContainsKey(VariableName) || VariableName.isEmpty()) {
        ReportMissingVariable(VariableName, problems);
        return;
    }
    // A reference into the collection, so setValue changes the stored variable.
    ClassVariable& variable = ProjectVariables().Variables.Item(VariableName);
    if (NewValue != -1 || bNeverInvertValue)
        variable.setValue(NewValue);
    else
        variable.setValue(variable.Value() ^ 1);
}

// Has no inverting form: a -1 is stored as it is.
void ChangeVariableVariantValue(const QString& VariableName, const QVariant& NewValue,
                                platform::MessageRequests& problems)
{
    if (!ProjectVariables().VariablesVariant.ContainsKey(VariableName) || VariableName.isEmpty()) {
        ReportMissingVariable(VariableName, problems);
        return;
    }
    ProjectVariables().VariablesVariant.Item(VariableName).setValue(NewValue);
}

// Searches by exact name, capitals included, and gives -32000 when nothing matches. A variable
// that really holds -32000 can't be told apart from a missing one.
qint16 GetVariableValue(const QString& VariableName)
{
    for (const auto& variable : ProjectVariables().Variables) {
        if (variable->Name() == VariableName)
            return variable->Value();
    }
    return -32000;
}

// Ignores case, so "Score" and "SCORE" count as the same variable. LoadVariables relies on this to
// pass over plugin names that are already there.
bool DoesIntergerVariableExist(const QString& sVariableName)
{
    for (const auto& variable : ProjectVariables().Variables) {
        if (variable->Name().compare(sVariableName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Looks only among the variants; an integer variable of the same name doesn't count.
bool DoesVariantVariableExist(const QString& sVariableName)
{
    for (const auto& variable : ProjectVariables().VariablesVariant) {
        if (variable->Name().compare(sVariableName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Eight lines are fixed, the introduction, the headers and the blank ones, so the list is never
// empty even without variables.
QStringList VariablesStatusLines()
{
    QStringList lines;
    lines << QStringLiteral(
        "This window allows you to view the value of all the project variables. To create a new project variable, "
        "click \"Project Variables...\" from the frame editor menu. To manually change the value of a variable, "
        "click \"Execute VBS code...\" from the Debug menu, and then enter: \"VARIABLE_NAME = NEW_VALUE\" (without "
        "the quotes).");
    lines << QString() << QString() << IntegerHeader << QString();
    for (const auto& variable : ProjectVariables().Variables)
        lines << variable->Name() + QStringLiteral(" = ") + QString::number(variable->Value());
    lines << QString() << VariantHeader << QString();
    for (const auto& variable : ProjectVariables().VariablesVariant)
        lines << variable->Name() + QStringLiteral(" = ") + VariantText(variable->Value());
    return lines;
}

platform::MessageRequests VariablesStatusBoxes()
{
    const auto box = [](const QString& text) {
        return platform::MessageRequest{QStringLiteral("Variables Status"), text, platform::MessageIcon::Information,
                                        platform::MessageButtons::Ok};
    };
    const QStringList lines = VariablesStatusLines();
    platform::MessageRequests boxes;
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += lines[i] + u'\n';
        const bool last = i == lines.size() - 1;
        // The last line never closes a box here, since the code after the loop does that. Exactly
        // 25 lines therefore give one box, not a second one without variables.
        if ((i + 1) % 25 == 0 && !last) {
            boxes << box(text);
            // Each further box opens with a row of 52 blanks, which isn't counted among its 25
            // lines.
            text = QString(52, u' ') + u'\n';
        }
    }
    boxes << box(text + u'\n');
    return boxes;
}

} // namespace storage
