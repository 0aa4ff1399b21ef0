// The standard message box opens over the modal dialog that asks, also where no window manager
// makes that dialog the active window.
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(StandardMessageBox, OpensOverTheModalDialogThatAsks)
{
    platform::SetMessageBoxService(nullptr);
    QDialog dialog;
    dialog.setModal(true);
    dialog.setGeometry(400, 300, 300, 200);
    dialog.show();
    QApplication::setActiveWindow(nullptr); // no window manager made it active
    QWidget* owner = nullptr;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        owner = box->parentWidget();
        box->accept();
    });
    answer.start();
    platform::ShowMessage(QStringLiteral("Varnholt is now ready."), platform::MessageIcon::Information);
    EXPECT_EQ(owner, &dialog);
}
