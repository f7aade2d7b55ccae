// LearningController: the learner's own marks on the questions beside the bank's counters:
// favourites (S, the ☆ buttons), 错题复习's due list and its removal, and what the window shows
// of them (the review tile's badge, the stars, 移出错题复习, the key hint).
#pragma once

#include <QList>
#include <QObject>

#include <functional>

struct ListEntry;
class BankBrowserPanel;
class PracticePage;
class ProgressStore;
class QPushButton;
class QTimer;
class QuestionBank;
class TopBar;

class LearningController : public QObject
{
    Q_OBJECT
public:
    // S toggles the favourite: fixed, beside the configurable answer and move keys.
    static constexpr int FavouriteKey = 83;

    // What the controller reads of the window.
    struct Window
    {
        std::function<const ListEntry *()> practiceEntry; // the practice list's current entry, null for none
        std::function<bool()> reviewing;                  // the list on show is 错题复习
        std::function<QString()> keyHint;                 // more of the key hint (reading aloud)
    };

    // The bank and the store stay the window's; the store may be null (nothing is marked).
    LearningController(QuestionBank &bank, ProgressStore *store, TopBar *bar, PracticePage *page, Window window,
                       QObject *parent = nullptr);

    // The bank browser's own ☆ button, once the browser is made.
    void attachBrowser(BankBrowserPanel *browser);
    // The due count, the stars and the key hints, for the question on show.
    void refresh();
    void toggleFavourite();
    void removeShownFromReview();
    // The questions due for review today that are still in the bank as they were answered (an
    // edited one starts fresh); when there are none the learner is told so.
    QList<int> dueForReview();

private:
    // The question on show: the practice list's current entry or the bank browser's selected
    // row; 0 when none, with its fingerprint.
    int shownQuestion(QString *fingerprint);
    // The review tile's count. With an exam date it is the day's plan, which reads every question
    // of the bank: made once the moves stop, not on the way to the next question's frame.
    void countDue();
    void countPlanned();
    QString bankName() const; // the bank's name in the store

    QuestionBank &bank_;
    ProgressStore *store_;
    TopBar *bar_;
    PracticePage *page_;
    Window window_;
    BankBrowserPanel *browser_ = nullptr;
    QPushButton *browserFavouriteButton_ = nullptr;
    QTimer *planTimer_ = nullptr;
};
