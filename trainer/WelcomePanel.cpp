// The welcome web panel, the banner and the bank-link click.
#include "trainer/WelcomePanel.h"

#include "platform/AppConfig.h"
#include "gui/Desktop.h"
#include "gui/TabPassesOver.h"
#include "trainer/BannerArt.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

namespace {

bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// A bank travels from author to learner, so its link is outside input: web addresses and
// local documents open, programs and launchers never do.
bool isSafeLocalFile(const QUrl &url)
{
    static const QStringList runnable = {
        QStringLiteral("desktop"), QStringLiteral("sh"),       QStringLiteral("bash"), QStringLiteral("run"),
        QStringLiteral("bin"),     QStringLiteral("appimage"), QStringLiteral("exe"),  QStringLiteral("com"),
        QStringLiteral("bat"),     QStringLiteral("cmd"),      QStringLiteral("msi"),  QStringLiteral("jar"),
        QStringLiteral("py"),      QStringLiteral("pl"),       QStringLiteral("deb"),
    };
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return false;
    if (info.isDir())
        return true;
    return info.isFile() && !info.isExecutable() && !runnable.contains(info.suffix().toLower());
}

// Keeps the view on the maker's pages and our own: links out of a local page, and links
// that ask for a new window, go to the default browser.
class WelcomePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && type == NavigationTypeLinkClicked && this->url().isLocalFile() && !url.isLocalFile()) {
            if (isWebLink(url))
                Desktop::openUrl(url);
            return false;
        }
        return true;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        // A throw-away page that only catches the address of the new window.
        auto *catcher = new OutsidePage(profile(), this);
        return catcher;
    }

private:
    class OutsidePage : public QWebEnginePage
    {
    public:
        OutsidePage(QWebEngineProfile *profile, QObject *parent)
            : QWebEnginePage(profile, parent)
        {}

    protected:
        bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
        {
            if (isWebLink(url))
                Desktop::openUrl(url);
            deleteLater();
            return false;
        }
    };
};

QString &upgradeNote()
{
    static QString line;
    return line;
}

QPixmap bannerPicture()
{
    // The shipped picture; a folder without it gets the same banner drawn.
    QPixmap shipped;
    if (shipped.load(QString::fromLatin1(BannerArt::File))
        && shipped.size() == QSize(BannerArt::Width, BannerArt::Height))
        return shipped;
    return QPixmap::fromImage(BannerArt::draw());
}

} // namespace

WelcomePanel::WelcomePanel(QWidget *parent, int loadAfterMs)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("welcomePanel"));
    setFixedSize(Width, Height);

    welcomeLabel = new QLabel(QStringLiteral("欢迎使用《明途学驾》；") + AppConfig::instance().contactText, this);
    welcomeLabel->setObjectName(QStringLiteral("welcomeLabel"));
    welcomeLabel->setTextFormat(Qt::PlainText); // the contact text comes from config.ini
    welcomeLabel->setGeometry(10, 43, 626, 25);
    QFont big = font(); // the application's, Chinese face first
    big.setPixelSize(21);
    welcomeLabel->setFont(big);
    welcomeLabel->setStyleSheet(QStringLiteral("color: palette(link);"));
    if (!upgradeNote().isEmpty()) {
        upgradeLabel = new QLabel(upgradeNote(), this);
        upgradeLabel->setObjectName(QStringLiteral("upgradeLabel"));
        upgradeLabel->setTextFormat(Qt::PlainText);
        upgradeLabel->setGeometry(10, 434, 953, 18);
        upgradeLabel->setStyleSheet(QStringLiteral("color: #800000;"));
    }

    const struct
    {
        QPushButton **button;
        const char *name;
        QString caption;
        QRect geometry;
        void (WelcomePanel::*click)();
    } buttons[] = {
        {&homeButton, "homeButton", QStringLiteral("明途学驾"), QRect(7, -2, 89, 33), &WelcomePanel::showHome},
        {&tencentButton, "tencentButton", QStringLiteral("青岚的腾讯微博"), QRect(108, -1, 93, 33),
         &WelcomePanel::showTencentPage},
        {&sinaButton, "sinaButton", QStringLiteral("青岚的新浪微博"), QRect(221, -1, 93, 33),
         &WelcomePanel::showSinaPage},
    };
    for (const auto &b : buttons) {
        *b.button = new QPushButton(b.caption, this);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setGeometry(b.geometry);
        connect(*b.button, &QPushButton::clicked, this, b.click);
    }

    loadTimer = new QTimer(this);
    loadTimer->setObjectName(QStringLiteral("loadTimer"));
    loadTimer->setInterval(loadAfterMs);
    connect(loadTimer, &QTimer::timeout, this, &WelcomePanel::loadWelcomePage);
    loadTimer->start();
}

void WelcomePanel::setUpgradeNote(const QString &line)
{
    upgradeNote() = line;
}

QUrl WelcomePanel::welcomeUrl()
{
    return QUrl(AppConfig::instance().makerHost + QStringLiteral("/l/mingtuxuejia/index.php?t=Client"));
}

QUrl WelcomePanel::bannerUrl()
{
    return QUrl(AppConfig::instance().makerHost + QStringLiteral("/l/mingtuxuejia/index.php?t=Client2"));
}

QUrl WelcomePanel::localPage(const QString &name)
{
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/") + name));
}

QUrl WelcomePanel::offlinePage()
{
    return localPage(QStringLiteral("offline.htm"));
}

QWebEngineView *WelcomePanel::browser()
{
    // Made when first needed: a web view costs the start time of the web engine, and the
    // panel is hidden until the learner opens it.
    if (!browser_) {
        browser_ = new QWebEngineView(this);
        browser_->setObjectName(QStringLiteral("browser"));
        browser_->setAccessibleName(QStringLiteral("欢迎页"));
        new TabPassesOver(browser_);
        browser_->setGeometry(10, 74, 953, 359);
        auto *page = new WelcomePage(browser_);
        // Our own friendly page replaces the browser's error page (see pageLoading).
        page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        browser_->setPage(page);
        connect(page, &QWebEnginePage::loadingChanged, this, &WelcomePanel::pageLoading);
        browser_->show();
    }
    return browser_;
}

void WelcomePanel::loadWelcomePage()
{
    loadTimer->stop();
    homeDue_ = !isVisible();
    if (!homeDue_)
        showHome();
}

void WelcomePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    browser();
    if (homeDue_) {
        homeDue_ = false;
        showHome();
    }
}

void WelcomePanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closing the panel gives back its web view and renderer (about 25 MB); the next show loads
    // the welcome page again. A minimised window keeps them.
    if (event->spontaneous() || !browser_)
        return;
    browser_->deleteLater();
    browser_ = nullptr;
    homeDue_ = !loadTimer->isActive();
}

void WelcomePanel::showHome()
{
    browser()->load(welcomeUrl());
}

void WelcomePanel::showTencentPage()
{
    browser()->load(localPage(QStringLiteral("tengxunweibo.htm")));
}

void WelcomePanel::showSinaPage()
{
    browser()->load(localPage(QStringLiteral("xinlangweibo.htm")));
}

void WelcomePanel::pageLoading(const QWebEngineLoadingInfo &info)
{
    // Stopped loads (another button pressed meanwhile) are no failure; a failing offline
    // page must not load itself again.
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    if (info.url().adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) == offlinePage())
        return;
    browser()->load(offlinePage());
}

void WelcomePanel::mousePressEvent(QMouseEvent *event)
{
    if (QWindow *w = window()->windowHandle())
        w->startSystemMove();
    event->accept();
}

void WelcomePanel::openBannerLink()
{
    Desktop::openUrl(bannerUrl());
}

void WelcomePanel::openBankLink(const QString &bankLink)
{
    const QString link = bankLink.trimmed();
    if (link.isEmpty())
        return;
    // A relative file name is a file of the program folder, like the bank's own paths.
    const QUrl url = QUrl::fromUserInput(link, QDir::currentPath());
    if (!url.isValid())
        return;
    if (url.isLocalFile() ? isSafeLocalFile(url) : isWebLink(url))
        Desktop::openUrl(url);
}

WelcomeBanner::WelcomeBanner(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("mage"));
    setFixedSize(BannerArt::Width, BannerArt::Height);
    setPixmap(bannerPicture());
    setCursor(Qt::PointingHandCursor);
    setToolTip(WelcomePanel::bannerUrl().toString());
}

void WelcomeBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        WelcomePanel::openBannerLink();
}
