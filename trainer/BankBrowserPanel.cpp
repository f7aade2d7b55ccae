// Bank browser panel.
#include "trainer/BankBrowserPanel.h"

#include "core/BankFolder.h"
#include "core/QuestionBank.h"
#include "gui/MessageBox.h"
#include "trainer/BankRowsModel.h"
#include "trainer/QuestionRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTreeView>

BankBrowserPanel::BankBrowserPanel(QuestionBank *bank, QWidget *parent)
    : QWidget(parent)
    , bank_(bank)
{
    setObjectName(QStringLiteral("bankBrowser"));
    searchHint = new QLabel(QStringLiteral("输入ID或者关键字,如“机动车”："), this);
    searchHint->setTextFormat(Qt::PlainText);
    searchHint->setObjectName(QStringLiteral("searchHint"));
    searchHint->move(19, 27);
    searchHint->adjustSize();
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setAccessibleName(QStringLiteral("查找"));
    searchEdit->setGeometry(searchHint->x() + searchHint->width() + 4, 22, 173, 24);
    searchButton = new QPushButton(QStringLiteral("搜索"), this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setGeometry(searchEdit->x() + searchEdit->width() + 7, 20, 75, 27);
    resultList = new QTreeView(this);
    resultList->setObjectName(QStringLiteral("resultList"));
    resultList->setAccessibleName(QStringLiteral("查找结果"));
    resultList->setGeometry(16, 59, 505, 368);
    rows_ = new BankRowsModel(bank_, resultList);
    resultList->setModel(rows_);
    QuestionRows::setUp(resultList);
    memo = new QPlainTextEdit(QStringLiteral("memo"), this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setAccessibleName(QStringLiteral("题目和答案"));
    memo->setGeometry(533, 59, 316, 154);
    memo->setReadOnly(true);
    answerLabel = new QLabel(this);
    answerLabel->setObjectName(QStringLiteral("answerLabel"));
    answerLabel->setTextFormat(Qt::PlainText);
    answerLabel->setGeometry(616, 219, 240, 24);
    answerLabel->setStyleSheet(QStringLiteral("color: palette(link); font-size: 16px;"));
    pictureView = new QLabel(this);
    pictureView->setTextFormat(Qt::PlainText);
    pictureView->setObjectName(QStringLiteral("pictureView"));
    pictureView->setGeometry(527, 267, 314, 195);
    pictureView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pictureView->hide();

    connect(searchButton, &QPushButton::clicked, this, &BankBrowserPanel::search);
    connect(searchEdit, &QLineEdit::returnPressed, this, &BankBrowserPanel::search);
    connect(resultList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BankBrowserPanel::rowSelected);
}

void BankBrowserPanel::open()
{
    memo->clear();
    // The word index is made on a worker while the first searches scan.
    if (bank_->connected)
        bank_->prepareWordIndex();
    search();
}

void BankBrowserPanel::search()
{
    rows_->setIds({});
    if (!bank_->connected)
        return;
    // Only the IDs are read here; the model reads the rows that come into view.
    rows_->setIds(bank_->searchIds(searchEdit->text()));
}

void BankBrowserPanel::rowSelected()
{
    const QModelIndexList selected = resultList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    memo->setPlainText(rows_->index(row, QuestionRows::Text).data(Qt::UserRole).toString());
    answerLabel->setText(QStringLiteral("正确答案是：")
                         + rows_->index(row, QuestionRows::AnswerColumn).data().toString());

    const QString img = bank_->fetchById(rows_->idAt(row)).row.picture;
    if (img.trimmed().isEmpty()) {
        pictureView->hide();
        return;
    }
    // Empty for a picture outside the bank's folder, which is never read.
    const QString path = BankFolder::picturePath(bank_->getFolder(), img);
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path)) {
        // No stale picture of another question: the panel stays usable without one.
        pictureView->hide();
        MessageBox::information(QStringLiteral("无法打开图片文件“%1”。").arg(path.isEmpty() ? img : path));
        return;
    }
    pictureView->setPixmap(picture.scaled(pictureView->width(), height() - pictureView->y(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
    pictureView->show();
}
