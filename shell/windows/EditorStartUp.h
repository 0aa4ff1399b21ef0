#pragma once
// The editor's entry procedure `Main`: checks the command line, sets the editor's folders and
// either plays the package named on the command line (the package window unpacks it and starts
// the game's title screen) or leaves the editor to open as usual.
#include "shell/windows/PackageTitleScreen.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace shell {

class EditorStartUp {
public:
    enum class Start {
        Editor,         // no package: the editor opens its main window
        PlayingPackage, // the title screen of the package runs; RunUntilPackageEnds follows
        Ended,          // the program ends: an invalid command line, or a package that did not play
    };

    struct Folders {
        QString applicationFolder; // the folder of the editor program
        QString documentsFolder;   // the user's documents folder
    };

    // arguments: the program's arguments without the program name, taken before the application
    // object removes its own. endProgram ends the program; by default the application's event
    // loop is told to exit.
    EditorStartUp(QStringList arguments, Folders folders, std::function<void()> endProgram = {});
    ~EditorStartUp();
    EditorStartUp(const EditorStartUp&) = delete;
    EditorStartUp& operator=(const EditorStartUp&) = delete;

    Start Main();

    // Runs the application's event loop until the played package has ended, then closes the game.
    int RunUntilPackageEnds();

    // True once the program was told to end.
    bool programEnded() const { return ended_; }
    // The game side of the played package; nullptr unless a package was named.
    PackageTitleScreen* package() const { return package_.get(); }

private:
    void EndProgram();

    QStringList arguments_;
    Folders folders_;
    std::function<void()> endProgram_;
    std::unique_ptr<PackageTitleScreen> package_;
    bool ended_ = false;
};

} // namespace shell
