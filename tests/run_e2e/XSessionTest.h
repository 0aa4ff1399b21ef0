#pragma once
// The fixture of the end-to-end tests that drive programs on a private X server: a temporary
// folder and the server, started for each test, which is skipped where the X tools are missing.
// A test that fails keeps the screen at its end and its last screenshots (see Waits.h).
#include "Waits.h"
#include "XSession.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace run_e2e {

class XSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList missing = XSession::MissingTools();
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString()
                         << " (bash scripts/install-deps.sh installs them)";
        ASSERT_TRUE(temp.isValid());
        ClearTestScreens();
        QString error;
        ASSERT_TRUE(x.start(&error)) << error.toStdString();
    }
    // A fixture's own tear-down calls this first, while its programs still show.
    void TearDown() override
    {
        if (HasFailure() && !x.display().isEmpty())
            std::cerr << "screens of the failed test kept in " << KeepScreens(x, "at-the-end").toStdString() << "\n";
    }

    // Whether the set-up so far went through (not skipped, nothing fatal): a fixture's own
    // set-up goes on only then.
    static bool Ready() { return !IsSkipped() && !HasFatalFailure(); }

    QTemporaryDir temp;
    XSession x;
};

} // namespace run_e2e
