/*
 * Turns a list of dialogue questions into a sequential file and back. The format has no field
 * names, so reading and writing must handle the same items in the same order, and a change to one
 * side needs its twin on the other. Reading reports failure in the returned content, while writing
 * throws FileError.
 */
#include "storage/DialogueFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "storage/MediaNames.h"
#include "storage/ProjectFolder.h"

namespace storage {
namespace {

using platform::SequentialReader;
using platform::SequentialWriter;

QList<qint16> ReadIdList(SequentialReader& reader)
{
    // The count comes first; zero or a negative one gives an empty list.
    QList<qint16> ids;
    const qint16 count = reader.readInteger();
    for (qint16 i = 0; i < count; ++i)
        ids.append(reader.readInteger());
    return ids;
}

DialogueQuestion ReadQuestion(SequentialReader& reader)
{
    DialogueQuestion question;
    question.QuestionText = reader.readString();
    question.AnswerText = reader.readString();
    // Scripts are stored with bars in place of double quotes, which the file cannot hold, and are
    // turned back here.
    question.ScriptBefore = BarsToQuotes(reader.readString());
    question.ScriptAfter = BarsToQuotes(reader.readString());
    question.ScriptAfterAnswer = BarsToQuotes(reader.readString());
    question.Id = reader.readInteger();
    question.VisibleAtStart = reader.readBoolean();
    question.ExitDialogue = reader.readBoolean();
    for (int i = 1; i <= 3; ++i)
        question.SimulatedHotspots[i] = reader.readInteger();
    question.QuestionsToShow = ReadIdList(reader);
    question.QuestionsToHide = ReadIdList(reader);
    question.AnswerDuration = reader.readDouble();
    // These items are read only to keep the position: the writer puts a 0 and two empty strings
    // here, and a False after the next value.
    reader.readInteger();
    reader.readString();
    reader.readString();
    question.WaitAfterAnswer = reader.readBoolean();
    reader.readBoolean();
    // Not stored in the file; a question begins as available when it is visible at the start.
    question.Available = question.VisibleAtStart;
    return question;
}

void WriteIdList(SequentialWriter& writer, const QList<qint16>& ids)
{
    writer.writeInteger(ids.size());
    for (qint16 id : ids)
        writer.writeInteger(id);
}

} // namespace

// Questions read before an error are kept: if a file announces 5 and breaks off in the third,
// count is 5, questions holds 2 and error says where it stopped.
DialogueFileContent ParseDialogueFile(const QByteArray& bytes, const QString& fileName)
{
    DialogueFileContent content;
    SequentialReader reader(bytes, fileName);
    try {
        // Passes over what DialogueFileBytes writes ahead of the count: three strings, four
        // integers, two strings and two booleans.
        reader.skipItems(11);
        const qint16 count = reader.readInteger();
        if (count < 0)
            throw platform::FileError(fileName, QStringLiteral("Reading item 12"),
                                      QStringLiteral("the number of questions is negative (%1)").arg(count));
        content.count = count;
        content.headerRead = true;
        for (qint16 i = 0; i < count; ++i)
            content.questions.append(ReadQuestion(reader));
    } catch (const platform::FileError& error) {
        content.error = error.step() + QStringLiteral(": ") + error.message();
    }
    return content;
}

// Parsing handles its own errors, so the catch here is for a file that cannot be read at all.
DialogueFileContent ReadDialogueFile(const QString& path)
{
    try {
        return ParseDialogueFile(platform::ReadWholeFileBytes(path), path);
    } catch (const platform::FileError& error) {
        DialogueFileContent content;
        content.error = error.message();
        return content;
    }
}

QByteArray DialogueFileBytes(const QList<DialogueQuestion>& questions, const QString& fileName)
{
    SequentialWriter writer;
    writer.writeString(QStringLiteral("DIALOGUE"))
        .writeString(QStringLiteral("---------------"))
        .writeString(EditorVersionText())
        .writeInteger(1)
        .writeInteger(1)
        .writeInteger(0)
        .writeInteger(0)
        .writeString(QString())
        .writeString(QString())
        .writeBoolean(false)
        .writeBoolean(false)
        .writeInteger(questions.size());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const DialogueQuestion& question = questions[i];
        // Only these two texts are refused, since quotes in scripts are converted below. The
        // message counts from 1, so index 0 is question 1.
        if (question.QuestionText.contains(u'"') || question.AnswerText.contains(u'"'))
            throw platform::FileError(fileName, QStringLiteral("Saving"),
                                      QStringLiteral("question %1 holds a double quote in its question or answer "
                                                     "text, which a dialogue file cannot store")
                                          .arg(i + 1));
        writer.writeString(question.QuestionText)
            .writeString(question.AnswerText)
            .writeString(QuotesToBars(question.ScriptBefore))
            .writeString(QuotesToBars(question.ScriptAfter))
            .writeString(QuotesToBars(question.ScriptAfterAnswer))
            .writeInteger(question.Id)
            .writeBoolean(question.VisibleAtStart)
            .writeBoolean(question.ExitDialogue);
        for (int h = 1; h <= 3; ++h)
            writer.writeInteger(question.SimulatedHotspots[h]);
        WriteIdList(writer, question.QuestionsToShow);
        WriteIdList(writer, question.QuestionsToHide);
        writer.writeDouble(question.AnswerDuration)
            .writeInteger(0)
            .writeString(QString())
            .writeString(QString())
            .writeBoolean(question.WaitAfterAnswer)
            .writeBoolean(false);
    }
    return writer.bytes();
}

// The bytes are complete before the file is touched, so a refused question leaves an existing file
// as it was.
void WriteDialogueFile(const QString& path, const QList<DialogueQuestion>& questions)
{
    platform::WriteFileAtomically(path, DialogueFileBytes(questions, path));
}

} // namespace storage
