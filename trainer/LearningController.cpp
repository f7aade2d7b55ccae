// LearningController: favourites, the review list and their marks on the window.
#include "trainer/LearningController.h"

#include "core/LearnerPlan.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "gui/MessageBox.h"
#include "session/Paper.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/BankRowsModel.h"
#include "trainer/Controls.h"
#include "trainer/PracticePage.h"
#include "trainer/TopBar.h"

#include <QApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

LearningController::LearningController(QuestionBank &bank, ProgressStore *store, TopBar *bar, PracticePage *page,
                                       Window window, QObject *parent)
    : QObject(parent)
    , bank_(bank)
    , store_(store)
    , bar_(bar)
    , page_(page)
    , window_(std::move(window))
{
    connect(page, &PracticePage::favouriteClicked, this, &LearningController::toggleFavourite);
    connect(page, &PracticePage::removeFromReviewClicked, this, &LearningController::removeShownFromReview);
    planTimer_ = new QTimer(this);
    planTimer_->setSingleShot(true);
    planTimer_->setInterval(250);
    connect(planTimer_, &QTimer::timeout, this, &LearningController::countPlanned);
}

void LearningController::countDue()
{
    if (!bank_.connected) {
        planTimer_->stop();
        bar_->setReviewDue({});
    } else if (LearnerPlan::savedGoal().activeOn(ProgressStore::today())) {
        planTimer_->start(); // again from now while the learner keeps moving
    } else {
        planTimer_->stop();
        bar_->setReviewDue(LearnerPlan::reviewCount(bank_, *store_)); // the review book's count, kept by the store
    }
}

void LearningController::countPlanned()
{
    if (store_ && bank_.connected)
        bar_->setReviewDue(LearnerPlan::reviewCount(bank_, *store_));
}

void LearningController::attachBrowser(BankBrowserPanel *browser)
{
    browser_ = browser;
    browserFavouriteButton_ = Controls::button(browser, "browserFavouriteButton", QRect(533, 217, 78, 26),
                                               QStringLiteral("☆ 收藏 S"));
    browserFavouriteButton_->setEnabled(false);
    connect(browserFavouriteButton_, &QPushButton::clicked, this, &LearningController::toggleFavourite);
    connect(browser->resultList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LearningController::refresh);
}

QString LearningController::bankName() const
{
    return ProgressStore::bankName(bank_.path());
}

int LearningController::shownQuestion(QString *fingerprint)
{
    if (!page_->isHidden()) {
        const ListEntry *e = window_.practiceEntry();
        if (!e)
            return 0;
        *fingerprint = ProgressStore::fingerprint(e->text, e->rightAnswer);
        return e->id;
    }
    if (browser_ && !browser_->isHidden()) {
        const QModelIndexList rows = browser_->resultList->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return 0;
        const int id = browser_->rows()->idAt(rows.first().row());
        const Question &q = bank_.fetchById(id).row;
        *fingerprint = ProgressStore::fingerprint(q.text, q.rightAnswer);
        return q.id == id ? id : 0;
    }
    return 0;
}

void LearningController::toggleFavourite()
{
    // S typed into the search box is a letter of the search, not a command.
    if (!store_ || !bank_.connected || qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        return;
    QString fingerprint;
    const int id = shownQuestion(&fingerprint);
    if (id == 0)
        return;
    const QString name = bankName();
    store_->setFavourite(name, id, fingerprint, !store_->isFavourite(name, id));
    refresh();
}

void LearningController::removeShownFromReview()
{
    const ListEntry *e = store_ ? window_.practiceEntry() : nullptr;
    if (!e)
        return;
    store_->removeFromReview(bankName(), e->id);
    refresh();
}

QList<int> LearningController::dueForReview()
{
    if (!bank_.connected || !store_)
        return {};
    // With an exam date, today's task; without one, the review boxes' due questions.
    const QList<int> ids = LearnerPlan::reviewList(bank_, *store_);
    if (ids.isEmpty()) {
        MessageBox::information(LearnerPlan::nothingDueText());
        refresh();
    }
    return ids;
}

void LearningController::refresh()
{
    if (!store_)
        return;
    const bool open = bank_.connected;
    const QString name = bankName();
    countDue();

    QString fingerprint;
    const int id = open ? shownQuestion(&fingerprint) : 0;
    const bool starred = id != 0 && store_->isFavourite(name, id);
    if (browserFavouriteButton_) {
        browserFavouriteButton_->setText(starred ? QStringLiteral("★ 已收藏 S") : QStringLiteral("☆ 收藏 S"));
        browserFavouriteButton_->setEnabled(id != 0);
    }
    const auto state = window_.reviewing() && id != 0 ? store_->reviewState(name, id) : std::nullopt;
    // The letters tick the boxes of a multiple-choice question, and Enter confirms them.
    const QString answering =
        page_->multipleShown()
            ? QStringLiteral("A–%1 勾选　Enter 完成").arg(QChar(u'A' + std::max(1, page_->optionsShown()) - 1))
            : QStringLiteral("A–D 答题");
    page_->showLearning(starred, id != 0, state && !state->mastered,
                        QStringLiteral("键盘：") + answering + QStringLiteral("　↑↓ 换题　S 收藏") + window_.keyHint());
}
