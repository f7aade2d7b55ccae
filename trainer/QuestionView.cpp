// The question page.
#include "trainer/QuestionView.h"

#include "gui/TabPassesOver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include <algorithm>

QuestionView::QuestionView(QWidget *parent)
    : QWebEngineView(parent)
    , page_(new QuestionPage(this))
    , guard_(new PageRequestGuard(this))
{
    page_->setUrlRequestInterceptor(guard_);
    setPage(page_);
    setContextMenuPolicy(Qt::NoContextMenu);
    new TabPassesOver(this);
    // Only loads of the template count: a refused navigation also starts and stops a load.
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (!page_->allows(info.url(), true))
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            loading_ = true;
            untouched_ = false;
            shownText_ = QString(); // the template's own text again
            shownExplanation_.reset();
        } else {
            loading_ = false;
            untouched_ = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
            emit documentComplete();
        }
    });
}

QuestionView::~QuestionView()
{
    // Pending script results arrive while the page dies, after this view is gone.
    *alive_ = false;
}

void QuestionView::allowFolders()
{
    guard_->setFolders({templateFolder_, pictureFolder_});
}

void QuestionView::setPictureFolder(const QString &folder)
{
    const QString program = QDir::current().canonicalPath() + QLatin1Char('/');
    // Banks from elsewhere may write the folder with backslashes.
    const QString canonical =
        QFileInfo(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'))).canonicalFilePath();
    const QString inside = canonical.startsWith(program) ? canonical : QString();
    if (inside == pictureFolder_)
        return;
    pictureFolder_ = inside;
    allowFolders();
}

void QuestionView::loadTemplate(const QString &file)
{
    templateFolder_ = QFileInfo(file).absolutePath();
    allowFolders();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // A fresh copy of this template on show already is what a new load would give: each mode
    // starts by loading it, and the first mode follows the start's own load.
    if (!loading_ && untouched_ && page_->url() == url)
        return;
    page_->setTemplateUrl(url);
    loading_ = true;
    untouched_ = false;
    page_->load(url);
}

void QuestionView::setPageStyle(const QString &css, const QColor &background)
{
    page_->setBackgroundColor(background);
    const QString data = QString::fromUtf8(QJsonDocument(QJsonArray{css}).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral("(function (a) {"
                                          "  var s = document.getElementById('skinStyle');"
                                          "  if (!s) {"
                                          "    s = document.createElement('style');"
                                          "    s.id = 'skinStyle';"
                                          "    (document.head || document.documentElement).appendChild(s);"
                                          "  }"
                                          "  s.textContent = a[0];"
                                          "})(%1)")
                               .arg(data);
    QWebEngineScriptCollection &scripts = page_->scripts();
    for (const QWebEngineScript &old : scripts.find(QStringLiteral("skinStyle")))
        scripts.remove(old);
    QWebEngineScript onLoad;
    onLoad.setName(QStringLiteral("skinStyle"));
    onLoad.setInjectionPoint(QWebEngineScript::DocumentReady);
    onLoad.setWorldId(QWebEngineScript::ApplicationWorld);
    onLoad.setSourceCode(script);
    scripts.insert(onLoad);
    // Colours only: the page keeps its content, so a copy untouched before still is.
    if (!loading_)
        page_->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void QuestionView::runIsolated(const QString &script, const std::function<void(const QVariant &)> &done)
{
    untouched_ = false; // any script may have changed the page
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld, [alive = alive_, done](const QVariant &v) {
        if (*alive && done)
            done(v);
    });
}

namespace {
int nestingDepth(const QString &html)
{
    static const QSet<QString> voidElements{QStringLiteral("area"), QStringLiteral("base"),   QStringLiteral("br"),
                                            QStringLiteral("col"),  QStringLiteral("embed"),  QStringLiteral("hr"),
                                            QStringLiteral("img"),  QStringLiteral("input"),  QStringLiteral("link"),
                                            QStringLiteral("meta"), QStringLiteral("source"), QStringLiteral("track"),
                                            QStringLiteral("wbr")};
    int depth = 0, deepest = 0;
    for (qsizetype i = html.indexOf(QLatin1Char('<')); i >= 0; i = html.indexOf(QLatin1Char('<'), i + 1)) {
        const qsizetype end = html.indexOf(QLatin1Char('>'), i);
        if (end < 0)
            break;
        const QStringView tag = QStringView(html).mid(i + 1, end - i - 1);
        if (tag.startsWith(QLatin1Char('/'))) {
            depth = std::max(0, depth - 1);
        } else if (!tag.isEmpty() && tag.front().isLetter() && !tag.endsWith(QLatin1Char('/'))) {
            qsizetype n = 0;
            while (n < tag.size() && tag.at(n).isLetterOrNumber())
                ++n;
            if (!voidElements.contains(tag.left(n).toString().toLower()))
                deepest = std::max(deepest, ++depth);
        }
        i = end;
    }
    return deepest;
}
} // namespace

const QString QuestionView::TooLongText = QStringLiteral("这道题的内容太长，无法显示。");

QString QuestionView::shallow(const QString &html)
{
    if (html.isNull() || nestingDepth(html) <= MaxDepth)
        return html;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return QString(html).remove(tags);
}

void QuestionView::render(const QString &html, const QString &picture)
{
    if (loading_)
        return;
    // The values travel as JSON data, never as script text. A text far longer than any real
    // question (a few hundred characters) would lay out for minutes or show blank: it is named.
    QString text = html.size() > MaxTextLength ? TooLongText : shallow(html);
    // The text on the page already (an answer shows its explanation under the same question) is
    // left as it stands: written again, the renderer lays it all out again before its frame.
    if (!text.isNull() && text == shownText_)
        text = QString();
    else if (!text.isNull())
        shownText_ = text;
    const QJsonArray args{picture, text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text)};
    const QString data = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    const QString script =
        QStringLiteral("(function (a) {"
                       "  var img = document.getElementById('id_img') || document.getElementsByName('id_img')[0];"
                       "  var text = document.getElementById('text') || document.getElementsByName('text')[0];"
                       "  if (!img || !text) return false;"
                       "  img.setAttribute('src', a[0]);"
                       "  if (a[1] !== null) text.innerHTML = a[1];"
                       "  return true;"
                       "})(%1)")
            .arg(data);
    runIsolated(script, [this, alive = alive_](const QVariant &ok) {
        if (!*alive)
            return;
        if (ok.toBool()) {
            emit rendered();
        } else {
            shownText_ = QString(); // nothing of it may be on the page
            emit renderFailed();
        }
    });
}

void QuestionView::showExplanation(const QStringList &answerAndText)
{
    if (loading_)
        return;
    // The same explanation again (the question shown again after its answer) costs a layout and a
    // frame of the page for nothing.
    if (shownExplanation_ && *shownExplanation_ == answerAndText)
        return;
    shownExplanation_ = answerAndText;
    const QString data = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(answerAndText)).toJson(QJsonDocument::Compact));
    // Plain text only: nothing of the bank's explanation is read as markup.
    const QString script = QStringLiteral(
                               "(function (a) {"
                               "  var box = document.getElementById('explain');"
                               "  if (!box) return false;"
                               "  box.hidden = a.length < 2;"
                               "  document.getElementById('explain_answer').textContent = a.length < 2 ? '' : a[0];"
                               "  document.getElementById('explain_text').textContent = a.length < 2 ? '' : a[1];"
                               "  return true;"
                               "})(%1)")
                               .arg(data);
    runIsolated(script, [this, alive = alive_](const QVariant &ok) {
        if (*alive && !ok.toBool())
            shownExplanation_.reset(); // not on the page
    });
}
