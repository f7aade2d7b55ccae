// PracticePage: what the page shows of the entry on show, the tally, the exam and the bank.
#include "trainer/PracticePage.h"

#include "core/Answer.h"
#include "core/BankFolder.h"
#include "core/QuestionBank.h"
#include "exam/ExamRules.h"
#include "gui/MessageBox.h"
#include "session/Paper.h"
#include "trainer/ImageControl.h"
#include "trainer/QuestionView.h"
#include "trainer/Verdict.h"
#include "trainer/WindowSkin.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>

namespace {
// The memo is a small box: a text without break points lays out in time that grows with the
// square of its length (100 000 characters froze the window), so it shows the first part.
QString memoText(const QString &label)
{
    constexpr int Shown = 2000;
    QString text = QString(label).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.size() > Shown)
        text = text.left(text.at(Shown - 1).isHighSurrogate() ? Shown - 1 : Shown) + QStringLiteral("……");
    return text;
}
} // namespace

void PracticePage::loadPage()
{
    questionView_->loadTemplate(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/htm.htm")));
}

void PracticePage::showEntry(const ListEntry &e, int index, int count, bool practice)
{
    setBoxes(e);
    skin_->resetAnswerImages(e.given);
    showVerdict(e, practice);
    positionLabel_->setText(QStringLiteral("%1/%2").arg(index).arg(count));
    questionIdLabel_->setText(QStringLiteral("本题ID：%1").arg(e.id));
    showOnPage(e, practice);
    showAnswerPanel(e);
}

void PracticePage::showOnPage(const ListEntry &e, bool practice)
{
    renderQuestion(e.text, e.picture);
    // The whole explanation where there is room for it, beside the small answer memo.
    const Verdict::PageExplanation x = Verdict::pageExplanation(e, practice, showAnswerBox_->isChecked());
    questionView_->showExplanation(x.shown ? QStringList{x.answer, x.text} : QStringList());
}

void PracticePage::setBoxes(const ListEntry &e)
{
    if (e.kind != Answer::MultipleChoice)
        return;
    boxesReady_ = false;
    // Only the question's own options: no E to H on a question of four.
    const int shown = ExamRules::optionLetters(e);
    for (int i = 0; i < 8; ++i) {
        optionBoxes_[i]->setChecked(e.given & Answer::optionBit(i));
        optionBoxes_[i]->setVisible(i < shown);
    }
    boxesReady_ = true;
}

int PracticePage::optionsShown() const
{
    int shown = 0;
    while (shown < 8 && !optionBoxes_[shown]->isHidden())
        ++shown;
    return shown;
}

void PracticePage::pressOption(int index)
{
    if (!multipleShown() || index < 0 || index >= optionsShown() || !optionBoxes_[index]->isEnabled())
        return;
    optionBoxes_[index]->click();
}

int PracticePage::tickedOptions() const
{
    int v = 0;
    for (int i = 0; i < 8; ++i) {
        if (optionBoxes_[i]->isChecked())
            v += Answer::optionBit(i);
    }
    return v;
}

void PracticePage::showVerdict(const ListEntry &e, bool practice)
{
    const Verdict::View v = Verdict::of(e, practice, showAnswerBox_->isChecked());
    remarkLabel_->setText(v.remark);
    showAnswerBox_->setVisible(v.switchVisible);
    if (!v.labelVisible) {
        answerMemo_->hide();
        verdictImage_->hide();
        return;
    }
    answerMemo_->show();
    answerMemo_->setPlainText(memoText(v.label));
    if (v.picture != Verdict::Picture::Keep) {
        verdictImage_->show();
        skin_->loadPicture(verdictImage_, Verdict::pictureFile(v.picture));
        verdictImage_->setAccessibleName(v.picture == Verdict::Picture::Right   ? QStringLiteral("回答正确")
                                         : v.picture == Verdict::Picture::Wrong ? QStringLiteral("回答错误")
                                                                                : QStringLiteral("判定"));
    }
    if (!v.warning.isEmpty())
        MessageBox::information(v.warning);
}

void PracticePage::showAnswerPanel(const ListEntry &e)
{
    multiChoicePanel_->hide();
    trueFalsePanel_->hide();
    choicePanel_->hide();
    switch (e.kind) {
    case Answer::SingleChoice:
        (Answer::isTrueFalse(e.kind, e.rightAnswer) ? trueFalsePanel_ : choicePanel_)->show();
        break;
    case Answer::TrueFalse: trueFalsePanel_->show(); break;
    case Answer::MultipleChoice: multiChoicePanel_->show(); break;
    default: break;
    }
}

void PracticePage::renderQuestion(const QString &text, const QString &picture)
{
    QString file = QStringLiteral("mingtudata/imgnull.jpg");
    if (!picture.isEmpty() && picture != QLatin1String(" ")) {
        // A picture outside the bank's folder is never read; it shows as none.
        const QString inFolder = BankFolder::picturePath(bank_->getFolder(), picture);
        if (!inFolder.isEmpty())
            file = inFolder;
    }
    // An empty text leaves the page's text as it was.
    const QString html = text.isEmpty() ? QString()
                                        : QString(text).replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    // Besides its own files, the page reads the bank's picture folder and nothing else.
    questionView_->setPictureFolder(bank_->getKey(QStringLiteral("mulu")));
    questionView_->render(html, BankFolder::pageAddress(QStringLiteral("../") + file));
    // A screen reader gets the question from the view itself, whatever the web engine shows it.
    if (!html.isEmpty())
        questionView_->setAccessibleDescription(QTextDocumentFragment::fromHtml(html).toPlainText());
}

bool PracticePage::trueFalseShown() const
{
    return !trueFalsePanel_->isHidden();
}

bool PracticePage::multipleShown() const
{
    return !multiChoicePanel_->isHidden();
}

bool PracticePage::autoNext() const
{
    return autoNextBox_->isChecked();
}

void PracticePage::setAutoNext(bool on)
{
    autoNextBox_->setChecked(on);
}

void PracticePage::resetTally()
{
    scoreLabel_->setText(Verdict::scoreText(0));
    accuracyLabel_->setText(Verdict::accuracyText(0, 0));
    hideTally();
}

void PracticePage::showTally(int right, int answered)
{
    scoreLabel_->show();
    accuracyLabel_->show();
    scoreLabel_->setText(Verdict::scoreText(right));
    accuracyLabel_->setText(Verdict::accuracyText(right, answered));
}

void PracticePage::hideTally()
{
    scoreLabel_->hide();
    accuracyLabel_->hide();
}

void PracticePage::showLoading()
{
    loadingLabel_->setText(QStringLiteral("题库加载中……"));
}

void PracticePage::clearLoadingSoon()
{
    loadingTimer_->start();
}

void PracticePage::clearLoading()
{
    loadingLabel_->clear();
    loadingTimer_->stop();
}

void PracticePage::showExamControls(bool shown)
{
    handInButton_->setVisible(shown);
    countdownLabel_->setVisible(shown);
}

void PracticePage::setCountdown(const QString &text)
{
    countdownLabel_->setText(text);
}

void PracticePage::showExamProgress(bool shown)
{
    mockProgressLabel_->setVisible(shown);
}

void PracticePage::setExamProgress(const QString &text)
{
    mockProgressLabel_->setText(text);
}

void PracticePage::showBankBadge(bool open)
{
    if (!open) {
        bankLogo_->clearPicture();
        bankAuthorLabel_->clear();
        return;
    }
    // A missing logo is reported and the page goes on without it; a logo the bank names
    // outside its picture folder is refused, by its name.
    const QString folder = bank_->getFolder(), logo = bank_->getLogo();
    const QString logoPath = BankFolder::picturePath(folder, logo);
    if (!logoPath.isEmpty()) {
        skin_->loadPicture(bankLogo_, logoPath);
    } else {
        bankLogo_->clearPicture(); // and without a name there is nothing to say
        if (!logo.isEmpty() && BankFolder::folderOf(folder).isEmpty())
            MessageBox::information(
                QStringLiteral("题库的图片文件夹“%1”不在程序文件夹里，题库图标“%2”没有显示。").arg(folder, logo));
        else if (!logo.isEmpty())
            MessageBox::information(QStringLiteral("题库图标“%1”不在题库的图片文件夹里，没有显示。").arg(logo));
    }
    bankAuthorLabel_->setText(bank_->getAuthor());
    bankAuthorLabel_->adjustSize();
}

void PracticePage::showLearning(bool starred, bool canStar, bool removable, const QString &keyHint)
{
    favouriteButton_->setText(starred ? QStringLiteral("★ 已收藏 S") : QStringLiteral("☆ 收藏 S"));
    favouriteButton_->setEnabled(canStar);
    // Without the star and the key letter, which a screen reader would read out as signs.
    favouriteButton_->setAccessibleName(starred ? QStringLiteral("已收藏") : QStringLiteral("收藏"));
    favouriteButton_->resize(starred ? 80 : 66, favouriteButton_->height());
    favouriteButton_->move(956 - favouriteButton_->width(), favouriteButton_->y());
    removeReviewButton_->setVisible(removable);
    keyHintLabel_->setText(keyHint);
}

void PracticePage::setReadAloudShown(bool shown)
{
    readAloudButton_->setVisible(shown);
}

bool PracticePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bankAuthorLabel_ && event->type() == QEvent::MouseButtonRelease) {
        emit bankLinkClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
