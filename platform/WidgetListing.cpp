#include "platform/WidgetListing.h"

#include "platform/AtomicFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <exception>

namespace platform {
namespace {

constexpr int RequestPollMs = 100;
// A view's rows looked at, at most: the rows shown come first.
constexpr int MostRowsOfAView = 2000;

QByteArray Field(const QString& text)
{
    QString field = text;
    field.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return field.toUtf8();
}

QByteArray Geometry(const QRect& r)
{
    return QByteArray::number(r.x()) + '\t' + QByteArray::number(r.y()) + '\t' + QByteArray::number(r.width()) + '\t'
        + QByteArray::number(r.height());
}

QByteArray Record(const QList<QByteArray>& fields)
{
    QByteArray line;
    for (const QByteArray& field : fields) {
        if (!line.isEmpty())
            line += '\t';
        line += field;
    }
    return line + '\n';
}

QRect OnScreen(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// The caption a user reads on a label, link or button.
QString Caption(const QWidget* widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                  : label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    return text.simplified();
}

// Whether a click at the point of the screen reaches the widget (or a control inside it), rather
// than another widget that covers it there.
bool ReachedAt(const QWidget* window, const QWidget* widget, QPoint onScreen)
{
    const QWidget* hit = window->childAt(window->mapFromGlobal(onScreen));
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

void ListRows(const QAbstractItemView* view, const QByteArray& window, QByteArray* out)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QWidget* viewport = view->viewport();
    const QRect shown = viewport->rect();
    auto listRow = [&](const QModelIndex& index) {
        const QRect rect = view->visualRect(index);
        if (!rect.isValid() || !rect.intersects(shown))
            return;
        const QRect onScreen = OnScreen(viewport, rect.intersected(shown));
        if (ReachedAt(view->window(), viewport, onScreen.center()))
            *out += Record({"item", window, Field(view->objectName()), Field(index.data().toString()),
                            Geometry(onScreen)});
    };
    if (const auto* tree = qobject_cast<const QTreeView*>(view)) {
        QModelIndex index = model->index(0, 0, tree->rootIndex());
        for (int n = 0; index.isValid() && n < MostRowsOfAView; ++n, index = tree->indexBelow(index))
            listRow(index);
        return;
    }
    const int rows = std::min(model->rowCount(view->rootIndex()), MostRowsOfAView);
    for (int row = 0; row < rows; ++row)
        listRow(model->index(row, 0, view->rootIndex()));
}

void ListTabs(const QTabBar* bar, const QByteArray& window, QByteArray* out)
{
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QRect rect = bar->tabRect(tab).intersected(bar->rect());
        if (!bar->isTabVisible(tab) || rect.isEmpty())
            continue;
        const QRect onScreen = OnScreen(bar, rect);
        if (ReachedAt(bar->window(), bar, onScreen.center()))
            *out += Record({"item", window, Field(bar->objectName()), Field(bar->tabText(tab).remove(u'&')),
                            Geometry(onScreen)});
    }
}

void ListWindow(const QWidget* window, QByteArray* out)
{
    const QByteArray name = Field(window->objectName());
    *out += Record({"window", name, window->metaObject()->className(), Field(window->windowTitle()),
                    Geometry(OnScreen(window, window->rect()))});
    if (const auto* menu = qobject_cast<const QMenu*>(window))
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                *out += Record({"item", name, name, Field(action->text().remove(u'&')),
                                Geometry(OnScreen(menu, menu->actionGeometry(action)))});
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        const QRect onScreen = OnScreen(widget, widget->rect());
        if (!ReachedAt(window, widget, onScreen.center()))
            continue;
        *out += Record({"widget", name, widget->metaObject()->className(), Field(widget->objectName()),
                        Field(widget->accessibleName()), Field(Caption(widget)), Geometry(onScreen)});
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            ListRows(view, name, out);
        else if (const auto* bar = qobject_cast<const QTabBar*>(widget))
            ListTabs(bar, name, out);
    }
}

} // namespace

QByteArray WidgetListing(const QByteArray& request)
{
    QByteArray out = Record({"listing", request});
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() != Qt::Desktop)
            ListWindow(window, &out);
    return out;
}

void ListWidgetsWhenAsked()
{
    const QString listing = qEnvironmentVariable(WidgetListingVariable);
    if (listing.isEmpty())
        return;
    // Programs started from here answer no request meant for this one.
    qunsetenv(WidgetListingVariable);
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [listing] {
        const QString requestPath = listing + QStringLiteral(".request");
        QFile request(requestPath);
        if (!request.exists() || !request.open(QIODevice::ReadOnly))
            return;
        const QByteArray asked = request.readLine().trimmed();
        request.close();
        // Removed before the answer is written: the next request may come as soon as it is.
        QFile::remove(requestPath);
        try {
            WriteFileAtomically(listing, WidgetListing(asked));
        } catch (const std::exception&) {
            // No answer: the asker asks again.
        }
    });
    timer->start(RequestPollMs);
}

} // namespace platform
