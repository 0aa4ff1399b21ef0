#include "authoring_tools/windows/SoundRows.h"
#include "scripting/AudioFunctions.h"
#include "scripting/windows/ActionLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

using namespace authoring;

namespace {

// A dialog with the seven sound rows, wired as the property dialogs wire them.
class SoundRowsHost : public QWidget {
public:
    SoundRowsHost()
    {
        scripting::InitSoundActionsList();
        for (const char* name : {"lblVolume", "lblFade", "lblLoop"}) {
            auto* label = new QLabel(QString::fromLatin1(name).mid(3), this);
            label->setObjectName(QString::fromLatin1(name));
            label->hide();
        }
        for (int row = 0; row < 7; ++row) {
            auto* list = new QComboBox(this);
            list->setObjectName("ComboAudio");
            list->setProperty("Index", row);
            scripting::FillSoundActionsCombo(*list);
            auto* volume = new QSlider(this);
            volume->setObjectName("AudioVolume");
            auto* fade = new QCheckBox("Fade", this);
            fade->setObjectName("chkAudioFade");
            auto* loop = new QCheckBox("Loop", this);
            loop->setObjectName("chkAudioLoop");
            for (QWidget* control : std::initializer_list<QWidget*>{volume, fade, loop}) {
                control->setProperty("Index", row);
                control->hide();
            }
            lists.append(list);
            volumes.append(volume);
            fades.append(fade);
            loops.append(loop);
            WatchSoundRow(this, list, row);
        }
        SetSoundFilePicker([this](int category, const QString& sDefault) {
            pickerCalls.append({category, sDefault});
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~SoundRowsHost() override { SetSoundFilePicker(nullptr); }
    // Volume, fade and loop shown for the row.
    std::array<bool, 3> shown(int row) const
    {
        return {!volumes[row]->isHidden(), !fades[row]->isHidden(), !loops[row]->isHidden()};
    }
    bool labelsShown() const
    {
        const bool volume = !findChild<QLabel*>("lblVolume")->isHidden();
        EXPECT_EQ(volume, !findChild<QLabel*>("lblFade")->isHidden());
        EXPECT_EQ(volume, !findChild<QLabel*>("lblLoop")->isHidden());
        return volume;
    }
    QStringList entries(int row) const
    {
        QStringList texts;
        for (int index = 0; index < lists[row]->count(); ++index)
            texts.append(lists[row]->itemText(index));
        return texts;
    }

    QList<QComboBox*> lists;
    QList<QWidget*> volumes, fades, loops;
    QStringList answers;
    QList<std::pair<int, QString>> pickerCalls;
};

using Shown = std::array<bool, 3>;

} // namespace

TEST(SoundRows, EachActionShowsItsControlsAndTheLabelsFollowAnyAction)
{
    SoundRowsHost host;
    struct Case {
        const char* choice;
        Shown controls;
        bool labels;
    };
    const QList<Case> cases{
        {"Stop Sound", {false, true, false}, true},
        {"Change Volume", {true, true, false}, true},
        {"[No Action]", {false, false, false}, false},
    };
    for (const Case& test : cases) {
        host.lists[4]->setCurrentText(test.choice);
        EXPECT_EQ(host.shown(4), test.controls) << test.choice;
        EXPECT_EQ(host.labelsShown(), test.labels) << test.choice;
    }
    host.lists[6]->setCurrentText("Stop Sound");
    host.lists[2]->setCurrentText("Change Volume");
    host.lists[6]->setCurrentIndex(0);
    EXPECT_TRUE(host.labelsShown()) << "row 2 still has an action";
    host.lists[2]->setCurrentIndex(-1);
    EXPECT_FALSE(host.labelsShown()) << "a list without a selection counts as no action";
    EXPECT_EQ(host.shown(2), (Shown{false, false, false}));
}

TEST(SoundRows, PlaySoundPicksAFileOnceAndCancelGoesBack)
{
    SoundRowsHost host;
    // Cancelled without a file entry: back to "[No Action]".
    host.lists[0]->setCurrentText("Play Sound...");
    EXPECT_EQ(host.pickerCalls.size(), 1);
    EXPECT_EQ(host.pickerCalls[0], (std::pair<int, QString>{5, QString()}));
    EXPECT_EQ(host.lists[0]->currentIndex(), 0);
    EXPECT_EQ(host.shown(0), (Shown{false, false, false}));
    EXPECT_FALSE(host.labelsShown());
    // A file: the row gets its entry and all three controls.
    host.answers = {"door.wav", "bell.wav"};
    host.lists[0]->setCurrentText("Play Sound...");
    EXPECT_EQ(host.lists[0]->currentText(), "Play door.wav");
    EXPECT_EQ(host.shown(0), (Shown{true, true, true}));
    EXPECT_TRUE(host.labelsShown());
    // A second file replaces the entry.
    host.lists[0]->setCurrentText("Play Sound...");
    EXPECT_EQ(host.entries(0), (QStringList{"[No Action]", "Play Sound...", "Stop Sound", "Change Volume", "Play bell.wav"}));
    EXPECT_EQ(host.lists[0]->currentIndex(), 4);
    // Cancelled with a file entry: back to it, controls shown.
    host.lists[0]->setCurrentText("Play Sound...");
    EXPECT_EQ(host.lists[0]->currentText(), "Play bell.wav");
    EXPECT_EQ(host.shown(0), (Shown{true, true, true}));
    EXPECT_EQ(host.pickerCalls.size(), 4);
}
