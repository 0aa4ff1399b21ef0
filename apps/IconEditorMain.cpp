// The icon editor that ships beside the editor: opens the icon or cursor file named on its command
// line, or starts a new icon.
#include "icon_editor/windows/IconEditorWindow.h"
#include "platform/QtPluginFolders.h"
#include "platform/WidgetListing.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::TakeQtPluginsOnlyFromQtsFolders();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Icon Editor");
    platform::ListWidgetsWhenAsked(); // for tests on a display: off unless asked for
    icon_editor::IconEditorWindow window;
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openFile(arguments.at(1));
    window.show();
    return application.exec();
}
