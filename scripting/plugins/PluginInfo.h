#pragma once
// One loaded plugin, as read from its definition file (".pl1") or its compiled copy (".cp").
// The four parameter lists are parallel: entry k of each describes parameter k.
#include <QList>
#include <QString>
#include <QStringList>

namespace scripting {

// Parameter types of a plugin command.
enum PluginParameterType { ParameterCheckBox = 0, ParameterTextBox = 1, ParameterFileBox = 2, ParameterLabel = 3 };

struct PluginInfo {
    QString FileName;                 // without extension, as stored in the file
    QString Name;
    QString EditorVersion;            // the editor version text that saved the file
    QString SaveDate;                 // "mm/dd/yyyy", as stored
    QString Description;              // deciphered, quotes restored
    QString StoredDescription;        // as stored: quotes as "~", enciphered in encrypted and compiled files
    QString ConfigurationUtility;     // a program that configures the plugin
    QString InternalName;             // the key that projects and parameter data use
    bool Compiled = false;
    bool Encrypted = false;
    QString OnLoadCode;               // deciphered, quotes restored
    QString OnFrameBeforeCode;
    QString OnFrameAfterCode;
    QString GlobalProcedures;
    QStringList IntegerVariables;
    QStringList VariantVariables;
    bool HasHotspotCommand = false;
    bool HasFrameCommand = false;
    QString HotspotCaption;
    QString HotspotItemCaption;
    QString HotspotProcedure;
    QString FrameCaption;
    QString FrameProcedure;
    QStringList ParameterCaptions;
    QList<int> ParameterTypes;
    QStringList ParameterDefaults;    // empty texts for format version 1
    QStringList ParameterFolders;     // the category, as text: empty but for a file box, and for version 1
    QList<int> ParameterControls;     // kept by the property dialogs
    QStringList Components;           // component file names
    bool ParameterControlsCreated = false;
    bool UsesDirectX7 = false;
};

} // namespace scripting
