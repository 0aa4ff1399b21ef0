// Writes the help page of the script object "Action": action_help_page <path of action.htm>.
// The members, their order and their parameters come from the engine's own member table
// (VBScriptActionModule::Members), so the page always lists what scripts can call; the notes below
// add a sentence for each, and a member without a note (or a note without a member) stops the
// build, so that the page cannot drift from the engine.
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "scripting/action/VBScriptActionModule.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <cstdio>

namespace {

// Builds one HTML page out of three sources: the engine's member table, the hand-written notes and
// the hand-written groups. main lets Page compare the three by member name before any HTML is
// made, and a member that is unknown, placed twice, left out of the groups or without a note
// yields an empty text, exit code 1 and no write. When they agree, Page walks the groups twice,
// first for the linked contents list and then for the sections, taking names and parameters from
// the table and the sentence from the notes. The order on the page is therefore that of the groups
// and not that of the table. Both tables are function-local statics, built on first use and only
// read afterwards.
struct Group {
    // Goes into the page as it stands, both in the contents list and in the section heading, so a
    // character special to HTML has to be written here as an entity.
    const char* title;
    // Serves as the id of the section heading and as the target of the contents link. Member names
    // are ids on the same page too, so an anchor must differ from the other anchors and from every
    // member name.
    const char* anchor;
    // Exact member names in the order in which the section shows them. Each member of the engine's
    // table has to stand in exactly one group, otherwise Page refuses to build.
    QList<QString> members;
};

// What each member does, in words for authors (HTML, ASCII only).
const QHash<QString, QString>& Notes()
{
    // Page looks notes up by the exact spelling of the table's name, case included, so a key
    // "quit" would not serve the member Quit. If a key is entered twice, the last entry stands, as
    // each insertion into a QHash replaces the value before it. The text is put into the page
    // without escaping, which is why tags work in it and why the multiplication sign is written as
    // an entity: it keeps the source ASCII and survives the conversion to Latin-1 in main.
    static const QHash<QString, QString> notes = {
        {"sFrameToLoad",
         "The frame to open when the script ends; empty for none. The text <code>last visited frame</code> "
         "goes back to the frame seen before this one."},
        {"iHotspotNumber", "The number of the hotspot whose action runs the script; 0 after <code>GoToFrame</code>."},
        {"iTransitionNumber", "The transition of the frame change: 0 none, 1 alphablending, 2 to 5 the slides."},
        {"bStopGame", "True quits the game when the script ends."},
        {"bPopupLoadGame", "True opens the load-game dialog when the script ends."},
        {"bPopupSaveGame", "True opens the save-game dialog when the script ends."},
        {"dTransitionDuration", "The length of the transition in seconds; 0 opens the frame without a transition."},
        {"PopupSaveGame", "Opens the save-game dialog when the script ends."},
        {"PopupLoadGame", "Opens the load-game dialog when the script ends."},
        {"GoToFrame",
         "Opens the frame when the script ends, with a transition of the given length (seconds) and number (0 "
         "none, 1 alphablending, 2 to 5 the slides). A frame name of <code>last visited frame</code> goes "
         "back."},
        {"ResetRemovedHotspots",
         "Forgets every hotspot removed so far in the game, so that each may show again; call "
         "<code>UpdateHotspotsState</code> to show them now."},
        {"ResetModule", "Cancels the requests made so far by the script: no frame to open, no dialog, no quitting."},
        {"StopEverything",
         "Stops the game at once, during the script: videos, sounds, timers and timed events end and the "
         "game's menus show."},
        {"Message",
         "Shows the text in the game's message strip at the bottom of the scene; it goes after a time that "
         "grows with its length. The text <code>[HIDE]</code> hides a message that is showing."},
        {"AddItem",
         "Puts the inventory item of that name into the inventory; True as the second value keeps the "
         "inventory from popping up."},
        {"SendEmail", "Opens the player's mail program with a new message to the address."},
        {"OpenURL", "Opens the address in the player's web browser."},
        {"OpenFile", "Opens a file with its usual program; a bare name is a file of the project's External folder."},
        {"OpenExeFileAndWait",
         "Runs a program (a bare name is a file of the External folder) and waits until it ends; the game "
         "window is disabled meanwhile."},
        {"LoadAPicture",
         "Loads a picture file into a control's picture (a picture box or image of the game window); an empty "
         "name clears it."},
        {"LoadGraphicFile",
         "Loads a picture file and returns the picture; an empty name gives the empty picture, a missing file "
         "no object."},
        {"GetHotspotNumber", "The number of the hotspot whose action runs the script."},
        {"GetPath",
         "A folder of the game, with a closing separator: 0 the game folder, 1 the root folder, 2 External, 3 "
         "Config, 4 Areas, 5 Frames, 6 FramesData, 7 Icons; any other number gives External."},
        {"HideInventoryButton", "Hides the inventory button (projects with the drop-down inventory only)."},
        {"ShowInventoryButton", "Shows the inventory button again (projects with the drop-down inventory only)."},
        {"GetClickPositionX", "The horizontal position of the last click in the scene, in pixels."},
        {"GetClickPositionY", "The vertical position of the last click in the scene, in pixels."},
        {"GetTransitionsStatus", "True when frame transitions are on in the player's options."},
        {"GetEffectsStatus", "True when real-time effects (rippling water) are on in the player's options."},
        {"InvertTransitionsStatus", "Switches frame transitions on or off, as the player's menu command does."},
        {"InvertEffectsStatus", "Switches real-time effects on or off, as the player's menu command does."},
        {"RemoveAllItems", "Empties the inventory."},
        {"RemoveItem",
         "Removes the last inventory item of that name (any case); True as the second value removes every item "
         "of that name."},
        {"CreateObject",
         "Creates nothing: use VBScript's own <code>CreateObject</code>, which the project must allow (section "
         "<code>[General]</code>, <code>AllowCreateObject=1</code> in <code>Config/More</code>)."},
        {"LoadControl",
         "Loads the next element of a control array of the game window, a hidden copy of its element 0: "
         "<code>LoadControl TextBoxObject(0)</code>; also for check, list, picture and image boxes, lines, "
         "shapes, file, folder and drive lists and script timers (see <a href=\"scripts.htm#controls\">Controls "
         "made by scripts</a>). True when it worked; an element that is loaded already cannot be loaded again, "
         "so <code>LoadControl ListBoxObject(1)</code> with element 1 loaded is False and adds nothing."},
        {"UnloadControl", "Unloads an element above 0 that <code>LoadControl</code> loaded; True when it worked."},
        {"GetVHVersion", "The program's version as a text, for example <code>Version 4.7.1</code>."},
        {"ChangeDisplayResolution",
         "Asks for a display of 640 &times; 480 (1), 800 &times; 600 (2) or 1024 &times; 768 (3). The screen's "
         "own mode is not changed: the game is drawn scaled to it, its aspect ratio kept."},
        {"ChangeDisplayResolutionOnLoadGame",
         "The resolution (as for <code>ChangeDisplayResolution</code>) to set when the player loads a saved "
         "game."},
        {"GetDisplayResolutionX", "The width of the desktop in pixels."},
        {"GetDisplayResolutionY", "The height of the desktop in pixels."},
        {"GetProjectWidth", "The width of the game's scene in pixels."},
        {"GetProjectHeight", "The height of the game's scene in pixels."},
        {"GetProjectName", "The project's name."},
        {"GetProjectTitle", "The game's title."},
        {"GetNumberOfFrames", "The number of frames of the project (in the editor; a packaged game answers 0)."},
        {"IsRunningFromEditor", "True during a test run from the editor."},
        {"AllowControlsReferencesNextTime",
         "From the next script on, every control of the game window can be reached by its name (through "
         "<code>SoftwareObjects</code>)."},
        {"DoNotAllowControlsReferencesNextTime",
         "From the next script on, the game window's controls are no longer reachable by name."},
        {"GetCurrentFrameName", "The name of the frame on screen."},
        {"GetMergedHotspotIndex",
         "The number of the first hotspot of the current frame when frames are merged (1 otherwise)."},
        {"GetMergedTextIndex",
         "The number of the first text of the current frame when frames are merged (1 otherwise)."},
        {"Quit", "Quits the game when the script ends."},
        {"CreateTimedEvent",
         "Runs the code after the given number of seconds (at most 65), once or, with True as the third value, "
         "again and again; returns the event's number."},
        {"RemoveTimedEvent", "Removes the timed event of that number before it runs again."},
        {"SaveParameter",
         "Stores a value under a name for this game on the player's computer; it stays after the game ends."},
        {"LoadParameter", "Reads a value stored with <code>SaveParameter</code>; the default when none was stored."},
        {"ChangeDefaultCursor",
         "Sets the mouse pointer of the game to a cursor file of the Icons folder; <code>default</code> or an "
         "empty text restores the standard pointer."},
        {"ReadINI",
         "Reads a value from an INI file (a bare name is a file of the External folder); empty when the file, "
         "section or key is missing."},
        {"WriteINI", "Writes a value into an INI file (a bare name is a file of the External folder)."},
        {"DDir",
         "Finds files: the first name matching a path with wildcards and attribute mask; called again with an "
         "empty path, the next name; empty when there are no more."},
        {"AddComponent",
         "Creates a component of the program's registry of components (given by its class name) on the game "
         "window under a name, and whether it shows during transitions and hides before alphablending."},
        {"RemoveComponent", "Removes the component of that name."},
        {"COMPONENT", "The component of that name, to call its members."},
        {"DoesComponentExist", "True when a component of that name (any case) was added."},
        {"InterceptComponentEvents",
         "Does nothing: a component's events call the procedures named after it and the event "
         "(<code>name_event</code>)."},
        {"IsComponentInstalled",
         "True when a component of that class name is in the program's registry of components."},
        {"NO_FILE_SELECTED",
         "The caption of a plugin's file parameter while no file is chosen, so that plugin code can tell an "
         "unset file parameter."},
        {"GetVariableReferenceFromName",
         "The project variable of that name as an object: read or set its <code>Value</code>."},
        {"DOUBLEQUOTES", "A text holding one double-quote character."},
        {"NEWLINE", "A line break (carriage return and line feed)."},
        {"ConvertQuotesIntoDoubleQuotes",
         "The text with every double quote doubled, ready to stand inside a VBScript string."},
        {"ConvertToNumber",
         "The number at the start of a text (<code>.</code> is the decimal point in every region); 0 when "
         "there is none."},
        {"GetEncryptedFileName", "The name under which a packaged game stores the given media file."},
        {"RefreshWindow", "Repaints the game window."},
        {"QuitDialogue", "Ends the dialogue that is running and hides its panel."},
        {"UpdateHotspotsState",
         "Shows or hides every hotspot of the frame again from its conditions on variables and from the "
         "removed hotspots."},
        {"DoComponentsEvents",
         "Lets the game window and its components handle waiting events, for scripts that work for a long "
         "time."},
        {"CaptureFrame",
         "Draws the scene into a picture box, such as one loaded with <code>LoadControl "
         "PictureBoxObject(0)</code>: <code>CaptureFrame box, fromParts</code> takes both values; with True as "
         "the second the scene is drawn from its parts, with False taken from the screen, and a call with the "
         "box alone gives error 450. <code>Point(x, y)</code> of the box reads its colours back."},
        {"SaveAPicture", "Saves the picture of a picture box into a file."},
        {"SimulateHotspotClick",
         "Clicks the hotspot of that number just after the script ends, as the player's click does."},
        {"ShowMenu", "Shows the game's menu bar."},
        {"HideMenu", "Hides the game's menus."},
        {"SetTransitionDestination",
         "A picture box whose picture the next transition ends on, in place of the new frame's scene."},
    };
    // Returning a reference to the static is what makes the repeated calls in Page cheap: the
    // table is built once and stays valid until the program ends.
    return notes;
}

// The arrangement of the page, kept by hand. The nine lists hold 7, 15, 11, 5, 9, 9, 15, 8 and 5
// names, together 84, which matches the 7 fields and 77 methods the header speaks of. A new member
// in the engine needs an entry here and a note in Notes before the page builds again.
const QList<Group>& Groups()
{
    // The order of the groups sets the order of both the contents list and the sections, since
    // Page runs through this same list for each of them. Moving a group or a name needs no change
    // elsewhere.
    static const QList<Group> groups = {
        {"Request fields", "fields",
         {"sFrameToLoad", "iHotspotNumber", "iTransitionNumber", "bStopGame", "bPopupLoadGame", "bPopupSaveGame",
          "dTransitionDuration"}},
        {"Frames, dialogs and game flow", "flow",
         {"GoToFrame", "PopupSaveGame", "PopupLoadGame", "Quit", "StopEverything", "ResetModule", "Message",
          "QuitDialogue", "ShowMenu", "HideMenu", "RefreshWindow", "SimulateHotspotClick", "SetTransitionDestination",
          "CreateTimedEvent", "RemoveTimedEvent"}},
        {"Hotspots and clicks", "hotspots",
         {"GetHotspotNumber", "GetClickPositionX", "GetClickPositionY", "ResetRemovedHotspots", "UpdateHotspotsState",
          "GetMergedHotspotIndex", "GetMergedTextIndex", "AllowControlsReferencesNextTime",
          "DoNotAllowControlsReferencesNextTime", "LoadControl", "UnloadControl"}},
        {"Inventory", "inventory",
         {"AddItem", "RemoveItem", "RemoveAllItems", "HideInventoryButton", "ShowInventoryButton"}},
        {"Display and options", "display",
         {"ChangeDisplayResolution", "ChangeDisplayResolutionOnLoadGame", "GetDisplayResolutionX",
          "GetDisplayResolutionY", "ChangeDefaultCursor", "GetTransitionsStatus", "GetEffectsStatus",
          "InvertTransitionsStatus", "InvertEffectsStatus"}},
        {"Game information", "information",
         {"GetCurrentFrameName", "GetProjectWidth", "GetProjectHeight", "GetProjectName", "GetProjectTitle",
          "GetNumberOfFrames", "IsRunningFromEditor", "GetVHVersion", "GetVariableReferenceFromName"}},
        {"Files, pictures and the web", "files",
         {"GetPath", "OpenFile", "OpenExeFileAndWait", "OpenURL", "SendEmail", "ReadINI", "WriteINI", "DDir",
          "SaveParameter", "LoadParameter", "LoadAPicture", "LoadGraphicFile", "SaveAPicture", "CaptureFrame",
          "GetEncryptedFileName"}},
        {"Components", "components",
         {"AddComponent", "RemoveComponent", "COMPONENT", "DoesComponentExist", "IsComponentInstalled",
          "InterceptComponentEvents", "DoComponentsEvents", "CreateObject"}},
        {"Text helpers", "text",
         {"DOUBLEQUOTES", "NEWLINE", "ConvertQuotesIntoDoubleQuotes", "ConvertToNumber", "NO_FILE_SELECTED"}},
    };
    return groups;
}

// Words the parameter kinds for authors of scripts; Page puts them after each parameter name in
// the "Values" line. Boolean becomes "True or False", for example, because those are the words a
// script author types.
QString TypeName(scripting::ActionParameterType type)
{
    using T = scripting::ActionParameterType;
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a kind added to ActionParameterType but not worded here.
    switch (type) {
    case T::Text: return QStringLiteral("text");
    case T::Boolean: return QStringLiteral("True or False");
    case T::Integer: return QStringLiteral("whole number");
    case T::Double: return QStringLiteral("number");
    case T::Any: return QStringLiteral("any value");
    case T::Object: return QStringLiteral("object");
    }
    // Reached only by a value outside the listed kinds. The parameter would then appear on the
    // page with nothing after its colon; the build does not stop for it.
    return QString();
}

// Gives the heading text of a member. One without parameters, which includes a plain field, keeps
// its bare name; a member Foo with parameters a and b becomes "Foo(a, b)". The kinds are left out
// here because Page lists them below the note.
QString Signature(const scripting::ActionMember& member)
{
    QString name = QString::fromStdU16String(member.name);
    // Without this early return a member that takes no values would be shown with an empty pair of
    // parentheses, as if they belonged to the call.
    if (member.parameters.empty())
        return name;
    QStringList parameters;
    for (const scripting::ActionParameter& parameter : member.parameters)
        parameters << QString::fromStdU16String(parameter.name);
    return name + QStringLiteral("(") + parameters.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The page, or an empty text after naming on stderr what does not match the member table.
QString Page()
{
    // Index from name to table entry. It holds pointers into the vector that Members returns by
    // reference, so the loop variable below must stay a reference too: the address of a copy would
    // dangle as soon as its turn of the loop ended.
    QHash<QString, const scripting::ActionMember*> byName;
    for (const scripting::ActionMember& member : scripting::VBScriptActionModule::Members())
        byName.insert(QString::fromStdU16String(member.name), &member);
    // Names met so far in the groups. It serves twice: to catch a second placement within the
    // first loop, and to find members that no group mentions in the second.
    QSet<QString> placed;
    // A flag instead of an early return, so that one run reports every mismatch found by both
    // loops and the tables can be put right in one go.
    bool complete = true;
    for (const Group& group : Groups())
        for (const QString& name : group.members) {
            // First direction of the check, from the groups to the engine. An unknown name would
            // leave nothing to look up when the sections are written, and a name placed twice
            // would give two elements on the page the same id. If Quit stood in two groups, the
            // first would pass and the second be reported.
            if (!byName.contains(name) || placed.contains(name)) {
                std::fprintf(stderr, "action_help_page: %s is no member, or placed twice\n", qPrintable(name));
                complete = false;
            }
            // Done even for a name just reported. That does not disturb the loop below, which
            // walks only the engine's names and so never asks about an unknown one.
            placed.insert(name);
        }
    // Second direction, from the engine to the groups and notes: this is where a member newly
    // added to the engine shows up. A QHash has no fixed order, so the messages may come in a
    // different order from run to run; the page is not affected, as it follows the groups.
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (!placed.contains(it.key()) || !Notes().contains(it.key())) {
            std::fprintf(stderr, "action_help_page: member %s has no group or no note\n", qPrintable(it.key()));
            complete = false;
        }
    // Everything after this point relies on the check having passed: each name in a group is in
    // byName, and each member has a note. The empty text is the failure signal for main and cannot
    // be mistaken for a page, since a finished one has at least its head.
    if (!complete)
        return QString();

    // The placeholder takes the number of distinct member names. Because the check proved that
    // each of them is placed once, it equals the number of entries written below, for example 84
    // for 7 fields and 77 methods. The line ends are spelled out as carriage return and line feed
    // here and in all later pieces, so the page has the same ones on each platform.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
        "<title>The Action object</title>\r\n<link rel=\"stylesheet\" href=\"help.css\">\r\n</head>\r\n<body>\r\n"
        "<p class=\"nav\"><a href=\"index.htm\">Help contents</a> &gt; "
        "<a href=\"scripts.htm\">Variables and scripts</a></p>\r\n"
        "<h1>The Action object</h1>\r\n"
        "<p>Every script of the game can use the object <code>Action</code>. Its members can be written with or "
        "without the object's name: <code>Action.GoToFrame \"Cellar\", 1, 1</code> and "
        "<code>GoToFrame \"Cellar\", 1, 1</code> "
        "do the same. This page lists all %1 members in the order below.</p>\r\n"
        "<p>The request fields and the members that ask for a frame, a dialog or the end of the game take effect "
        "only when the script has ended, and not at all when the script stops with an error. Every script "
        "starts with no request made.</p>\r\n"
        "<p>Files that members open, read or write must lie inside the game's folder; a bare file name "
        "means a file of the External folder (for <code>DDir</code> and <code>SaveAPicture</code>, of the "
        "game's folder).</p>\r\n"
        "<p>A call with too few or too many values gives error 450, a value of the wrong kind error 13 "
        "\"Type mismatch\".</p>\r\n<ul>\r\n")
                       .arg(byName.size());
    // The contents list comes first and needs its own pass, as its links point forward to headings
    // that the next loop writes. Both passes read the same anchor field, so link and target cannot
    // differ.
    for (const Group& group : Groups())
        html += QStringLiteral("<li><a href=\"#%1\">%2</a></li>\r\n")
                    .arg(QLatin1String(group.anchor), QLatin1String(group.title));
    html += QStringLiteral("</ul>\r\n");
    for (const Group& group : Groups()) {
        html += QStringLiteral("<h2 id=\"%1\">%2</h2>\r\n<dl>\r\n")
                    .arg(QLatin1String(group.anchor), QLatin1String(group.title));
        for (const QString& name : group.members) {
            // QHash::value gives a null pointer for a missing key, so this dereference is sound
            // only because the check above rejected every group name that the table lacks.
            const scripting::ActionMember& member = *byName.value(name);
            // The four texts are handed to one arg call on purpose. It fills all places in a
            // single pass, so a percent sign with a digit inside a note would stay as text, while
            // chained calls would take it for another place to fill. The member name is also the
            // id of the entry, so a link ending in #GoToFrame leads straight to it. The
            // description element stays open for the values that may follow.
            html += QStringLiteral("<dt id=\"%1\"><code>%2</code>%3</dt>\r\n<dd>%4")
                        .arg(name, Signature(member), member.isField ? QStringLiteral(" (field)") : QString(),
                             Notes().value(name));
            // Fields and methods without parameters skip this block, so they get no empty "Values"
            // line.
            if (!member.parameters.empty()) {
                QStringList kinds;
                for (const scripting::ActionParameter& parameter : member.parameters)
                    kinds << QStringLiteral("<code>%1</code>: %2")
                                 .arg(QString::fromStdU16String(parameter.name), TypeName(parameter.type));
                // Semicolons separate the parameters because commas already separate the names in
                // the signature. A text parameter a and a Boolean b read "Values: a: text; b: True
                // or False."
                html += QStringLiteral("<br>\r\nValues: ") + kinds.join(QStringLiteral("; ")) + QStringLiteral(".");
            }
            // Closes the description element opened with the entry, whether or not a values line
            // was added in between.
            html += QStringLiteral("</dd>\r\n");
        }
        html += QStringLiteral("</dl>\r\n");
    }
    html += QStringLiteral("</body>\r\n</html>\r\n");
    return html;
}

} // namespace

// Exit codes are what the calling build step sees: 0 when the page was written, 1 when the tables
// disagree or the file could not be written, 2 for a wrong command line. Messages go to stderr.
int main(int argc, char** argv)
{
    // Created before the arguments are counted, since Qt takes argc by reference and may remove
    // options it recognises itself. After that exactly one argument, the output path, must remain
    // beside the program name.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: action_help_page <path of action.htm>\n");
        return 2;
    }
    const QString page = Page();
    // Page has already printed the reasons, so nothing is added here. Leaving before the write
    // means that a page from an earlier run stays as it was when the tables do not match.
    if (page.isEmpty())
        return 1;
    try {
        // The path arrives in the system's local encoding, hence fromLocal8Bit. The page is stored
        // as Latin-1, which agrees with the windows-1252 named in its head for ASCII and for the
        // printable characters above it; a character outside Latin-1 would be lost, so notes and
        // titles must use entities for those.
        platform::WriteFileAtomically(QString::fromLocal8Bit(argv[1]), page.toLatin1());
    } catch (const platform::FileError& error) {
        // The pointer from constData belongs to a temporary byte array that lives until the end of
        // this statement. That is long enough for the print, but the pointer must not be kept in a
        // variable for later use.
        std::fprintf(stderr, "%s\n", platform::ErrorText(error).toUtf8().constData());
        return 1;
    }
    return 0;
}
