// Bank browser panel.
#include "trainer/searchpanel.h"

#include "bank/Tikusql.h"
#include "platform/messagebox.h"
#include "trainer/questionrows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

BankBrowserPanel::BankBrowserPanel(m_sql *bank, QWidget *parent)
    : QWidget(parent)
    , bank_(bank)
{
    setObjectName(QStringLiteral("souPNL"));
    Label1 = new QLabel(QStringLiteral("输入ID或者关键字,如“机动车”："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(19, 27);
    Label1->adjustSize();
    edtchazhao = new QLineEdit(this);
    edtchazhao->setObjectName(QStringLiteral("edtchazhao"));
    edtchazhao->setGeometry(Label1->x() + Label1->width() + 4, 22, 173, 24);
    sou = new QPushButton(QStringLiteral("搜索"), this);
    sou->setObjectName(QStringLiteral("sou"));
    sou->setGeometry(edtchazhao->x() + edtchazhao->width() + 7, 20, 75, 27);
    lv2 = new QTreeWidget(this);
    lv2->setObjectName(QStringLiteral("lv2"));
    lv2->setGeometry(16, 59, 505, 368);
    QuestionRows::setUp(lv2);
    mmo1 = new QPlainTextEdit(QStringLiteral("mmo1"), this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setGeometry(533, 59, 316, 154);
    mmo1->setReadOnly(true);
    lbl3 = new QLabel(this);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->setGeometry(616, 219, 240, 24);
    lbl3->setStyleSheet(QStringLiteral("color: blue; font-size: 16px;"));
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(527, 267, 314, 195);
    img1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    img1->hide();

    connect(sou, &QPushButton::clicked, this, &BankBrowserPanel::souClick);
    connect(edtchazhao, &QLineEdit::returnPressed, this, &BankBrowserPanel::souClick);
    connect(lv2, &QTreeWidget::itemSelectionChanged, this, &BankBrowserPanel::lv2SelectItem);
}

void BankBrowserPanel::Open()
{
    mmo1->clear();
    souClick();
}

void BankBrowserPanel::souClick()
{
    lv2->clear();
    if (!bank_->connected)
        return;
    bank_->Search(edtchazhao->text());
    // Filling thousands of rows one by one would redraw the list each time.
    lv2->setUpdatesEnabled(false);
    while (!bank_->AtEnd()) {
        QuestionRows::add(lv2, bank_->row);
        bank_->NextRow();
    }
    lv2->setUpdatesEnabled(true);
}

void BankBrowserPanel::lv2SelectItem()
{
    const QList<QTreeWidgetItem *> selected = lv2->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem *item = selected.first();
    mmo1->setPlainText(item->data(QuestionRows::Text, Qt::UserRole).toString());
    lbl3->setText(QStringLiteral("正确答案是：") + item->text(QuestionRows::AnswerColumn));

    const QString img = bank_->FetchById(item->text(QuestionRows::Id).toInt()).row.img;
    if (img.trimmed().isEmpty()) {
        img1->hide();
        return;
    }
    const QString path = bank_->GetFolder() + QLatin1Char('/') + img;
    QPixmap picture(path);
    if (picture.isNull()) {
        // No stale picture of another question: the panel stays usable without one.
        img1->hide();
        MessageBox::information(QStringLiteral("无法打开图片文件“%1”。").arg(path));
        return;
    }
    img1->setPixmap(picture.scaled(img1->width(), height() - img1->y(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    img1->show();
}
