/*
 * Generates a small playable point-and-click game on disk: project folders, settings, variables,
 * pictures, five frames, a dialogue, an item and a menu scheme. WriteSampleGame drives it: it
 * points the storage module's global state at the target folder, then the helpers build records in
 * memory and hand them to the storage writers. Those writers read the current project from that
 * global state, so paths and settings have to be set before a helper runs, and SavedProjectState
 * puts them back afterwards. Message boxes raised on the way are gathered by CollectedMessages and
 * turned into a FileError. Seed, link number and dates are fixed so that repeated runs do not
 * differ through them.
 */
#include "SampleGame.h"

#include "SampleGamePictures.h"
#include "SampleGameWalkthrough.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/TextCodec.h"
#include "storage/DialogueFile.h"
#include "storage/FramePacking.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/InterfaceTexts.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"
#include "storage/ProjectSignature.h"
#include "storage/ProjectVariablesFile.h"
#include "storage/TextBoxFile.h"
#include "storage/TextCipher.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QList>
#include <QRect>

namespace sample_game {
namespace {

using platform::FileError;
using storage::HotspotAction;

// Twips in a pixel at 96 dots per inch (1440 / 96). The designs here are in pixels, while stored
// positions and sizes are in twips, so a width of 48 pixels is stored as 720.
constexpr int Twips = 15;

// The Windows colour number of a colour: red + 256 × green + 65536 × blue.
qint32 ColourNumber(int red, int green, int blue)
{
    // The title colour (232, 192, 88) gives 232 + 49152 + 5767168 = 5816552. Each part has to lie
    // within 0 to 255, or it spills into the next colour's byte.
    return red + 256 * green + 65536 * blue;
}

// Takes every box that the storage writers show, so that a failure becomes an error of the
// generator instead of a window nobody answers.
class CollectedMessages : public platform::MessageBoxService {
public:
    // The service in place is remembered before this one replaces it, and the destructor puts it
    // back, so nested collectors have to end in reverse order of their making.
    CollectedMessages() : previous_(&platform::Messages()) { platform::SetMessageBoxService(this); }
    ~CollectedMessages() override { platform::SetMessageBoxService(previous_); }
    platform::MessageAnswer show(const platform::MessageRequest& request) override
    {
        // The text is kept and the default answer returned at once, so the writer that asked
        // carries on. The failure surfaces at the next throwIfAny.
        shown.append(request.text);
        return platform::DefaultAnswer(request.buttons);
    }
    void throwIfAny(const QString& file, const QString& step) const
    {
        // The list is not cleared here: messages from earlier steps stay in it and are joined into
        // one error text with those of the step named.
        if (!shown.isEmpty())
            throw FileError(file, step, shown.join(QStringLiteral(" / ")));
    }
    QStringList shown;

private:
    // Not owned; it has to outlive this object, because the destructor installs it again.
    platform::MessageBoxService* previous_;
};

// The module state that writing the game changes, put back when it is done.
class SavedProjectState {
public:
    // Takes copies, not references, so it has to be made before the first change to the global
    // state. Of the application paths, AppPath alone is kept, as nothing else in them is changed
    // here.
    SavedProjectState()
        : paths_(storage::ProjectPaths()), appPath_(storage::ApplicationPaths().AppPath),
          settings_(storage::ProjectSettings()), frame_(storage::CurrentFrame()),
          signer_(storage::CreationSteps().saveProjectSignature)
    {
    }
    // Runs on an exception too, so a failed generation still leaves the caller's project,
    // settings, frame and signing step as they were.
    ~SavedProjectState()
    {
        storage::ProjectPaths() = paths_;
        storage::ApplicationPaths().AppPath = appPath_;
        storage::ProjectSettings() = settings_;
        storage::CurrentFrame() = frame_;
        storage::CreationSteps().saveProjectSignature = signer_;
    }

private:
    storage::ProjectPathState paths_;
    QString appPath_;
    storage::ProjectSettingsState settings_;
    storage::CurrentFrameState frame_;
    // Takes its type from the member itself, so it follows any change of the signing step's
    // signature.
    decltype(storage::ProjectCreationSteps::saveProjectSignature) signer_;
};

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    // Makes missing parent folders first, so callers can name a file in a subfolder that does not
    // exist yet. A folder already there is no error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::WriteFileAtomically(path, bytes);
}

// Encodes into memory and writes the file afterwards, so a picture that cannot be encoded leaves
// nothing on disk. A quality of -1 means Qt's default for the format.
void SavePicture(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage picture = image;
    // Icons keep their pixel format, and with it any transparency. Other pictures become 24-bit
    // RGB without an alpha channel.
    if (qstrcmp(format, "ICO") != 0)
        picture = image.convertToFormat(QImage::Format_RGB888);
    if (!picture.save(&buffer, format, quality))
        throw FileError(path, QStringLiteral("Saving"), QStringLiteral("The picture could not be encoded."));
    SaveBytes(path, bytes);
}

// Several values here have to agree with other functions: InitialFrame with a frame name in
// Frames, SchemeName with the folder WriteScheme fills, and TextsChoice with the set number
// WriteSampleGame passes for Config/Texts.
storage::ProjectSettingsState GameSettings()
{
    storage::ProjectSettingsState s;
    s.ProjectName = QString::fromLatin1(GameTitle);
    s.SoftwareTitle = QString::fromLatin1(GameTitle);
    s.FrameSize = 2; // 640 x 480
    s.InitialFrame = QStringLiteral("Courtyard");
    s.SoftwareVersion = QStringLiteral("1.0");
    s.ProjectWidth = SceneWidth;
    s.ProjectHeight = SceneHeight;
    s.AuthorName = QStringLiteral("The Varnholt team");
    s.SchemeName = QString::fromLatin1(SchemeName);
    s.TextsChoice = 1;
    s.SignatureRequired = true;
    s.InventorySpacingH = 10;
    s.InventorySpacingV = 10;
    // The items lie on the scene, where a player (and a test) finds them without the bar sliding.
    s.UseDropDownInventory = false;
    s.InventoryAppearProgressively = true;
    s.InventoryDisappearProgressively = true;
    s.InventoryInvisibleWhenEmpty = true;
    s.InventoryButtonPicture = QStringLiteral("DEFAULT");
    s.InventoryBackgroundPicture = QStringLiteral("DEFAULT");
    s.DefaultCursor = QStringLiteral("DEFAULT");
    s.MenuIconPicture = QStringLiteral("DEFAULT");
    s.RunInWindow = true;
    return s;
}

// Signs the project as project creation does, with the fixed link number and cipher seed.
void SignProject(platform::MessageRequests&)
{
    // Project creation calls this as its signing step, so the paths and the project name are taken
    // from the global state and have to be set by then.
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    const QString link = QString::number(SignatureLink);
    const QString& name = storage::ProjectSettings().ProjectName;
    const qint32 checksum = storage::GetTextChecksum(name);
    // Seeding directly before the encryption makes the enciphered line repeatable. Any other use
    // of the cipher's random numbers in between would change the bytes.
    storage::SeedCipherRandom(SignatureSeed);
    // A checksum that is not negative gets a leading blank where the minus sign would stand: 1234
    // is written as " 1234" and -1234 as "-1234".
    const QString text = (checksum >= 0 ? u' ' + QString::number(checksum) : QString::number(checksum))
                         + QStringLiteral("\r\n")
                         + storage::EncryptText94(storage::SignaturePrefix + name + link, 0) + QStringLiteral("\r\n");
    platform::WriteFileAtomically(paths.ProjectPath + QStringLiteral("Project.dat"), platform::EncodeWindows1252(text));
    // The link number in Config/More has to be the same one that is enciphered into Project.dat
    // above, so both come from the one variable.
    platform::IniFile more = platform::IniFile::Load(storage::MoreFilePath());
    more.setValue(QStringLiteral("General"), QStringLiteral("Link"), link);
    more.save();
}

// ---- Hotspots and frames ----

struct Hotspot {
    QRect rect;              // pixels; for a picture, where the picture lies
    QString picture;         // in Areas; empty for a transparent rectangle
    // Names of variables that have to be 0, and in mustBe1 those that have to be 1, for the
    // hotspot to be there. With both lists empty it has no condition.
    QStringList mustBe0;
    QStringList mustBe1;
    HotspotAction action;
};

// Position in pixels; WriteFrame converts it to twips and adds the font, which is the same for
// every text.
struct TextBox {
    QString caption;
    int x, y;
    double size;
    qint32 colour;
};

// A frame's design in memory. WriteFrame turns it into a background picture, a settings file and
// packed data; the place of a hotspot or text in its list, counted from 1, becomes its number in
// the working files.
struct Frame {
    QString name;
    QImage background;
    QList<Hotspot> hotspots;
    QList<TextBox> texts;
    QList<QPair<QString, HotspotAction>> drops; // working file name, record
};

// The base that the other actions start from, so a record with a single effect still carries the
// common sizes, durations and sound channel settings.
HotspotAction NewAction()
{
    HotspotAction a;
    a.VideoWidth = SceneWidth;
    a.VideoHeight = SceneHeight;
    a.TransitionDuration = 800;
    a.FadeDuration = 2000;
    a.OldSoundLoops = false;
    a.Channels.present = true;
    return a;
}

// Transition 0 means none. GoTo("Tower", 4) sets UseTransition to 1 and TransitionNumber to 4. The
// target has to be the name of a frame in Frames.
HotspotAction GoTo(const QString& frame, qint16 transition = 0)
{
    HotspotAction a = NewAction();
    a.GoToFrame = 1;
    a.TargetFrame = frame;
    a.UseTransition = transition != 0 ? 1 : 0;
    a.TransitionNumber = transition;
    return a;
}

HotspotAction Say(const QString& message)
{
    HotspotAction a = NewAction();
    a.ShowMessage = 1;
    a.MessageText = message;
    a.MessageInBar = 1;
    return a;
}

// Adds to an action already built, so further calls add further variables. The name has to be
// spelled as in the list written to Config/Variables.
void SetToOne(HotspotAction& a, const QString& variable)
{
    a.ChangeVariables = 1;
    a.ChangeVariablesLists = 1;
    a.VariablesToOne.append(variable);
}

// Replaces whatever sound records the action had. The file is the Chime.wav that WriteSampleGame
// puts into Areas.
void PlayChime(HotspotAction& a)
{
    storage::SoundChannelRecord chime;
    chime.action = 0;
    chime.volume = 10;
    chime.file = QStringLiteral("Chime.wav");
    a.Channels.records = {chime};
}

// Sets a common height, size and colour; nothing centres the text, so the caller picks an x that
// suits the caption's length.
TextBox Title(const QString& caption, int x)
{
    return {caption, x, 14, 16, ColourNumber(255, 248, 230)};
}

// The walk through the game: take the key in the Courtyard, use it on the chest in the Library
// (ChestOpen becomes 1), light the lamp in the Hall (LampLit becomes 1), climb to the Tower and
// use the telescope to reach the Ending. Renaming a frame, picture, item or variable here means
// changing each place that refers to it.
QList<Frame> Frames()
{
    QList<Frame> frames;

    HotspotAction pickKey = Say(QStringLiteral("You pick up an old iron key."));
    pickKey.HideHotspot = 1;
    pickKey.AddItem = true;
    pickKey.ItemToAdd = QStringLiteral("Key");
    PlayChime(pickKey);
    frames.append({QStringLiteral("Courtyard"), CourtyardPicture(),
                   {{QRect(140, 400, 48, 28), QStringLiteral("Key.bmp"), {}, {}, pickKey},
                    {QRect(275, 210, 90, 170), QString(), {}, {}, GoTo(QStringLiteral("Hall"), 1)}},
                   {Title(QStringLiteral("Varnholt Castle"), 250)},
                   {}});

    // The unlit and lit lamps share one rectangle and have opposite conditions on LampLit, so they
    // never show together. With both variables 0 neither shows; with ChestOpen 1 the unlit lamp
    // appears; once LampLit is 1 the lit lamp and the way to the Tower take over.
    HotspotAction lightLamp = Say(QStringLiteral("The lamp flares up and lights the stairs."));
    SetToOne(lightLamp, QStringLiteral("LampLit"));
    frames.append({QStringLiteral("Hall"), HallPicture(),
                   {{QRect(60, 180, 90, 220), QString(), {}, {}, GoTo(QStringLiteral("Library"))},
                    {QRect(270, 430, 100, 50), QString(), {}, {}, GoTo(QStringLiteral("Courtyard"))},
                    {QRect(296, 100, 48, 64), QStringLiteral("Lamp.bmp"), {QStringLiteral("LampLit")},
                     {QStringLiteral("ChestOpen")}, lightLamp},
                    {QRect(296, 100, 48, 64), QStringLiteral("LampLit.bmp"), {}, {QStringLiteral("LampLit")},
                     Say(QStringLiteral("The lamp burns brightly."))},
                    {QRect(470, 140, 130, 260), QString(), {}, {QStringLiteral("LampLit")},
                     GoTo(QStringLiteral("Tower"), 4)}},
                   {Title(QStringLiteral("The Great Hall"), 250)},
                   {}});

    // This action belongs to the key dropped on the chest, not to a click. Its file name below
    // joins 1, the closed chest's place in the hotspot list, and the item's name Key, so moving
    // the chest in the list affects the name too.
    HotspotAction openChest = Say(QStringLiteral("The key turns with a click. Inside the chest lies a lamp wick."));
    openChest.HideHotspot = 1; // the key is used up
    SetToOne(openChest, QStringLiteral("ChestOpen"));
    PlayChime(openChest);
    frames.append({QStringLiteral("Library"), LibraryPicture(),
                   {{QRect(400, 300, 120, 80), QStringLiteral("ChestClosed.bmp"), {QStringLiteral("ChestOpen")}, {},
                     Say(QStringLiteral("The chest is locked. Perhaps a key would open it."))},
                    {QRect(400, 300, 120, 80), QStringLiteral("ChestOpen.bmp"), {}, {QStringLiteral("ChestOpen")},
                     Say(QStringLiteral("The chest is empty now."))},
                    {QRect(40, 150, 120, 250), QString(), {}, {}, GoTo(QStringLiteral("Hall"))}},
                   {Title(QStringLiteral("The Library"), 262)},
                   {{QStringLiteral("1_Key.drg"), openChest}}});

    // Reaches the Ending through a script instead of GoToFrame, so the game also exercises stored
    // scripts.
    HotspotAction telescope = NewAction();
    telescope.RunScript = true;
    telescope.Script = QStringLiteral("Action.GoToFrame |Ending|, 1, 1"); // stored form: '"' as '|'
    frames.append({QStringLiteral("Tower"), TowerPicture(),
                   {{QRect(420, 150, 64, 96), QStringLiteral("Telescope.bmp"), {}, {}, telescope},
                    {QRect(40, 200, 120, 150), QString(), {}, {}, GoTo(QStringLiteral("Hall"), 5)}},
                   {Title(QStringLiteral("The Tower Top"), 250)},
                   {}});

    // The one hotspot covers the whole scene, so a click anywhere quits the game.
    HotspotAction theEnd = NewAction();
    theEnd.QuitGame = 1;
    frames.append({QStringLiteral("Ending"), EndingPicture(),
                   {{QRect(0, 0, SceneWidth, SceneHeight), QString(), {}, {}, theEnd}},
                   {{QStringLiteral("The End"), 268, 110, 28, ColourNumber(110, 70, 30)},
                    {QStringLiteral("Thank you for playing The Varnholt Key."), 150, 380, 14, ColourNumber(110, 70, 30)}},
                   {}});
    return frames;
}

storage::FrameSettings FrameSettingsFor(const Frame& frame)
{
    storage::FrameSettings s;
    s.FrameStyle = 1;
    // Has to match the name under which WriteFrame saves the background in the frames folder.
    s.FrameBackground = frame.name + QStringLiteral(".jpg");
    s.TimerSeconds = QStringLiteral("4");
    s.VideoWidth = SceneWidth;
    s.VideoHeight = SceneHeight;
    s.OldSoundLoops = false;
    s.TransitionDuration = 800;
    s.TransitionNumber = 1;
    s.FadeDuration = 2000;
    s.Channels.present = true;
    return s;
}

storage::HotspotAppearance AppearanceFor(const Hotspot& hotspot)
{
    // A hotspot's image lies 2 pixels inside its stored rectangle: a picture's rectangle is the
    // picture grown by 2 on every side, so the picture shows where the frame's design puts it.
    const QRect r = hotspot.picture.isEmpty() ? hotspot.rect : hotspot.rect.adjusted(-2, -2, 2, 2);
    // The Courtyard key at (140, 400), 48 x 28 pixels, grows to (138, 398), 52 x 32, and is stored
    // as Left 2070, Top 5970, Width 780 and Height 480. A transparent rectangle is stored without
    // the growth.
    storage::HotspotAppearance a;
    a.Left = r.left() * Twips;
    a.Top = r.top() * Twips;
    a.Width = r.width() * Twips;
    a.Height = r.height() * Twips;
    a.HasPicture = !hotspot.picture.isEmpty();
    a.PictureFile = hotspot.picture;
    a.Cursor = QStringLiteral("DEFAULT");
    // The flag is 1 as soon as either list holds a name.
    a.HasVisibilityCondition = hotspot.mustBe0.isEmpty() && hotspot.mustBe1.isEmpty() ? 0 : 1;
    a.VariablesThatMustBe0 = hotspot.mustBe0;
    a.VariablesThatMustBe1 = hotspot.mustBe1;
    a.GifSpeed = 50;
    a.VideoVolume = 10;
    a.VideoRate = 1;
    return a;
}

// Writes the background and settings straight into the frames folder, then lays out hotspots,
// drops and texts as loose files in the temporary folder and packs them into the frame's data.
void WriteFrame(const Frame& frame, CollectedMessages& messages)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    SavePicture(frame.background, paths.FramesPath + frame.name + QStringLiteral(".jpg"), "JPG", 90);
    storage::SaveFrameSettingsFile(paths.FramesPath + frame.name + QStringLiteral(".fme"), FrameSettingsFor(frame));
    // SaveHotspotsCount is given a count but no frame, so the current frame has to be set first.
    storage::CurrentFrame().CurrentFrameName = frame.name;
    platform::MessageRequests countBoxes;
    storage::SaveHotspotsCount(qint16(frame.hotspots.size()), countBoxes);
    // These boxes come back in a list instead of being shown, so they are added to the collected
    // messages by hand.
    for (const platform::MessageRequest& box : countBoxes)
        messages.shown.append(box.text);

    const QString temp = paths.ProjectTempPath;
    // Empties what the frame before left behind. The Hall writes hotspots 1 to 5 and the Library 1
    // to 3, so without this the Hall's 4a.dat to 5b.dat would still lie there when the Library is
    // packed.
    QDir(temp).removeRecursively();
    QDir().mkpath(temp);
    // File numbers start at 1 and list places at 0. The file ending in a holds the look of a
    // hotspot, the one ending in b what it does.
    for (int n = 1; n <= frame.hotspots.size(); ++n) {
        const Hotspot& hotspot = frame.hotspots[n - 1];
        storage::SaveHotspotAppearanceFile(temp + QStringLiteral("%1a.dat").arg(n), AppearanceFor(hotspot));
        storage::SaveHotspotActionFile(temp + QStringLiteral("%1b.dat").arg(n), hotspot.action);
    }
    for (const auto& [name, action] : frame.drops)
        storage::SaveHotspotActionFile(temp + name, action);
    // Texts are numbered from 1 on their own, apart from the hotspots.
    for (int n = 1; n <= frame.texts.size(); ++n) {
        const TextBox& box = frame.texts[n - 1];
        storage::TextBoxFile text;
        text.Caption = box.caption;
        text.X = box.x * Twips;
        text.Y = box.y * Twips;
        text.FontBold = true;
        text.FontName = QStringLiteral("Arial");
        text.FontSize = box.size;
        text.ForeColor = box.colour;
        storage::SaveTextBoxFile(temp + storage::TextBoxFileName(n), text);
    }
    storage::FramePackingProblems problems;
    const bool packed = storage::PackFrameData(frame.name, temp, true, problems);
    // Problems are collected even when the packing succeeds, so the last check below stops the
    // generator for them as well.
    for (const storage::FramePackingProblem& problem : problems)
        messages.shown.append(problem.words());
    if (!packed)
        messages.throwIfAny(frame.name, QStringLiteral("Packing"));
    messages.throwIfAny(frame.name, QStringLiteral("Writing the frame"));
}

// ---- Dialogue, item, scheme ----

// FramesData/Tower.dlg: the keeper's three questions. Each hides itself once asked; "Goodbye."
// ends the conversation.
void WriteTowerDialogue()
{
    // Matched by place with TowerQuestions, which needs at least as many entries. The ids run from
    // 1 to 3, and the last one is the question that ends the conversation, so a new answer belongs
    // before the farewell.
    const QStringList answers = {QStringLiteral("I keep this tower and its telescope."),
                                 QStringLiteral("Look through the telescope and you will see the way home."),
                                 QStringLiteral("Safe travels, friend.")};
    QList<storage::DialogueQuestion> questions;
    for (qint16 id = 1; id <= qint16(answers.size()); ++id) {
        storage::DialogueQuestion q;
        q.QuestionText = QString::fromLatin1(TowerQuestions[id - 1]);
        q.AnswerText = answers[id - 1];
        q.Id = id;
        q.VisibleAtStart = true;
        q.ExitDialogue = id == answers.size();
        q.AnswerDuration = 3;
        q.QuestionsToHide = {id};
        questions.append(q);
    }
    storage::WriteDialogueFile(storage::ProjectPaths().FramesDataPath + QStringLiteral("Tower.dlg"), questions);
}

// The item is known by its file name: Key.obj is the Key that the Courtyard's action adds. It
// holds one string, the name of the icon saved beside it.
void WriteKeyItem()
{
    const QString areas = storage::ProjectPaths().AreasPath;
    SavePicture(KeyIcon(), areas + QStringLiteral("Key.ico"), "ICO");
    platform::SequentialWriter item;
    item.writeString(QStringLiteral("Key.ico"));
    item.save(areas + QStringLiteral("Key.obj"));
}

// The folder's name has to equal the SchemeName in the project settings.
void WriteScheme()
{
    const QString folder = storage::ProjectPaths().ProjectPath + QStringLiteral("Schemes/") + QString::fromLatin1(SchemeName) + u'/';
    QDir().mkpath(folder);
    SavePicture(SchemeButtonPicture(QStringLiteral("START NEW GAME")), folder + QStringLiteral("Start.bmp"), "BMP");
    SavePicture(SchemeButtonPicture(QStringLiteral("LOAD GAME")), folder + QStringLiteral("Load.bmp"), "BMP");
    SavePicture(SchemeButtonPicture(QStringLiteral("EXIT")), folder + QStringLiteral("Exit.bmp"), "BMP");
    SavePicture(SchemeBackgroundTile(), folder + QStringLiteral("Background.bmp"), "BMP");
    // Scheme.txt is a plain sequence of values without names, so their order and types are the
    // format: moving, adding or leaving out one shifts those after it.
    platform::SequentialWriter w;
    w.writeString(QString::fromLatin1(SchemeName));
    w.writeString(storage::EditorVersionText());
    // A fixed date, since today's would make the file differ from day to day.
    w.writeString(QStringLiteral("01/01/2026"));
    // The number of picture names that follow; it has to change with the list below.
    w.writeInteger(4);
    for (const char* picture : {"Start.bmp", "Load.bmp", "Exit.bmp", "Background.bmp"})
        w.writeString(QString::fromLatin1(picture));
    // Likewise the number of colours that follow.
    w.writeInteger(4);
    w.writeInteger(ColourNumber(0, 0, 0));        // background (the tiles cover it)
    w.writeInteger(ColourNumber(232, 192, 88));   // title
    w.writeInteger(ColourNumber(176, 168, 150));  // information texts
    w.writeInteger(ColourNumber(220, 210, 180));  // button texts
    w.writeString(QString()).writeString(QString()).writeString(QString());
    w.writeInteger(0); // the title shows
    w.writeString(QString());
    w.writeInteger(0);
    w.writeBoolean(false);
    w.save(folder + QStringLiteral("Scheme.txt"));
}

} // namespace

// Throws FileError when the folder cannot be made, a picture cannot be encoded or a writer
// reported a message. Files written up to then stay on disk, while the global state is put back.
void WriteSampleGame(const QString& folderText)
{
    const QString folder = storage::FolderPathWithSeparator(QDir(folderText).absolutePath());
    if (!QDir().mkpath(folder))
        throw FileError(folder, QStringLiteral("Creating"), QStringLiteral("The folder could not be made."));
    // Made before the first change below. Locals end in reverse order, so the message service is
    // put back first and the project state after it.
    SavedProjectState saved;
    CollectedMessages messages;

    storage::SetProjectPaths(folder);
    storage::ApplicationPaths().AppPath.clear(); // no application icons to copy
    // Has to come before the folders are created, because the signing step run there reads the
    // project name from these settings.
    storage::ProjectSettings() = GameSettings();
    // Replaces the usual signing step with the repeatable one; SavedProjectState puts the usual
    // one back.
    storage::CreationSteps().saveProjectSignature = SignProject;
    platform::MessageRequests problems;
    storage::CreateNewProjectFolders(problems);
    // The collector is the message service at this point, so problems shown here become the error
    // thrown by the next line.
    platform::ShowMessages(problems);
    messages.throwIfAny(folder, QStringLiteral("Creating the project"));
    const storage::ProjectPathState& paths = storage::ProjectPaths();

    // Item 2 of the settings file is where the file was written; a fixed text keeps the file the
    // same wherever the game is generated.
    SaveBytes(paths.ConfigPath + QStringLiteral("General"),
              storage::ProjectSettingsFileBytes(storage::ProjectSettings(), QStringLiteral("Config\\General")));
    // Texts are numbered from 1 to InterfaceTextsInUse, and the list keeps that order. They are
    // stored as set 1, the set chosen by TextsChoice.
    QStringList texts;
    for (int n = 1; n <= storage::InterfaceTextsInUse; ++n)
        texts.append(storage::DefaultInterfaceText(n, true));
    storage::WriteInterfaceTextsFile(paths.ConfigPath + QStringLiteral("Texts"), 1, QString(), texts);
    // The two variables that the conditions and actions in Frames use.
    storage::WriteVariablesList(paths.ConfigPath + QStringLiteral("Variables"),
                                {QStringLiteral("ChestOpen"), QStringLiteral("LampLit")}, {});

    // These file names are the ones the hotspots in Frames refer to; a picture added there needs a
    // line here.
    SavePicture(KeyPicture(), paths.AreasPath + QStringLiteral("Key.bmp"), "BMP");
    SavePicture(LampPicture(false), paths.AreasPath + QStringLiteral("Lamp.bmp"), "BMP");
    SavePicture(LampPicture(true), paths.AreasPath + QStringLiteral("LampLit.bmp"), "BMP");
    SavePicture(ChestPicture(false), paths.AreasPath + QStringLiteral("ChestClosed.bmp"), "BMP");
    SavePicture(ChestPicture(true), paths.AreasPath + QStringLiteral("ChestOpen.bmp"), "BMP");
    SavePicture(TelescopePicture(), paths.AreasPath + QStringLiteral("Telescope.bmp"), "BMP");
    SaveBytes(paths.AreasPath + QStringLiteral("Chime.wav"), ChimeWave());
    WriteKeyItem();

    for (const Frame& frame : Frames())
        WriteFrame(frame, messages);
    WriteTowerDialogue();
    WriteScheme();

    // The last frame's working files are still there; removing the folder keeps them out of the
    // finished game and out of SampleGameFiles.
    QDir(paths.ProjectTempPath).removeRecursively();
    messages.throwIfAny(folder, QStringLiteral("Writing the game"));
}

// Gives paths relative to the folder, such as Areas/Key.bmp, so that lists from two different
// places can be compared. Folders themselves are not listed, and a folder that does not exist
// gives an empty list.
QStringList SampleGameFiles(const QString& folderText)
{
    const QDir folder(folderText);
    QStringList files;
    QDirIterator it(folder.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(folder.relativeFilePath(it.next()));
    // The iterator promises no order, so sorting is what makes the list the same on every system.
    files.sort();
    return files;
}

} // namespace sample_game
