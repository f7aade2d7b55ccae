// The welcome web panel, the practice page's banner and the bank-link click.
#pragma once

#include <QLabel>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineView;

class WelcomePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 971;
    static constexpr int Height = 454;

    // The main window places the panel at (-1, 86) and hides it until imgzhuozhe is clicked.
    // loadTimer starts at once and loads the welcome page after loadAfterMs (a second after the
    // program's start), or when the panel is first shown if it is hidden then (a page loaded
    // out of sight costs a web process).
    static constexpr int LoadAfterMs = 1000;
    explicit WelcomePanel(QWidget *parent = nullptr, int loadAfterMs = LoadAfterMs);

    // The maker's pages, from the host of our config.
    static QUrl welcomeUrl();
    static QUrl bannerUrl();
    // mingtudata/<name> of the program folder (the working directory) as an absolute file URL.
    static QUrl localPage(const QString &name);
    static QUrl offlinePage();

    // Banner of the practice page: opens the banner link in the default browser.
    static void openBannerLink();
    // Bank logo and author line: opens the bank's link; an empty link does nothing.
    static void openBankLink(const QString &bankLink);

    // The panel's web view, made when the panel first shows or loads a page.
    QWebEngineView *browser();

    // A line for panels made from now on, under the page: what an update of the stock banks
    // brought ("题库已更新：…"); empty for none.
    static void setUpgradeNote(const QString &line);

    QLabel *welcomeLabel = nullptr;
    QLabel *upgradeLabel = nullptr; // only with an upgrade note
    QPushButton *homeButton = nullptr;
    QPushButton *tencentButton = nullptr;
    QPushButton *sinaButton = nullptr;
    QTimer *loadTimer = nullptr;

public slots:
    void showHome();
    void showTencentPage();
    void showSinaPage();
    void loadWelcomePage();

protected:
    // A press outside the controls drags the frameless main window.
    void mousePressEvent(class QMouseEvent *event) override;
    void showEvent(class QShowEvent *event) override;
    void hideEvent(class QHideEvent *event) override;

private:
    QWebEngineView *browser_ = nullptr;
    bool homeDue_ = false; // the welcome page waits for the panel to be shown
    void pageLoading(const QWebEngineLoadingInfo &info);
};

// The banner picture mage at the foot of the practice page (729 × 25, hand cursor).
class WelcomeBanner : public QLabel
{
    Q_OBJECT
public:
    explicit WelcomeBanner(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(class QMouseEvent *event) override;
};
