// The verdict texts of the practice page.
#include "trainer/Verdict.h"
#include "session/Paper.h"

#include "core/QuestionBank.h"
#include "core/Answer.h"

namespace Verdict {

View of(const ListEntry &e, bool practice, bool showAnswer)
{
    View v;
    if (practice) {
        v.remark = e.timesWrong != 0 ? QStringLiteral("本题是你错的较多的题") : QStringLiteral("本题是你答的较少的题");
        v.switchVisible = true;
    }
    if (e.given == 0)
        return v; // label and picture hidden

    v.labelVisible = true;
    v.picture = Picture::Keep;
    const QString given = answerText(e.kind, e.given);
    if (!practice || !showAnswer) {
        v.label = QStringLiteral("你的答案:") + given;
        return v;
    }
    if (e.given == e.rightAnswer) {
        if (e.firstRight) {
            v.picture = Picture::Right;
            v.label = QStringLiteral("你的答案:") + given + QStringLiteral("答对了");
        } else {
            v.picture = Picture::Exclamation;
            v.label = QStringLiteral("你的答案:") + given
                      + QStringLiteral("答对了\r\n但是我发现你第一次没答对，所以只能给你个感叹号");
        }
        return v;
    }
    v.picture = Picture::Wrong;
    v.label = e.explanation.isEmpty() ? QStringLiteral("你打错了！\r\n你的答案:") + given
                                            + QStringLiteral("\r\n正确答案：") + answerText(e.kind, e.rightAnswer)
                                      : e.explanation;
    if (e.timesWrong > 3) { // the text says more than three
        v.warning = QStringLiteral("错误次数超过3次，请你认真想想;\r\n本题全部错误次数%1次,答对次数:%2")
                        .arg(e.timesWrong)
                        .arg(e.timesRight);
    }
    return v;
}

PageExplanation pageExplanation(const ListEntry &e, bool practice, bool showAnswer)
{
    PageExplanation x;
    if (!practice || e.given == 0 || (e.given == e.rightAnswer && !showAnswer))
        return x;
    x.shown = true;
    x.answer = QStringLiteral("正确答案：") + answerText(e.kind, e.rightAnswer);
    x.text = QString(e.explanation).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return x;
}

QString pictureFile(Picture picture)
{
    switch (picture) {
    case Picture::Right: return QStringLiteral("mingtudata/select.png");
    case Picture::Exclamation: return QStringLiteral("mingtudata/gantan.png");
    case Picture::Wrong: return QStringLiteral("mingtudata/fileclose.png");
    default: return QString();
    }
}

QString scoreText(int right)
{
    return QStringLiteral("你的分数是:%1").arg(right);
}

QString accuracyText(int right, int answered)
{
    const int percent = answered > 0 ? right * 100 / answered : 0;
    return QStringLiteral("正确率为：%1/%2(%3%)").arg(right).arg(answered).arg(percent);
}

} // namespace Verdict
