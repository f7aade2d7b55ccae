// MainWindow: the learner's progress beside the bank's counters: recording first answers,
// topic practice, favourites, 错题复习 and the key hints of the practice page.
#include "trainer/MainWindow.h"

#include "core/Backups.h"
#include "core/BankOverview.h"
#include "gui/MessageBox.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/BankRowsModel.h"
#include "trainer/ImageControl.h"
#include "trainer/LearningTiles.h"
#include "trainer/TopicPracticePanel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {

const QColor TopicAccent(0x2b, 0x9a, 0x5c);
const QColor ReviewAccent(0xdc, 0x3f, 0x48);
const QColor StatsAccent(0x2f, 0x6f, 0xd6);

QPushButton *smallButton(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::NoFocus); // the practice keys stay with the page
    return b;
}

} // namespace

void MainWindow::buildLearningControls()
{
    progress = std::make_unique<ProgressStore>();
    progress->setFailureReporter(MessageBox::reporter());
    Backups::daily(progress->path()); // before this run writes anything
    overview_ = std::make_unique<BankOverview>(bank, progress.get());
    recorder_ = std::make_unique<AnswerRecorder>(bank, progress.get());
    recorder_->setFailureReporter(MessageBox::reporter());
    practice_ = std::make_unique<PracticeSession>(recorder_.get());

    // Stacked right of 关于, before the close tile; 学习统计 comes third.
    topicTile = learningTile("topicTile", 0, QStringLiteral("专项练习"));
    reviewTile = learningTile("reviewTile", 1, QStringLiteral("错题复习"));
    learningTileState(topicTile, 0);
    learningTileState(reviewTile, 0);
    connect(topicTile, &ImageControl::clicked, this, &MainWindow::showTopicPractice);
    connect(reviewTile, &ImageControl::clicked, this, &MainWindow::startReview);

    // Right of the question, under the verdict picture; the mock exam's 交卷 sits left of it.
    favouriteButton = smallButton(practicePage, "favouriteButton", QRect(890, 178, 66, 30), QStringLiteral("☆ 收藏 S"));
    favouriteButton->setToolTip(QStringLiteral("收藏这道题（S 键）"));
    connect(favouriteButton, &QPushButton::clicked, this, &MainWindow::toggleFavourite);
    removeReviewButton = smallButton(practicePage, "removeReviewButton", QRect(765, 212, 100, 26),
                                     QStringLiteral("移出错题复习"));
    removeReviewButton->hide();
    connect(removeReviewButton, &QPushButton::clicked, this, &MainWindow::removeCurrentFromReview);
    keyHintLabel = new QLabel(practicePage);
    keyHintLabel->setObjectName(QStringLiteral("keyHintLabel"));
    keyHintLabel->setTextFormat(Qt::PlainText);
    keyHintLabel->setGeometry(5, 341, 232, 16);
    keyHintLabel->setStyleSheet(QStringLiteral("color: #7a8491; font-size: 11px;"));
    keyHintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TopicPracticePanel *MainWindow::ensureTopicPanel()
{
    return ensureLearningPanel(topicPanel, "topicPanel");
}

void MainWindow::buildBrowserLearningControls()
{
    browserFavouriteButton = smallButton(bankBrowser, "browserFavouriteButton", QRect(533, 217, 78, 26),
                                         QStringLiteral("☆ 收藏 S"));
    browserFavouriteButton->setEnabled(false);
    connect(browserFavouriteButton, &QPushButton::clicked, this, &MainWindow::toggleFavourite);
    connect(bankBrowser->resultList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::refreshLearning);
}

ImageControl *MainWindow::learningTile(const char *name, int row, const QString &caption)
{
    auto *tile = new ImageControl(topBar);
    tile->setObjectName(QLatin1String(name));
    tile->setGeometry(LearningTiles::Left, LearningTiles::Top + row * LearningTiles::Pitch, LearningTiles::Width,
                      LearningTiles::Height);
    tile->setFallbackText(caption);
    tile->setCursor(Qt::PointingHandCursor);
    connect(tile, &ImageControl::mouseMoved, this, [this, tile] { learningTileState(tile, 1); });
    connect(tile, &ImageControl::mouseLeft, this, [this, tile] { learningTileState(tile, 0); });
    connect(tile, &ImageControl::mousePressed, this, [this, tile] { learningTileState(tile, 2); });
    tile->setProperty("tileState", 0);
    return tile;
}

void MainWindow::learningTileState(ImageControl *tile, int state)
{
    tile->setProperty("tileState", state);
    struct Look
    {
        const char *skinKey;
        LearningTiles::Glyph glyph;
        QColor accent;
    };
    const Look look = tile == reviewTile  ? Look{"imgfuxi", LearningTiles::Glyph::Review, ReviewAccent}
                      : tile == statsTile ? Look{"imgtongji", LearningTiles::Glyph::Stats, StatsAccent}
                                          : Look{"imgzhuanxiang", LearningTiles::Glyph::Topics, TopicAccent};
    static const char *const suffixes[3] = {"", "_m", "_d"};
    // A skin may bring its own pictures (imgzhuanxiang, imgfuxi, imgtongji and their _m, _d forms).
    const QString file = skin.get(QLatin1String(look.skinKey) + QLatin1String(suffixes[state]));
    const int due = tile == reviewTile ? tile->property("due").toInt() : 0;
    QPixmap picture;
    if (file == QLatin1String("null") || !picture.load(file))
        picture = LearningTiles::tile(tile->fallbackText(), look.glyph, look.accent, LearningTiles::State(state), due);
    else
        picture = LearningTiles::withBadge(picture, due);
    tile->setPicture(picture, file);
}

QString MainWindow::progressBank() const
{
    return ProgressStore::bankName(bank.path());
}

void MainWindow::showTopicPractice()
{
    lastMode = Mode::Panel; // a panel, not a list: 重新出题 and the settings leave it as it is
    setModeTitle(QStringLiteral("专项练习    "));
    examClock->stop();
    countdownLabel->hide();
    handInButton->hide();
    ensureTopicPanel()->refresh(*overview_);
    hideAllPanels();
    topicPanel->show();
    showModeBackground(0); // no mode in use
}

void MainWindow::startIdList(Mode mode, const QList<int> &ids, const QString &title)
{
    if (!bank.connected || ids.isEmpty())
        return;
    learningIds_.assign(ids.begin(), ids.end());
    learningTitle_ = title;
    const QString heading = mode == Mode::Review ? QStringLiteral("错题复习     ")
                                                 : QStringLiteral("专项练习·%1     ").arg(title);
    // Judged, counted and drawn as 顺序练习; only the list differs.
    startPracticeMode(mode, QuestionBank::ById, int(ids.size()), heading, 1);
}

void MainWindow::startReview()
{
    if (!bank.connected || !progress)
        return;
    // Only questions still in the bank as they were answered: an edited one starts fresh.
    QList<int> ids;
    for (const auto &[id, fingerprint] : progress->dueQuestions(progressBank())) {
        if (overview_->isCurrent(id, fingerprint))
            ids.append(id);
    }
    if (ids.isEmpty()) {
        MessageBox::information(QStringLiteral("今天没有要复习的错题。\n答错的题第二天会出现在这里，"
                                               "答对一次间隔就加长（1、2、4、8天），全部答对后移出。"));
        refreshLearning();
        return;
    }
    startIdList(Mode::Review, ids, QStringLiteral("错题复习"));
}

int MainWindow::shownQuestion(QString *fingerprint)
{
    if (!practicePage->isHidden()) {
        if (paper().count() < current || current < 1)
            return 0;
        const ListEntry &e = paper().item(current);
        *fingerprint = ProgressStore::fingerprint(e.text, e.rightAnswer);
        return e.id;
    }
    if (bankBrowser && !bankBrowser->isHidden()) {
        const QModelIndexList rows = bankBrowser->resultList->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return 0;
        const int id = bankBrowser->rows()->idAt(rows.first().row());
        const Question &q = bank.fetchById(id).row;
        *fingerprint = ProgressStore::fingerprint(q.text, q.rightAnswer);
        return q.id == id ? id : 0;
    }
    return 0;
}

void MainWindow::toggleFavourite()
{
    // S typed into the search box is a letter of the search, not a command.
    if (!progress || !bank.connected || qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        return;
    QString fingerprint;
    const int id = shownQuestion(&fingerprint);
    if (id == 0)
        return;
    const QString name = progressBank();
    progress->setFavourite(name, id, fingerprint, !progress->isFavourite(name, id));
    refreshLearning();
}

void MainWindow::removeCurrentFromReview()
{
    if (!progress || paper().count() < current || current < 1)
        return;
    progress->removeFromReview(progressBank(), paper().item(current).id);
    refreshLearning();
}

void MainWindow::refreshLearning()
{
    if (!progress || !reviewTile)
        return;
    const bool open = bank.connected;
    const QString name = progressBank();
    const int due = open ? progress->dueCount(name) : 0;
    if (reviewTile->property("due").toInt() != due || reviewTile->picture().isNull()) {
        reviewTile->setProperty("due", due);
        learningTileState(reviewTile, reviewTile->property("tileState").toInt());
    }
    reviewTile->setToolTip(QStringLiteral("错题复习：今天有 %1 道题要复习").arg(due));

    QString fingerprint;
    const int id = open ? shownQuestion(&fingerprint) : 0;
    const bool starred = id != 0 && progress->isFavourite(name, id);
    const QString star = starred ? QStringLiteral("★ 已收藏 S") : QStringLiteral("☆ 收藏 S");
    for (QPushButton *b : {favouriteButton, browserFavouriteButton}) {
        if (!b)
            continue; // the bank browser's, before the browser is first shown
        b->setText(star);
        b->setEnabled(id != 0);
    }
    favouriteButton->resize(starred ? 80 : 66, favouriteButton->height());
    favouriteButton->move(956 - favouriteButton->width(), favouriteButton->y());

    const auto state = lastMode == Mode::Review && id != 0 ? progress->reviewState(name, id) : std::nullopt;
    removeReviewButton->setVisible(state && !state->mastered);

    keyHintLabel->setText(QStringLiteral("键盘：A–D 答题　↑↓ 换题　S 收藏") + readAloudHint());
}
