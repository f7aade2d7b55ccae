// The results panel of a mock exam.
#include "trainer/ResultsPanel.h"

#include "exam/ExamRules.h"
#include "trainer/MockExamTexts.h"

#include <QLabel>
#include <QPushButton>

namespace {
QPushButton *button(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
} // namespace

ResultsPanel::ResultsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resultsPanel"));
    // The score message sits below the buttons: at their height its lines would run underneath them.
    errorsRecordedLabel_ = new QLabel(QStringLiteral("错题已经记录在《错误集中》"), this);
    errorsRecordedLabel_->setObjectName(QStringLiteral("errorsRecordedLabel"));
    errorsRecordedLabel_->setGeometry(76, 34, 300, 28);
    errorsRecordedLabel_->setTextFormat(Qt::PlainText);
    errorsRecordedLabel_->setForegroundRole(QPalette::Link); // the skin's blue
    errorsRecordedLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    errorsRecordedLabel_->setStyleSheet(QStringLiteral("font-size: 21px;"));
    scoreMessage_ = new QLabel(this);
    scoreMessage_->setObjectName(QStringLiteral("scoreMessage"));
    scoreMessage_->setGeometry(85, 110, 820, 300);
    scoreMessage_->setStyleSheet(QStringLiteral("color: palette(bright-text); font-size: 27px;"));
    scoreMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scoreMessage_->setTextFormat(Qt::PlainText);
    scoreMessage_->setWordWrap(true);
    scoreMessage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    retryWrongButton_ = button(this, "retryWrongButton", QRect(376, 63, 119, 31), QStringLiteral("再次挑战刚刚错题"));
    retryWrongButton_->hide();
    QPushButton *errors = button(this, "resultsErrorsButton", QRect(521, 61, 73, 31), QStringLiteral("错误集"));
    QPushButton *back = button(this, "resultsBackButton", QRect(619, 62, 81, 33), QStringLiteral("返回"));
    connect(retryWrongButton_, &QPushButton::clicked, this, &ResultsPanel::retryWrongRequested);
    connect(errors, &QPushButton::clicked, this, &ResultsPanel::errorsRequested);
    connect(back, &QPushButton::clicked, this, &ResultsPanel::newExamRequested);
}

void ResultsPanel::showScore(int score, int questions, bool failedEarly)
{
    retryWrongButton_->setVisible(score < 100);
    QString message = MockExamTexts::scoreMessage(score);
    if (failedEarly)
        message.prepend(
            QStringLiteral("答错题数已超过%1题，考试结束，成绩不合格。\r\n").arg(ExamRules::wrongAllowed(questions)));
    scoreMessage_->setText(message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
