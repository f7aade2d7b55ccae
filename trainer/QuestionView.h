// QuestionView: the question page. It shows the page template only, never runs the page's own
// scripts and never leaves the template; the program writes into it from an isolated world.
#pragma once

#include "gui/PageRequestGuard.h"
#include "gui/QuestionPage.h"

#include <QColor>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>

class QuestionView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit QuestionView(QWidget *parent = nullptr);
    ~QuestionView() override;

    // Loads the template file; documentComplete follows, whether it loaded or not.
    void loadTemplate(const QString &file);
    bool loading() const { return loading_; }

    // Sets the picture address of "id_img" and, unless html is null, the inner HTML of "text".
    // The outcome comes as rendered() or renderFailed(). While the template is loading
    // nothing is written: documentComplete will bring the page up to date.
    void render(const QString &html, const QString &picture);
    // The skin's colours over the template's own (a style sheet added to every page loaded,
    // the one on show too), and the view's colour while a page loads.
    void setPageStyle(const QString &css, const QColor &background);
    // Question HTML as the page gets it: markup nested deeper than MaxDepth (a real question
    // nests two or three levels) would hang the page's renderer, so it comes as its text only.
    static constexpr int MaxDepth = 64;
    static QString shallow(const QString &html);
    // Question HTML longer than this shows TooLongText in its place.
    static constexpr int MaxTextLength = 200000;
    static const QString TooLongText;

    // The bank's picture folder, relative to the program folder: the one place besides the
    // template's folder the page may read. A folder outside the program folder is ignored.
    void setPictureFolder(const QString &folder);
    PageRequestGuard *guard() const { return guard_; }
    // Shows the right answer and the explanation as plain text under the question, or
    // hides them for an empty list; like render(), nothing while the template is loading.
    void showExplanation(const QStringList &answerAndText);

    // Runs a script in the program's isolated world (tests read the page back with it).
    void runIsolated(const QString &script, const std::function<void(const QVariant &)> &done);

signals:
    void documentComplete();
    void rendered();
    void renderFailed();

private:
    void allowFolders();

    QuestionPage *page_;
    PageRequestGuard *guard_;
    QString templateFolder_, pictureFolder_;
    QString shownText_; // the text last written into the page
    std::optional<QStringList> shownExplanation_; // and the explanation
    bool loading_ = false;
    bool untouched_ = false; // the template as loaded, nothing written into it yet
    // Shared with script callbacks, which the page may still deliver while the view dies.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
