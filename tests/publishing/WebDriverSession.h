#pragma once
// The browser side of the export tests: free loopback ports, the Chromium binary, and a WebDriver
// session on chromedriver (JSON over loopback HTTP). Screenshots go to the build tree's
// tests/publishing/screenshots.
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSize>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

inline quint16 FreeLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Waits for something to listen on the port, up to a minute (a program starts slowly on a busy
// machine); gives up at once when the process that should listen has ended (it could not bind,
// for instance).
inline bool WaitForPort(quint16 port, const QProcess* listener = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        if (listener && listener->state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

// Starts "python3 <arguments> <port>" in the folder on a free loopback port, trying another port
// when the one picked was taken meanwhile by a test running beside it. The port, or 0.
inline quint16 StartPythonServer(QProcess& server, const QString& folder, const QStringList& arguments)
{
    server.setWorkingDirectory(folder);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint16 port = FreeLoopbackPort();
        server.start("python3", QStringList(arguments) << QString::number(port));
        if (server.waitForStarted() && WaitForPort(port, &server))
            return port;
        server.kill();
        server.waitForFinished(5000);
    }
    return 0;
}

// Waits up to ten seconds for every process started with the profile folder to end: the browser
// still writes into it for a moment after its session closed, and a folder removed before that
// comes back and is left behind.
inline void WaitForProfileRelease(const QString& profile)
{
    const QByteArray marker = ("--user-data-dir=" + profile).toUtf8();
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool inUse = false;
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (pid.front().isDigit() && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(marker)) {
                inUse = true;
                break;
            }
        }
        if (!inUse)
            return;
        QThread::msleep(100);
    }
}

inline QString ChromiumBinary()
{
    for (const char* path : {"/usr/lib/chromium/chromium", "/usr/bin/chromium"}) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QString();
}

// A WebDriver session on one chromedriver.
class WebDriver {
public:
    explicit WebDriver(quint16 port) : base_(QStringLiteral("http://127.0.0.1:%1").arg(port)) {}

    QJsonValue call(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        QNetworkRequest request(QUrl(base_ + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setTransferTimeout(60000);
        const QByteArray payload = method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QNetworkReply* reply = network_.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        const QJsonValue value = answer.value("value");
        if (value.isObject() && value.toObject().contains("error"))
            lastError = value.toObject().value("message").toString();
        return value;
    }

    bool start(const QStringList& arguments, const QString& profile)
    {
        QJsonArray args;
        for (const QString& argument : arguments)
            args.append(argument);
        args.append("--user-data-dir=" + profile);
        profile_ = profile;
        const QJsonObject options{{"binary", ChromiumBinary()}, {"args", args}};
        const QJsonObject capabilities{
            {"capabilities", QJsonObject{{"alwaysMatch", QJsonObject{{"browserName", "chrome"},
                                                                      {"goog:chromeOptions", options}}}}}};
        session_ = call("POST", "/session", capabilities).toObject().value("sessionId").toString();
        return !session_.isEmpty();
    }
    void quit()
    {
        if (!session_.isEmpty())
            call("DELETE", "/session/" + session_);
        session_.clear();
        if (!profile_.isEmpty())
            WaitForProfileRelease(profile_);
        profile_.clear();
    }
    QJsonValue session(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        return call(method, "/session/" + session_ + path, body);
    }
    void go(const QString& url) { session("POST", "/url", {{"url", url}}); }
    QJsonValue script(const QString& code)
    {
        return session("POST", "/execute/sync", {{"script", code}, {"args", QJsonArray()}});
    }
    // Polls a script until it answers true; false after a minute (a page loads slowly on a busy
    // machine).
    bool waitFor(const QString& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            if (script("try { return !!(" + condition + "); } catch (e) { return false; }").toBool())
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    QImage screenshot(const QString& keepAs)
    {
        const QByteArray png = QByteArray::fromBase64(session("GET", "/screenshot").toString().toLatin1());
        QImage image = QImage::fromData(png, "PNG");
        QDir().mkpath(QStringLiteral(VH_BINARY_DIR "/tests/publishing/screenshots"));
        image.save(QStringLiteral(VH_BINARY_DIR "/tests/publishing/screenshots/") + keepAs + ".png");
        return image;
    }
    void enterGameFrame()
    {
        const QJsonValue frame = session("POST", "/element", {{"using", "css selector"}, {"value", "#gameFrame"}});
        session("POST", "/frame", {{"id", frame}});
    }
    void leaveFrame() { session("POST", "/frame/parent", {}); }
    void click(const QString& selector)
    {
        const QJsonObject element =
            session("POST", "/element", {{"using", "css selector"}, {"value", selector}}).toObject();
        const QString id = element.value("element-6066-11e4-a52e-4f735466cecf").toString();
        EXPECT_FALSE(id.isEmpty()) << QJsonDocument(element).toJson().toStdString();
        lastError.clear();
        session("POST", "/element/" + id + "/click", {});
        EXPECT_TRUE(lastError.isEmpty()) << selector.toStdString() << ": " << lastError.toStdString();
    }

    QString lastError;

private:
    QString base_;
    QString session_;
    QString profile_;
    QNetworkAccessManager network_;
};

inline bool Near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) < 40 && std::abs(actual.green() - expected.green()) < 40 &&
           std::abs(actual.blue() - expected.blue()) < 40;
}

// Records, with the browser's clock, each frame timer the engine starts (its target page) and
// each page it loads.
inline void RecordFrameTimers(WebDriver& driver)
{
    driver.script("window.testLog = [];"
                  "var add = addFrameTimer; addFrameTimer = function (p, d) { testLog.push(['timer', p, performance.now()]);"
                  " add(p, d); };"
                  "var load = loadPage; loadPage = function (p) { testLog.push(['load', p, performance.now()]); load(p); };");
}

// The milliseconds from the start of the recorded timer that targets page to the load of page
// after it; -1 when either is missing (the log in failure).
inline double TimerToLoad(WebDriver& driver, const QString& page)
{
    const QJsonArray log = driver.script("return testLog;").toArray();
    double started = -1, loaded = -1;
    for (const QJsonValue& entry : log) {
        const QJsonArray item = entry.toArray();
        if (item[0] == "timer" && item[1] == page)
            started = item[2].toDouble();
        if (item[0] == "load" && item[1] == page && started >= 0)
            loaded = item[2].toDouble();
    }
    if (started < 0 || loaded < 0) {
        ADD_FAILURE() << "no timer to " << page.toStdString() << ": " << QJsonDocument(log).toJson().toStdString();
        return -1;
    }
    return loaded - started;
}

// The arguments of a headless Chromium whose page is window pixels large.
inline QStringList HeadlessChromium(QSize window)
{
    return {"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
            QString("--window-size=%1,%2").arg(window.width()).arg(window.height()), "--hide-scrollbars",
            "--force-device-scale-factor=1", "--no-first-run", "--disable-sync", "--disable-background-networking",
            "--disable-component-update", "--disable-default-apps"};
}

// chromedriver, a loopback web server over one folder and a headless session on them; all three
// end with it.
class BrowserRig {
public:
    ~BrowserRig()
    {
        if (driver)
            driver->quit();
        for (QProcess* process : {&driverProcess_, &serverProcess_})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }
    // Serves folder with python3 and serverArguments (the port is appended) and starts a browser
    // session with the profile folder; the server's address ("http://127.0.0.1:port/"), or an
    // empty text (with a failure recorded) when something did not start.
    QString start(const QString& folder, const QStringList& serverArguments, const QString& profile, QSize window)
    {
        const quint16 driverPort = FreeLoopbackPort();
        driverProcess_.start("chromedriver", {QString("--port=%1").arg(driverPort), "--allowed-ips=127.0.0.1"});
        if (!driverProcess_.waitForStarted() || !WaitForPort(driverPort)) {
            ADD_FAILURE() << "chromedriver does not start";
            return QString();
        }
        driver = std::make_unique<WebDriver>(driverPort);
        const quint16 port = StartPythonServer(serverProcess_, folder, serverArguments);
        if (port == 0) {
            ADD_FAILURE() << "the web server does not start";
            return QString();
        }
        if (!driver->start(HeadlessChromium(window), profile)) {
            ADD_FAILURE() << "no browser session: " << driver->lastError.toStdString();
            return QString();
        }
        return QString("http://127.0.0.1:%1/").arg(port);
    }

    std::unique_ptr<WebDriver> driver;

private:
    QProcess driverProcess_, serverProcess_;
};

