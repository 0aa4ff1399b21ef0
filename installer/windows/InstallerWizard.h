#pragma once
// The installer program's wizard: welcome, licence (accepted to go on), information before,
// destination folder, progress, information after, and finish with the README and the programs
// to run. The script's back colour colours it; a messages file replaces its texts by key.
#include "installer/SetupPayload.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class QRadioButton;
class QCheckBox;
class QStackedWidget;
class QPlainTextEdit;

namespace installer {

// The wizard's texts: English, with the keys of a messages file ("Key=value" lines, "[...]" and
// ";" lines skipped) taking the place of their English text; "%1" stands for the game's name and
// "\n" in a value for a line break.
class InstallerTexts {
public:
    explicit InstallerTexts(const QString& messagesFile = QString());
    QString text(const QString& key, const QString& appName = QString()) const;
    static QStringList keys();

private:
    QMap<QString, QString> texts_;
};

// The colour of a back-colour name ("clNavy"); the default wizard colour for an empty name.
QColor InstallerBackColor(const QString& name);

class InstallerWizard : public QDialog {
    Q_OBJECT
public:
    explicit InstallerWizard(const OpenedSetup& setup, QWidget* parent = nullptr);

    // Seams: the folder picker and what opens the README (tests replace them).
    std::function<QString(const QString& start)> chooseFolder;
    std::function<void(const QString& path)> openDocument;

    bool installed() const { return installed_; }
    QString destination() const;
    int pageIndex() const;

    // The pages in order.
    enum Page { Welcome, Licence, InfoBefore, Folder, Progress, InfoAfter, Finish };

public slots:
    void next();
    void back();

protected:
    void reject() override;

private:
    void useBackColour(const QColor& back);
    QLabel* makeBanner(const QString& appName);
    QWidget* makePagesPanel();
    void addPages();
    QWidget* makeLicenceBody();
    QWidget* makeFolderBody();
    QWidget* makeProgressBody();
    QHBoxLayout* makeButtons();
    QWidget* makePage(const QString& title, const QString& text, QWidget* body = nullptr);
    void showPage(int page);
    bool pageUsed(int page) const;
    void install();
    void updateButtons();

    const OpenedSetup& setup_;
    InstallerTexts texts_;
    QLabel* banner_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QRadioButton* accept_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressFile_ = nullptr;
    QCheckBox* viewReadme_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool installed_ = false;
    bool installing_ = false;
    QString readme_;
};

// The installer program: the wizard, or "--silent --dir D [--parts FOLDER]..." and
// "--uninstall [--silent] [--dir D]". Answers the exit code: 0 only on success.
// The path of an installer part ("SETUP.n") in the first of the folders that holds it. When none
// does and ask is set, the user is told which file is missing and asked for its folder (the next
// disk) through the folder dialog; a chosen folder joins the list. Empty when not found.
QString FindSetupPart(QStringList& partFolders, const QString& name, bool ask);

int InstallerProgramMain(const QStringList& arguments, const QString& programPath);

// Runs the [Run] programs of an installed game one after another, waiting for each.
void RunInstalledPrograms(const SetupManifest& manifest, const QString& gameFolder);

} // namespace installer
