#pragma once
// The controls of the editor's windows that the end-to-end tests click, each named once: by its
// window's object name and the control's own object name or caption, or as a row of a list. The
// editor reports where they are (Controls.h); no place is counted from a window's corner here.
#include "Controls.h"

namespace run_e2e {

// The main menu: its buttons change with the panel shown.
namespace main_menu {
inline constexpr Target Window = WindowNamed("frmMenu");
inline constexpr Target NewProjectButton = ControlNamed("frmMenu", "btnNewProject");
// The title bar's close button ("Quit Varnholt").
inline constexpr Target CloseButton = ControlNamed("frmMenu", "ButtonClose1");
inline constexpr Target LoadProjectButton = ControlNamed("frmMenu", "cpvButton1");
// The Project panel's.
inline constexpr Target RunProjectButton = ControlNamed("frmMenu", "cpvButton6");
inline constexpr Target ProjectPropertiesButton = ControlNamed("frmMenu", "cpvButton8");
inline constexpr Target CreatePackageButton = ControlNamed("frmMenu", "cpvCreatePackage"); // also "COMPILE for the PSP"
// The publishing panel's "Publish".
inline constexpr Target PublishButton = ControlNamed("frmMenu", "cpvPublishToWexla");
// The Frame Editor panel's.
inline constexpr Target ManageItemsButton = ControlNamed("frmMenu", "cpvManageInventoryItems");
// The Project Menu's links, by their captions: the n-th (0 "Create executable (.exe)",
// 1 "Create HTML (experimental)", ... 9 "Create/Modify Plugins...").
inline constexpr const char* ProjectMenuLinks[] = {
    "Create executable (.exe)",  "Create HTML (experimental)", "Create blank frame...",
    "Manage Resources...",       "Runtime Frames Merging...",  "Set Resume Locations...",
    "External Programs...",      "VBS Variables (advanced)",   "VBS Procedures (advanced)",
    "Create/Modify Plugins..."};
inline constexpr Target ProjectMenuLink(int n)
{
    return ControlCaptioned("frmMenu", ProjectMenuLinks[n]);
}
// The header link of the panels below the Project Menu, and of those below the Frame Editor.
inline constexpr Target BackToProjectMenuLink = ControlCaptioned("frmMenu", "Go back to project menu");
inline constexpr Target BackToFrameEditorLink = ControlCaptioned("frmMenu", "Go back to frame editor");
// The Frame Editor panel's links.
inline constexpr Target RipplingWaterLink = ControlCaptioned("frmMenu", "Rippling Water Fx");
inline constexpr Target RemoveWaterLink = ControlNamed("frmMenu", "lblLink(25)"); // its "REMOVE"
inline constexpr Target DialogueWizardLink = ControlCaptioned("frmMenu", "Dialogue Wizard");
// The Manage Items panel's link to the Item On Item panel, and that panel's "Create New Event...".
inline constexpr Target ItemOnItemLink = ControlCaptioned("frmMenu", "Using items on each other...");
inline constexpr Target CreateNewEventButton = ControlNamed("frmMenu", "cpvButton36");
// The Plugins panel: its buttons, the n-th row of its list and "Create Encrypted Copy...".
inline constexpr Target NewPluginButton = ControlNamed("frmMenu", "cpvButton4");
inline constexpr Target EditPluginButton = ControlNamed("frmMenu", "cpvEditPlugin");
inline constexpr Target PluginsRow(int n)
{
    return RowOf("frmMenu", "PluginsList", n);
}
inline constexpr Target EncryptedCopyLink = ControlCaptioned("frmMenu", "Create Encrypted Copy...");
// The Distribution panel's buttons.
inline constexpr Target StartCompilationButton = ControlNamed("frmMenu", "cpvButton40");
inline constexpr Target DistributionOptionsButton = ControlNamed("frmMenu", "cpvButton39");
} // namespace main_menu

// The Frames window: its status bar's links, the folder tree (TView) and the list of frames (LView).
namespace frames_window {
inline constexpr Target Window = WindowNamed("frmFrames");
inline constexpr Target ChangeViewStyleLink = ControlCaptioned("frmFrames", "Change View Style");
inline constexpr Target ShowFoldersLink = ControlCaptioned("frmFrames", "Show Folders");
inline constexpr Target CreateNewFolderLink = ControlCaptioned("frmFrames", "Create New Folder");
inline constexpr Target CreateNewFramesButton = ControlNamed("frmFrames", "cpvButton13");
inline constexpr Target EditSelectedFrameButton = ControlNamed("frmFrames", "cpvButton1");
// The n-th row shown in the folder tree (0 the root), and in the list.
inline constexpr Target TreeRow(int n)
{
    return RowOf("frmFrames", "TView", n);
}
inline constexpr Target ListRow(int n)
{
    return RowOf("frmFrames", "LView", n);
}
// The list's row of the frame.
inline constexpr Target FrameRow(const char* frame)
{
    return RowCalled("frmFrames", "LView", frame);
}
} // namespace frames_window

// The frame editor (frmMain): the surface that shows the frame, its picture from the surface's
// top-left corner.
namespace frame_editor {
inline constexpr Target Surface = ControlNamed("frmMain", "picBack");
} // namespace frame_editor

// The items window beside the Manage Items panel: "Create New Item...".
namespace items_window {
inline constexpr Target Window = WindowNamed("frmObjects");
inline constexpr Target CreateItemButton = ControlNamed("frmObjects", "Command2");
// The n-th row of its list of items.
inline constexpr Target Row(int n)
{
    return RowOf("frmObjects", "ObjectsList", n);
}
} // namespace items_window

// The resources window (titled "Resources", also as a file picker): the n-th row of its list and
// "USE SELECTED FILE".
namespace resources_window {
inline constexpr Target Row(int n)
{
    return RowOf("frmFileSelect", "LView", n);
}
inline constexpr Target UseSelectedFile = ControlNamed("frmFileSelect", "cpvButtonValidate");
// The preview's "Auto Play" check box.
inline constexpr Target AutoPlay = ControlNamed("frmFileSelect", "chkAutoPlay");
// The row of the file list that shows that name.
inline constexpr Target FileRow(const char* name)
{
    return RowCalled("frmFileSelect", "LView", name);
}
// The row of the folder tree (TView) that has that caption (the first one, top down).
inline constexpr Target TreeRow(const char* caption)
{
    return RowCalled("frmFileSelect", "TView", caption);
}
} // namespace resources_window

// The script editor (frmVBScript, titled "VBScript Global Procedures" in the editor): its text and
// its status bar's OK.
namespace script_editor {
inline constexpr Target Text = ControlNamed("frmVBScript", "RTF1");
inline constexpr Target OkLink = ControlNamedCaptioned("frmVBScript", "lblStatusBarLink", "OK");
} // namespace script_editor

// The variables window ("VBScript Variables"): "New Integer Variable..." and the status bar's OK.
namespace variables_window {
inline constexpr Target NewIntegerButton = ControlNamed("frmVBScriptVariables", "cpvNewIntegerVariable");
inline constexpr Target OkLink = ControlNamedCaptioned("frmVBScriptVariables", "lblStatusBarLink", "OK");
} // namespace variables_window

// The plugin dialog ("Plugin Properties"): the window, its tabs by their captions, the boxes the
// tests type into and the status bar's OK.
namespace plugin_dialog {
inline constexpr Target Window = WindowNamed("frmPluginProperties");
inline constexpr Target Tab(const char* caption)
{
    return RowCalled("frmPluginProperties", "qt_tabwidget_tabbar", caption);
}
inline constexpr Target FileNameBox = ControlNamed("frmPluginProperties", "txtPluginFileName");
inline constexpr Target NameBox = ControlNamed("frmPluginProperties", "txtPluginName");
// The Startup tab's code run when a frame is loaded, before the rest of the plugin's code.
inline constexpr Target FrameCodeBox = ControlNamed("frmPluginProperties", "txtOnFrameBefore");
inline constexpr Target OkLink = ControlNamedCaptioned("frmPluginProperties", "lblStatusBarLink", "OK");
} // namespace plugin_dialog

// The frames operations window (titled "Organize Frames", "Resume Locations", "Runtime Frames
// Merging" or "Dialogue Wizard v1.1" by its mode): the n-th row of its list, each mode's
// drop-down and button, the wizard's first buttons and the status bar's OK.
namespace frames_operations {
inline constexpr Target ListRow(int n)
{
    return RowOf("frmFramesOperations", "LView", n);
}
inline constexpr Target OrganizeCombo = ControlNamed("frmFramesOperations", "Combo1");
inline constexpr Target OrganizeMove = ControlNamed("frmFramesOperations", "cmdMove");
inline constexpr Target ResumeCombo = ControlNamed("frmFramesOperations", "Combo3");
inline constexpr Target ResumeAssign = ControlNamed("frmFramesOperations", "Command4");
inline constexpr Target MergingCombo = ControlNamed("frmFramesOperations", "Combo4");
inline constexpr Target MergingAssign = ControlNamed("frmFramesOperations", "Command5");
inline constexpr Target CreateNewQuestion = ControlNamed("frmFramesOperations", "cmdCreateQuestion");
inline constexpr Target EditSelectedQuestion = ControlNamed("frmFramesOperations", "cmdEditQuestion");
inline constexpr Target OkLink = ControlCaptioned("frmFramesOperations", "OK");
// The "File Location" mode's "Assign" under its drop-down.
inline constexpr Target LocationAssign = ControlNamed("frmFramesOperations", "Command1");
} // namespace frames_operations

// The event window (titled "Dialogue Question" or "Item On Item" by its mode): its tabs by their
// captions, the status bar's OK; in question mode "visible when the dialogue starts", the ADD of
// the list of questions to show, the REMOVE and the n-th row of the list to hide, and the
// questions' drop-down; in item mode the first, second and new item's drop-downs and "Add a new
// item to the inventory".
namespace event_window {
inline constexpr Target Tab(const char* caption)
{
    return ControlCaptioned("frmItemOnItem", caption);
}
inline constexpr Target OkLink = ControlCaptioned("frmItemOnItem", "OK");
inline constexpr Target VisibleAtStart = ControlNamed("frmItemOnItem", "chkDefaultIsVisible");
inline constexpr Target AddToShown = ControlNamed("frmItemOnItem", "Command9");
inline constexpr Target RemoveFromHidden = ControlNamed("frmItemOnItem", "Command6");
inline constexpr Target HiddenRow(int n)
{
    return RowOf("frmItemOnItem", "ListMakeHidden", n);
}
inline constexpr Target QuestionCombo = ControlNamed("frmItemOnItem", "Combo1");
inline constexpr Target FirstItemCombo = ControlNamed("frmItemOnItem", "Combo1");
inline constexpr Target SecondItemCombo = ControlNamed("frmItemOnItem", "Combo2");
inline constexpr Target AddNewItemBox = ControlNamed("frmItemOnItem", "Check3");
inline constexpr Target NewItemCombo = ControlNamed("frmItemOnItem", "Combo3");
} // namespace event_window

// The skinned message box (titled by its kind): a button of the row at its bottom, by its caption.
namespace message_box {
inline constexpr Target Button(const char* caption)
{
    return ControlCaptioned("frmMessageBox", caption);
}
// Its "never display again" check box.
inline constexpr Target NeverDisplayAgain = ControlNamed("frmMessageBox", "chkNeverDisplayAgain");
// The standard box (titled by its caller): a button by its caption.
inline constexpr Target StandardButton(const char* caption)
{
    return ControlCaptioned("StandardMessageBox", caption);
}
} // namespace message_box

// The project dialog ("Project Properties"): its tabs by their captions, the controls the tests
// use on them and the status bar's OK.
namespace project_properties {
inline constexpr Target Tab(const char* caption)
{
    return ControlNamedCaptioned("frmProjectProperties", "lblTab", caption);
}
inline constexpr Target AuthorBox = ControlNamed("frmProjectProperties", "txtAuthor");
inline constexpr Target RunInWindowBox = ControlNamed("frmProjectProperties", "CheckWindowed");
inline constexpr Target OtherTextsOption = ControlNamed("frmProjectProperties", "OptionTexts(2)");
inline constexpr Target FirstTextBox = ControlNamed("frmProjectProperties", "CustomText(0)");
inline constexpr Target NewSchemeButton = ControlCaptioned("frmProjectProperties", "New...");
inline constexpr Target OkLink = ControlNamedCaptioned("frmProjectProperties", "lblStatusBarLink", "OK");
// The Plugins page's list and its links "View the description of the selected plugin..." and
// "Configure the selected plugin...".
inline constexpr Target PluginsList = ControlNamed("frmProjectProperties", "PluginsList");
inline constexpr Target ViewDescriptionLink = ControlNamed("frmProjectProperties", "lblViewDescription");
inline constexpr Target ConfigureLink = ControlNamed("frmProjectProperties", "Label15");
} // namespace project_properties

// The rippling-water wizard: each step's picture (the selection's, the painting's, the preview's),
// "Next ->" (or "<- Back"), step 3's "Finish" and its waves-size slider (1 to 22).
namespace rippling_water_wizard {
inline constexpr Target SelectionPicture = ControlNamed("frmRipplingWater", "Pic1");
inline constexpr Target PaintingPicture = ControlNamed("frmRipplingWater", "PicDraw");
inline constexpr Target PreviewPicture = ControlNamed("frmRipplingWater", "PicPreview");
inline constexpr Target NextButton = ControlNamed("frmRipplingWater", "cmdNext");
inline constexpr Target FinishButton = ControlNamed("frmRipplingWater", "Command3");
inline constexpr Target WavesSizeSlider = ControlNamed("frmRipplingWater", "Slider1");
inline constexpr int WavesSizeMinimum = 1;
inline constexpr int WavesSizeMaximum = 22;
} // namespace rippling_water_wizard

// The publishing wizard ("Publish to Wexla"): its status bar's "Next >>" and "Finish", the
// pictures page's pickers and its zoom slider (0 to 10), the terms page's agreement box.
namespace publish_wizard {
inline constexpr Target NextLink = ControlNamedCaptioned("frmPublishingOptions", "lblStatusBarLink", "Next >>");
inline constexpr Target FinishLink = ControlNamedCaptioned("frmPublishingOptions", "lblStatusBarLink", "Finish");
inline constexpr Target ScreenshotPicker = ControlNamed("frmPublishingOptions", "ARPictureSelect1");
inline constexpr Target ThumbnailPicker = ControlNamed("frmPublishingOptions", "ARPictureSelect2");
inline constexpr Target ZoomSlider = ControlNamed("frmPublishingOptions", "scrZoom");
inline constexpr int ZoomMinimum = 0;
inline constexpr int ZoomMaximum = 10;
inline constexpr Target AgreeBox = ControlNamed("frmPublishingOptions", "chkIAgree");
} // namespace publish_wizard

// The distribution options ("Distribution Options"): its tabs by their captions, the n-th mode
// button (0 "Single installation file", 1 "Installation split into several parts", ...), the Text
// Files tab's README picker and the status bar's OK.
namespace distribution_options {
inline constexpr Target Tab(const char* caption)
{
    return ControlNamedCaptioned("frmCompileProperties", "lblTab", caption);
}
inline constexpr const char* ModeButtons[] = {"chkDistributionMode0", "chkDistributionMode1", "chkDistributionMode2",
                                              "chkDistributionMode3"};
inline constexpr Target ModeButton(int n)
{
    return ControlNamed("frmCompileProperties", ModeButtons[n]);
}
inline constexpr Target ReadmePicker = ControlNamed("frmCompileProperties", "ARReadmeSelect");
inline constexpr Target OkLink = ControlNamedCaptioned("frmCompileProperties", "lblStatusBarLink", "OK");
} // namespace distribution_options

// The installation builder ("Create Installation"): its status bar's OK.
namespace installation_builder {
inline constexpr Target OkLink = ControlNamedCaptioned("frmCompile", "lblStatusBarLink", "OK");
} // namespace installation_builder

// The hotspot's dialog ("Hotspot Properties"): the boxes of its "General" and "Action" pages by
// their captions and the message's text.
namespace hotspot_properties {
inline constexpr const char* Window = "frmAreaProperties";
inline constexpr Target ActionBox(const char* caption)
{
    return ControlNamedCaptioned("frmAreaProperties", "Action", caption);
}
inline constexpr Target GoToAnotherFrameBox = ActionBox("Go to another frame");
inline constexpr Target TransitionBox = ActionBox("Display a full-screen transition.");
inline constexpr Target ShowMessageBox = ActionBox("Display a text message.");
inline constexpr Target MessageText = ControlNamed("frmAreaProperties", "TextMessage");
} // namespace hotspot_properties

// The frame's dialog ("Frame Properties"): the "General" tab's "Picture" option and its picker,
// the timer's box, seconds, destination list and transition box.
namespace frame_properties {
inline constexpr const char* Window = "frmFrameProperties";
inline constexpr Target PictureOption = ControlNamedCaptioned("frmFrameProperties", "Option1", "Picture");
inline constexpr Target PictureSelect = ControlNamed("frmFrameProperties", "ARPictureSelect");
inline constexpr Target TimerBox = ControlNamed("frmFrameProperties", "CheckTIMER");
inline constexpr Target SecondsText = ControlNamed("frmFrameProperties", "txtSeconds");
inline constexpr Target DestinationList = ControlNamed("frmFrameProperties", "Combo3");
inline constexpr Target TransitionBox = ControlNamed("frmFrameProperties", "CheckTransition");
} // namespace frame_properties

// The text window ("Add Text"): its status bar's OK link.
namespace text_window {
inline constexpr Target OkLink = ControlCaptioned("frmText", "OK");
} // namespace text_window

} // namespace run_e2e
