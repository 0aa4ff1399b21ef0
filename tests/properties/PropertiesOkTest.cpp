/*
 * Checks the order in which RunOkSteps calls the callbacks of a dialog's OK button: check, ask,
 * write, close. Each callback records that it ran, and the recorded list is compared with the
 * steps expected for the case. The question is optional, and ask runs only when there is one. A
 * failed check, a declined question or an error thrown by write ends the run, and the outcome says
 * which it was.
 */
#include "properties/PropertiesOk.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace properties;

namespace {

struct OkCase {
    const char* name;
    bool checkPasses;
    bool damaged;                   // the dialog asks its question
    // Has no effect when damaged is false, because the question is then not asked.
    platform::MessageAnswer answer; // the author's answer to it
    bool writeFails;
    OkOutcome outcome;
    QStringList steps; // the steps that ran, in order
};

// The rows are set up so that a step run by mistake would show. The failed check comes with a
// question waiting, and the case without a question carries the answer No, which would decline the
// save if it were used.
const OkCase Cases[] = {
    {"check fails", false, true, platform::AnswerYes, false, OkOutcome::CheckFailed, {"check"}},
    {"user declines", true, true, platform::AnswerNo, false, OkOutcome::Declined, {"check", "ask"}},
    {"write fails", true, true, platform::AnswerYes, true, OkOutcome::WriteFailed, {"check", "ask", "write"}},
    {"success after yes", true, true, platform::AnswerYes, false, OkOutcome::Saved, {"check", "ask", "write", "close"}},
    {"success without question", true, false, platform::AnswerNo, false, OkOutcome::Saved, {"check", "write", "close"}},
};

TEST(PropertiesOk, RunsTheStepsInOrderAndStopsAtTheFirstThatFails)
{
    const platform::MessageRequest question{QString(), QStringLiteral("Replace?"), platform::MessageIcon::Warning,
                                            platform::MessageButtons::YesNo};
    for (const OkCase& c : Cases) {
        SCOPED_TRACE(c.name);
        QStringList ran;
        QList<platform::MessageRequest> asked;
        OkSteps steps;
        // The callbacks capture the locals by reference, which is fine because RunOkSteps runs
        // them before this pass of the loop ends.
        steps.check = [&] {
            ran << "check";
            return c.checkPasses;
        };
        if (c.damaged)
            steps.question = OkQuestion{question, platform::AnswerYes};
        steps.ask = [&](const platform::MessageRequest& request) {
            ran << "ask";
            asked << request;
            return c.answer;
        };
        steps.write = [&] {
            ran << "write";
            // The error must not leave RunOkSteps: it comes back in the result with its words and
            // its file, and close is not called.
            if (c.writeFails)
                throw platform::Error(QStringLiteral("Disk full"), QStringLiteral("Hall.fme"));
        };
        steps.close = [&] { ran << "close"; };

        const OkResult result = RunOkSteps(steps);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(ran, c.steps);
        // Has to be an assertion, since the error is dereferenced below and may be read only if it
        // is there.
        ASSERT_EQ(result.error.has_value(), c.writeFails);
        if (c.writeFails) {
            EXPECT_EQ(result.error->words(), QStringLiteral("Disk full"));
            EXPECT_EQ(result.error->file(), QStringLiteral("Hall.fme"));
        }
        // The question goes out as the dialog wrote it: words, icon and buttons.
        for (const platform::MessageRequest& request : asked) {
            EXPECT_EQ(request.text, question.text);
            EXPECT_EQ(request.icon, question.icon);
            EXPECT_EQ(request.buttons, question.buttons);
        }
    }
}

TEST(PropertiesOk, OnlyTheAnswerNamedGoAheadLetsTheSaveGoOn)
{
    // OK / Cancel questions go ahead on OK, not on Yes.
    for (const platform::MessageAnswer answer : {platform::AnswerOk, platform::AnswerCancel, platform::AnswerYes}) {
        bool wrote = false;
        OkSteps steps;
        steps.check = [] { return true; };
        steps.question = OkQuestion{{QString(), QStringLiteral("Save?"), platform::MessageIcon::Question,
                                     platform::MessageButtons::OkCancel},
                                    platform::AnswerOk};
        steps.ask = [answer](const platform::MessageRequest&) { return answer; };
        steps.write = [&] { wrote = true; };
        const OkOutcome outcome = RunOkSteps(steps).outcome;
        EXPECT_EQ(wrote, answer == platform::AnswerOk) << answer;
        EXPECT_EQ(outcome, answer == platform::AnswerOk ? OkOutcome::Saved : OkOutcome::Declined) << answer;
    }
}

} // namespace
