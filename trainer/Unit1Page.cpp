// TForm1: the question page and everything around it that follows the entry on show.
#include "trainer/Unit1.h"

#include "bank/answer.h"
#include "platform/messagebox.h"
#include "trainer/ImageControl.h"
#include "trainer/QuestionView.h"
#include "trainer/Verdict.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

void TForm1::LoadPage()
{
    ImagIE->loadTemplate(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/htm.htm")));
}

void TForm1::ImagIEDocumentComplete()
{
    if (bank.Count() > 0)
        ShowQuestion(1);
    else if (bank.connected)
        tmr_run->start(); // the first mode, once the page is there
}

STR_TK *TForm1::Entry(int i)
{
    if (!bank.connected)
        return nullptr;
    try {
        return &bank.Item(i);
    } catch (const BankError &) {
        return nullptr; // no list built yet
    }
}

void TForm1::ShowQuestion(int index)
{
    if (index != 0)
        current = index;
    else
        index = current;
    const STR_TK *slot = Entry(index);
    if (!slot)
        return;
    // A copy: a message box below runs the event loop, and a timer may rebuild the list.
    const STR_TK e = *slot;

    // The bank view of a starting mock exam stays until its timer replaces it.
    if (!tmrKAOSHI->isActive())
        DrawGrid(index, GridPainter::Current);
    ResetAnswerButtons(e.answer);
    ShowVerdict(e);
    Label3->setText(QStringLiteral("%1/%2").arg(index).arg(bank.Count()));
    Label2->setText(QStringLiteral("本题ID：%1").arg(e.ID));
    RenderQuestion(e.ti_neirong, e.img);
    ShowAnswerPanel(e);
}

void TForm1::ShowVerdict(const STR_TK &e)
{
    const Verdict::View v = Verdict::of(e, answerMode == 2, CheckBox1->isChecked());
    Label7->setText(v.remark);
    CheckBox1->setVisible(v.switchVisible);
    if (!v.labelVisible) {
        Label4->hide();
        Image2->hide();
        return;
    }
    Label4->show();
    Label4->setPlainText(QString(v.label).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (v.picture != Verdict::Picture::Keep) {
        Image2->show();
        LoadPicture(Image2, Verdict::pictureFile(v.picture));
    }
    if (!v.warning.isEmpty())
        MessageBox::information(v.warning);
}

void TForm1::ShowAnswerPanel(const STR_TK &e)
{
    pnlduanxuan->hide();
    PaPanDuan->hide();
    PaSuanZe->hide();
    switch (e.daanleixing) {
    case Answer::SingleChoice:
        (Answer::isTrueFalse(e.daanleixing, e.ti_daan) ? PaPanDuan : PaSuanZe)->show();
        break;
    case Answer::TrueFalse: PaPanDuan->show(); break;
    case Answer::MultipleChoice: pnlduanxuan->show(); break;
    default: break;
    }
}

void TForm1::RenderQuestion(const QString &text, const QString &picture)
{
    const QString file = picture.isEmpty() || picture == QLatin1String(" ")
        ? QStringLiteral("mingtudata/imgnull.jpg")
        : bank.GetFolder() + QLatin1Char('/') + picture;
    // An empty text leaves the page's text as it was.
    const QString html = text.isEmpty()
        ? QString()
        : QString(text).replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    ImagIE->render(html, QStringLiteral("../") + file);
}
