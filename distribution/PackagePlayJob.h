#pragma once
// Plays a single-file package: reads the settings appended to it, refuses a package made by a
// newer editor before anything is unpacked, unpacks the archive into a new five-digit folder
// below the shared temporary folder, gives it the External folder that an installed game has, and
// hands that folder to the title screen. The title screen belongs to the game player; it is
// reached through TitleScreenStarter.
#include "distribution/CompressionControl.h"
#include "platform/StepJob.h"

#include <QString>
#include <functional>

namespace distribution {

// What the game player provides: make the folder the project folder, load the title screen and
// show it, unless the project bypasses it and starts its game at once. When the title screen
// unloads, the player calls EndCompiledProject (CompiledProject.h).
class TitleScreenStarter {
public:
    virtual ~TitleScreenStarter() = default;
    virtual void StartTitleScreen(const QString& projectPath) = 0;
};

struct PackagePlayInput {
    QString packagePath;
    QString sharedTempPath;
};

class PackagePlayJob {
public:
    enum class Outcome { NotRun, Playing, Refused, Aborted, Failed };

    PackagePlayJob(PackagePlayInput input, TitleScreenStarter& titleScreen);

    // The progress indicator's value, 0 to 50 while decompressing and 50 to 100 while unpacking.
    void setProgressListener(std::function<void(int value)> listener) { progress_ = std::move(listener); }
    // Hides the job's window before the title screen starts, and before the clean-up wait.
    void setHideWindow(std::function<void()> hide) { hideWindow_ = std::move(hide); }

    // Shows the pointer the job asks for on its abort and clean-up paths.
    void setPointer(platform::JobPointerSetter pointer) { pointer_ = std::move(pointer); }
    // Shows the job's boxes, in order; unset, they are passed over.
    void setAsk(platform::AskQuestion ask) { ask_ = std::move(ask); }

    // Where the first folder number to try comes from (a random number from 0 to 31,999 unless
    // set); tests fix it.
    void setFolderNumberSource(std::function<int()> source) { numberSource_ = std::move(source); }

    // Runs the play once. Every outcome but Playing has shown its message and removed the
    // unpacked folder; Playing leaves the folder to EndCompiledProject.
    Outcome run();

    // The Abort button and the window's close button.
    void abort();

    // The folder the package was unpacked into (with a trailing '/'); empty before one is chosen.
    const QString& extractedProjectPath() const { return extracted_; }

    // Compares version texts as the package check does: a package is newer when the integer part
    // of its version number / 10 is greater than the editor's.
    static bool IsNewerEngineVersion(const QString& packageVersion, const QString& editorVersion);

private:
    void chooseFolder();
    void makeExternalFolder() const;
    void cleanUp();
    void setPointer(platform::JobPointer pointer) const;
    void show(const platform::MessageRequest& box) const;

    PackagePlayInput input_;
    TitleScreenStarter& titleScreen_;
    CompressionControl CompressionControl1;
    std::function<void(int)> progress_;
    std::function<void()> hideWindow_;
    platform::JobPointerSetter pointer_;
    platform::AskQuestion ask_;
    std::function<int()> numberSource_;
    QString extracted_;
    bool abort_ = false;
};

} // namespace distribution
