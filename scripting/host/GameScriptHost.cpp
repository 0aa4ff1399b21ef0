/*
 * Runs the game's scripts and carries out what they ask for. A run refills a script control with
 * the game's objects and code, calls the wrapper procedure, then reads the request fields of the
 * action object to show areas, open a frame, stop the game or show a dialog. control_ runs frame,
 * timer and typed code, while control2_ holds the component event procedures. The action requests
 * must be reset before each run and read after it, or an old request would be carried out again.
 * In the methods that run code, true means failure.
 */
#include "vbscript/VbError.h"

#include "platform/Error.h"
#include "scripting/host/GameScriptHost.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "scripting/host/ScriptErrorBoxes.h"
#include "storage/EngineStatus.h"
#include "storage/GameErrorBox.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"

namespace scripting::host {
namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kCreateObject = QStringLiteral("CreateObject");
// While a script without time-out runs, window events run this often so that a quit gets through.
constexpr auto kPollInterval = std::chrono::milliseconds(100);

// Blanks (spaces only) trimmed from both ends.
QString TrimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

// CodeText wraps the startup code in a Sub of this name and ExecuteVBScript runs it by the same
// name, so the two must agree.
const QString GameScriptHost::WrapperName = QStringLiteral("Procedure_that_is_going_to_be_executed");

GameScriptHost::GameScriptHost(HostGame& game, ScriptActionLink& action)
    : game_(game)
    , action_(action)
{
    // Both controls share the dialogs, the stop flag and the poll hook, so raising stop_ once
    // reaches whichever is running. Each starts with a time-out of 15000 milliseconds, that is 15
    // seconds.
    for (platform::ScriptControl* control : {&control_, &control2_}) {
        control->SetHost(&dialogs_);
        control->SetStopFlag(&stop_);
        control->SetPollHook([this] { PollWhileRunning(); });
        control->SetTimeout(15000);
    }
}

GameScriptHost::~GameScriptHost() = default;

void GameScriptHost::SetComponents(ScriptComponents* components)
{
    components_ = components;
    dialogs_.SetComponents(components);
}

void GameScriptHost::SetInputBox(InputBoxService* inputBox)
{
    dialogs_.SetInputBox(inputBox);
}

void GameScriptHost::InitializeScriptControls()
{
    for (platform::ScriptControl* control : {&control_, &control2_}) {
        // Each control has its own try, so a failure in the first doesn't keep the second from
        // being set up.
        try {
            control->SetLanguage(QString());
            control->SetLanguage(QStringLiteral("VBScript"));
        } catch (const platform::ScriptControlError& error) {
            storage::ReportGameErrorBox(QStringLiteral(" Unable to initialize the script controls. ") + error.error().description);
        }
    }
}

void GameScriptHost::SetScriptTimeout(int milliseconds)
{
    try {
        // An ordinary value goes to control_ alone; control2_ follows only when the time-out is
        // switched off. If control_ refuses the value, control2_ isn't reached.
        control_.SetTimeout(milliseconds);
        if (milliseconds == platform::ScriptControl::NoTimeout)
            control2_.SetTimeout(milliseconds);
    } catch (const platform::ScriptControlError&) {
        // A value the control refuses leaves its time-out as it was.
    }
}

void GameScriptHost::PollWhileRunning()
{
    // Only a script without a time-out needs this: any other ends by itself. Window events run
    // now and then, so that quitting the game is seen and ends the script.
    if (control_.Timeout() > 0 && control2_.Timeout() > 0)
        return;
    // A steady clock is used because a change of the system time must not stall the polling or
    // hurry it.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll_ < kPollInterval)
        return;
    // Set before the events run, so that a script started from one of them doesn't poll again at
    // once.
    lastPoll_ = now;
    platform::LetEventsRun();
    if (game_.GameStopping())
        stop_ = true;
}

bool GameScriptHost::IsTestRun() const
{
    return game_.RunningFromEditor();
}

void GameScriptHost::ReportScriptError(int kind, const QString& description)
{
    // A quit can itself end a script with an error, and no box should appear for that.
    if (game_.GameStopping())
        return;
    const platform::MessageAnswer answer
        = platform::Messages().show(ScriptErrorBox(ScriptErrorKind(kind), description, IsTestRun()));
    if (answer == platform::AnswerCancel)
        game_.StopGameAndShowMenus();
}

// Returns true when the control could not be reset or the run failed. Code that is blank, or
// skipped because the game is stopping, counts as no failure and gives false.
bool GameScriptHost::ExecuteVBScript(const QString& code, bool bResetLastClickPosition)
{
    if (game_.GameStopping())
        return false;
    // The stripped copy serves only to see whether there is anything to run; the control gets the
    // code as written. Line breaks and spaces alone count as empty, while a tab counts as code.
    QString bare = code;
    bare.remove(CRLF);
    if (TrimBlanks(bare).isEmpty())
        return false;
    if (bResetLastClickPosition)
        game_.SaveClickPos(0, 0);
    // A script still running on the control (a run started while another waits) can't be
    // replaced: the busy box is shown and the newer run is skipped, rather than running the
    // older script a second time.
    stop_ = false;
    if (fill(control_, code) == Filling::ResetFailed)
        return true;
    try {
        control_.Run(WrapperName);
    } catch (const platform::ScriptControlError& error) {
        // Lowered again before the report, so that a stop meant for this run can't end a later one
        // on either control.
        stop_ = false;
        ReportScriptError(int(ScriptErrorKind::Run), error.error().description);
        return true;
    }
    return false;
}

// Builds the whole text for a control: the wrapper Sub around the startup code, then the enabled
// plugins' procedures, then the project's. VBScript allows no procedure inside another, so the
// startup code must be plain statements, and the procedures it calls have to follow the wrapper.
QString GameScriptHost::CodeText(const QString& sStartupCode) const
{
    QString text = QStringLiteral("Sub ") + WrapperName + CRLF + CRLF + sStartupCode + CRLF + CRLF
        + QStringLiteral("End Sub") + CRLF;
    if (plugins_) {
        for (const PluginScripts& plugin : plugins_->EnabledPluginScripts())
            text += plugin.GlobalProcedures + CRLF;
    }
    text += CRLF + game_.ProjectProceduresCode();
    return text;
}

// Shows the code about to run and asks whether to do so again next time. The display text is built
// separately from the text that is run: encrypted plugins are left out of it, though their
// procedures still go to the control. Interception stays on only after a Yes.
void GameScriptHost::Intercept(const QString& sStartupCode)
{
    // The host's flag and the game's checks go off together, so that the two always agree.
    auto switchOff = [this] {
        intercept_ = false;
        game_.SetInterceptChecks(false);
    };
    if (!game_.RunningFromEditor()) {
        switchOff();
        platform::ShowMessage(QStringLiteral("The code interception function is not available in the compiled "
                                             "version of the project."),
                              platform::MessageIcon::Information, QStringLiteral("Not Available"));
        return;
    }
    QString display = CRLF + CRLF + CRLF + CRLF + QStringLiteral("Sub ") + WrapperName + CRLF + sStartupCode + CRLF
        + QStringLiteral("End Sub") + CRLF + CRLF + CRLF + CRLF + CRLF;
    if (plugins_) {
        for (const PluginScripts& plugin : plugins_->EnabledPluginScripts()) {
            if (!plugin.Encrypted)
                display += plugin.GlobalProcedures + CRLF;
        }
    }
    display += CRLF + game_.ProjectProceduresCode();
    if (editor_)
        editor_->ShowInterceptedCode(display);
    const platform::MessageAnswer answer = platform::ShowMessage(
        QStringLiteral("Do you wish to intercept the next code execution as well?"), platform::MessageIcon::Question,
        QStringLiteral("Intercept Next Code Execution"), platform::MessageButtons::YesNo);
    if (answer != platform::AnswerYes)
        switchOff();
}

// Resets the control, then adds the objects and the code, and reports errors itself. ResetFailed
// means the control still holds what it had before; Failed means the reset worked but a later step
// did not, so the old content is gone.
GameScriptHost::Filling GameScriptHost::fill(platform::ScriptControl& control, const QString& sStartupCode)
{
    try {
        control.Reset();
    } catch (const platform::ScriptControlError& error) {
        ReportScriptError(int(ScriptErrorKind::Busy), error.error().description);
        return Filling::ResetFailed;
    }
    // The objects go in before the code: the engine binds names when it compiles, so a procedure
    // that assigns a variable by its name must know that name then.
    auto addObjects = [&] {
        control.AddObject(QStringLiteral("Action"), action_.ScriptObject(), true);
        for (const GameScriptObject& entry : game_.VariableObjects())
            control.AddObject(entry.name, entry.object.get(), entry.global);
        for (const GameScriptObject& entry : game_.GameObjects())
            control.AddObject(entry.name, entry.object.get(), entry.global);
        if (game_.ReferenceAllControlsMode() == 2) {
            const GameScriptObject entry = game_.SoftwareObjects();
            if (entry.object)
                control.AddObject(entry.name, entry.object.get(), true);
        }
    };
    try {
        addObjects();
        // Built before the interception, so the text that goes to the control is settled before
        // the user sees it.
        const QString text = CodeText(sStartupCode);
        if (intercept_)
            Intercept(sStartupCode);
        // When CreateObject isn't allowed, code that calls it is not added. The check covers the
        // whole text, so a call in a plugin's or the project's procedures has the same effect as
        // one in the startup code.
        if (storage::IsCreateObjectAllowed()) {
            control.AddCode(text);
        } else if (!control.AddCodeUnlessItCalls(text, kCreateObject)) {
            platform::Messages().show(CreateObjectRefusedBox());
            // What the refused code declared goes with a second reset.
            control.Reset();
            // The reset took the objects away too, so they are added again. The empty wrapper
            // gives the following Run a procedure to find: it does nothing, and the refused script
            // isn't reported a second time as a run error.
            addObjects();
            control.AddCode(QStringLiteral("Sub ") + WrapperName + CRLF + QStringLiteral("End Sub"));
        }
    } catch (const platform::ScriptControlError& error) {
        ReportScriptError(int(ScriptErrorKind::Fill), error.error().description);
        return Filling::Failed;
    }
    return Filling::Done;
}

void GameScriptHost::AddCodeToScriptControl(platform::ScriptControl& control, const QString& sStartupCode)
{
    // The result is dropped; the caller learns of a failure only through the box that fill shows.
    fill(control, sStartupCode);
}

void GameScriptHost::ExecuteOnLoadVBScript()
{
    // The plugins' code comes first and the project's own last, joined into one script. They share
    // one wrapper Sub, so an unhandled error in one piece also ends those after it.
    QString collected;
    if (plugins_) {
        for (const PluginScripts& plugin : plugins_->EnabledPluginScripts()) {
            if (!plugin.OnLoadCode.isEmpty())
                collected += plugin.OnLoadCode + CRLF;
        }
    }
    // Comes before the early return, so old requests are cleared even when there is nothing to
    // run. The requests made by the on-load code are not carried out here.
    action_.ResetModule();
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    if (collected.isEmpty() && !(settings.ExecuteScriptOnLoad && !settings.ScriptOnLoad.isEmpty()))
        return;
    ExecuteVBScript(collected + (settings.ExecuteScriptOnLoad ? settings.ScriptOnLoad : QString()), true);
}

bool GameScriptHost::ExecuteVBScriptAndConsequences(const QString& code, bool bResetLastClickPosition)
{
    // Clears what an earlier script asked for. After a failure the consequences are skipped,
    // including requests made before the error.
    action_.ResetModule();
    if (ExecuteVBScript(code, bResetLastClickPosition))
        return true;
    ExecuteConsequences();
    return false;
}

void GameScriptHost::ResolveLastVisitedFrame()
{
    if (action_.Requests().sFrameToLoad.toLower() != QStringLiteral("last visited frame"))
        return;
    QStringList& history = game_.FramesHistory();
    // With a history of A, B, C, the last entry C is dropped and B becomes the frame to load. With
    // fewer than two entries there is nothing to go back to, so the request is cleared and no
    // frame is opened.
    if (history.size() < 2) {
        action_.SetFrameToLoad(QString());
        return;
    }
    history.removeLast();
    action_.SetFrameToLoad(history.last());
}

void GameScriptHost::OpenRequestedFrame(const ActionRequests& requests)
{
    // No new frame is coming, so the timed events are started here for the frame that stays.
    if (requests.sFrameToLoad.isEmpty()) {
        timedEvents_.StartTimedEvents();
        return;
    }
    // The duration decides: with 0 the frame opens without a transition, whatever transition
    // number was asked for. Otherwise the first step must come before the frame is opened.
    if (requests.dTransitionDuration != 0) {
        game_.TransitionStep1(requests.iTransitionNumber);
        game_.OpenFrame(requests.sFrameToLoad, true, requests.iTransitionNumber, requests.dTransitionDuration);
    } else {
        game_.OpenFrame(requests.sFrameToLoad, false, 0, 0);
    }
}

// Returns false once the game has begun to unload, and the caller must then do nothing more. A
// stop request wins over a frame request.
bool GameScriptHost::ApplyAreasAndFrameRequests()
{
    game_.ShowOrNotShowAreas();
    if (action_.Requests().bStopGame) {
        game_.StartUnloading();
        return false;
    }
    ResolveLastVisitedFrame();
    // Asked for anew, because ResolveLastVisitedFrame may just have replaced or cleared the frame
    // name.
    OpenRequestedFrame(action_.Requests());
    return true;
}

void GameScriptHost::ExecuteConsequences()
{
    if (!ApplyAreasAndFrameRequests())
        return;
    // Read after the frame opened: the new frame's scripts may have asked for a dialog.
    const ActionRequests after = action_.Requests();
    // When both dialogs are asked for, only the load window is shown.
    if (after.bPopupLoadGame)
        game_.ShowLoadGameWindow(false);
    else if (after.bPopupSaveGame)
        game_.ShowSaveGameWindow();
}

// Empty code is enough to load the procedures: the control then gets an empty wrapper followed by
// those of the plugins and the project.
void GameScriptHost::AddCodeToComponentScriptControl(const QString& code)
{
    fill(control2_, code);
}

void GameScriptHost::BuildAllEventsList()
{
    // Reads the procedures from control2_, so that control must be filled first.
    if (components_)
        components_->BuildAllEventsList(control2_);
}

void GameScriptHost::ResetComponents()
{
    if (components_)
        components_->ResetComponents();
}

void GameScriptHost::LoadPlugins()
{
    if (plugins_)
        plugins_->LoadPlugins();
}

void GameScriptHost::TimedEvent_Timer(int n)
{
    try {
        if (game_.GameStopping())
            return;
        // Numbers start at 1. The range is checked again here because an earlier event of the same
        // round may have shortened the list.
        if (n < 1 || n > timedEvents_.HighestTimedEventNumber())
            return;
        // A copy, since the code it runs may open a frame and so change or remove the events.
        const TimedEventRecord record = timedEvents_.Record(n);
        if (!record.Active || record.Code.isEmpty())
            return;
        // Switched off before the run, so that a one-time event can't come due again while its own
        // code is still running.
        if (!record.RepeatForever)
            timedEvents_.Deactivate(n);
        const bool failed = ExecuteVBScriptAndConsequences(record.Code, true);
        // A failing event runs no more (the opening of a frame may have removed it already).
        if (failed && n <= timedEvents_.HighestTimedEventNumber())
            timedEvents_.Deactivate(n);
    } catch (const std::exception& error) {
        storage::ReportGameErrorBox(QStringLiteral(" Error in TimedEvent_Timer. ") + platform::ErrorText(error));
    }
}

void GameScriptHost::TimerObject_Timer(const ScriptTimers::Due& due)
{
    // A timer that an earlier procedure of this round unloaded, or unloaded and loaded again under
    // its number, does not run.
    if (!scriptTimers_.IsStillLoaded(due))
        return;
    const int n = due.n;
    try {
        if (game_.GameStopping()) {
            scriptTimers_.Timer(n).setEnabled(false);
            return;
        }
        action_.ResetModule();
        // The code is just the name of the procedure: timer 3 runs "TimerObject3", which the
        // wrapper then calls.
        const bool failed = ExecuteVBScript(QStringLiteral("TimerObject%1").arg(n), true);
        // A timer whose procedure fails would show the same box at every tick: it stops instead.
        if (failed && scriptTimers_.IsStillLoaded(due))
            scriptTimers_.Timer(n).setEnabled(false);
        // Done even after a failed run. Unlike a timed event, a timer object doesn't open the load
        // or save window.
        ApplyAreasAndFrameRequests();
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to execute the procedure named TimerObject%1. %2")
                                  .arg(n)
                                  .arg(platform::ErrorText(error)),
                              platform::MessageIcon::Critical, QStringLiteral("Error Executing VBScript Code"));
        if (scriptTimers_.IsStillLoaded(due))
            scriptTimers_.Timer(n).setEnabled(false);
    }
}

void GameScriptHost::RunDueTimers()
{
    // Nothing is taken while a script runs, so ticks that are due wait for a later call instead of
    // being lost.
    if (control_.IsRunning())
        return;
    // The due numbers are collected before the first one runs, and each run can change the timers.
    // That is why both handlers check again that theirs still counts.
    for (const int n : timedEvents_.TakeDue())
        TimedEvent_Timer(n);
    for (const ScriptTimers::Due& due : scriptTimers_.TakeDue())
        TimerObject_Timer(due);
}

void GameScriptHost::mnuExecuteVBScript_Click()
{
    // Declared outside the try so that the error box can show the code that was typed.
    QString typed;
    try {
        const QString remembered = storage::ReadProjectSetting(storage::ProjectSectionKey::ExecuteVBScriptCode);
        std::optional<QString> code;
        // A test run types the code into the script editor; without one (a game, or an editor that
        // offers none) the system's input box asks for it.
        if (IsTestRun() && editor_) {
            code = editor_->EditCodeToExecute(remembered);
        } else {
            const QString prompt = QStringLiteral("Enter the VBScript code that you want to execute and then click OK.")
                + CRLF + CRLF + QStringLiteral("For example, to retrieve the value of a variable, use the following code:")
                + CRLF + CRLF + QStringLiteral("                MsgBox VARIABLE_NAME") + CRLF + CRLF;
            const std::optional<std::u16string> answer = dialogs_.inputBox(
                vb::InputBoxCall{prompt.toStdU16String(), u"Execute VBScript Code (for advanced users)",
                                 remembered.toStdU16String(), std::nullopt, std::nullopt});
            if (answer)
                code = QString::fromStdU16String(*answer);
        }
        typed = code.value_or(QString());
        // A cancelled box and an empty text end alike, and the remembered code stays as it was.
        if (typed.isEmpty())
            return;
        ExecuteVBScriptAndConsequences(typed, true);
        // Stored after the run, whatever its result: a script error is reported by then and
        // doesn't prevent it, but an exception does.
        storage::WriteProjectSetting(storage::ProjectSectionKey::ExecuteVBScriptCode, typed);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to execute the following VBScript code:") + CRLF + CRLF + typed + CRLF
                                  + CRLF + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error Executing VBScript Code"));
    }
}

void GameScriptHost::mnuEditProcedures_Click()
{
    if (!game_.RunningFromEditor()) {
        platform::ShowMessage(QStringLiteral("This command is not available in the compiled version of the project."),
                              platform::MessageIcon::Information, QStringLiteral("Not Available"));
        return;
    }
    if (editor_)
        editor_->EditProjectProcedures();
    // The order matters: the edited procedures are loaded first, then put into control2_, and only
    // then is the events list read from that control. control_ needs no such step, as each run
    // fills it anew.
    game_.LoadProjectProcedures();
    AddCodeToComponentScriptControl(QString());
    BuildAllEventsList();
}

} // namespace scripting::host
