#pragma once
// The main menu's links by name: each is the element lblLink(n) of the window's link array, and
// its number is the element's index (the panel table of MainMenuPanels.cpp and the object names
// "lblLink(n)" use the same numbers).
namespace shell {

enum class MenuLink : int {
    // Main Menu
    Preferences = 0,
    Exit = 1,
    GettingStarted = 2,
    About = 3,
    VisitWebsite = 6,
    MainMenuPlugins = 35,
    // Project Menu
    CreateHtml = 4,
    ManageResources = 8,
    FramesMerging = 9,
    ResumeLocations = 10,
    ExternalPrograms = 11,
    CompactThumbnails = 12,
    ProjectVariables = 13,
    ProjectProcedures = 14,
    CreateBlankFrame = 18,
    ProjectMenuPlugins = 36,
    CreateExe = 44,
    // Frame Editor
    RefreshFrame = 15,
    FrameVariables = 16,
    FrameProcedures = 17,
    RipplingWater = 24,
    RemoveRipplingWater = 25,
    RemoveDialogue = 28,
    DialogueWizard = 29,
    FrameEditorPlugins = 43,
    // Manage Items
    RemoveCreatedEvents = 19,
    ItemsListToFront = 20,
    ItemsOnEachOther = 21,
    // Distribution
    VisitGamesWebsite = 7,
    // External Programs: the five author tools
    FirstAuthorTool = 30,
    LastAuthorTool = 34,
    // Plugins
    ExplorePlugins = 37,
    RefreshPlugins = 38,
    RemovePlugin = 39,
    EncryptedPluginCopy = 40,
    PluginsWebsite = 41,
    // Preferences
    RestoreDefaultBackground = 22,
    RestoreDefaultSettings = 23,
    // The help links of the panels
    FirstHelp = 90,
    LastHelp = 101,
};

// The menu's screens (panels), by the number that GoToMenuScreen and the panel table use.
namespace menu_screen {
inline constexpr int ProjectMenu = 0;
inline constexpr int Plugins = 2;
inline constexpr int FrameEditor = 3;
inline constexpr int Preferences = 4;
inline constexpr int About = 6;
inline constexpr int Distribution = 7;
inline constexpr int ExternalPrograms = 8;
inline constexpr int MainMenu = 9;
inline constexpr int ChooseBackground = 10;
inline constexpr int ManageItems = 11;
inline constexpr int EventsList = 12;
inline constexpr int CompilePublish = 13;
inline constexpr int ItemOnItem = 15;
} // namespace menu_screen

} // namespace shell
