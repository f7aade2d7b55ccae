// The generated bank of the trainer's benchmarks, large.stk in the working folder.
#pragma once

#include "tests/support/Fixture.h"

namespace Bench {

// n questions with explanations of a real length, the counters spread with at most wrongs - 1
// wrong answers each (the on-screen run wants at most one: a second brings a box over the page),
// no logo.
inline void makeLargeBank(int n, int wrongs)
{
    QList<Fixture::SampleQuestion> qs = Fixture::sampleQuestions(n);
    for (int i = 0; i < qs.size(); ++i) {
        qs[i].jiexi = QStringLiteral(
                          "《道路交通安全法》规定：机动车遇有前方车辆停车排队等候或者缓慢行驶时，不得借道超车"
                          "或者占用对面车道，不得穿插等候的车辆（第%1题的解析）。")
                          .arg(i + 1);
        qs[i].gong = (i * 7) % 11;
        qs[i].cuo = (i * 3) % wrongs;
    }
    Fixture::makeBank(QStringLiteral("large.stk"), qs, QStringLiteral("mingtudata"));
    Fixture::exec(QStringLiteral("large.stk"),
                  QStringLiteral("UPDATE jiegou SET str_value='imgnull.jpg' WHERE str_name='tikuLOGO'"));
}

} // namespace Bench
