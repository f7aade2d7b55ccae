// The login card of the full-simulation exam.
#include "records/Logo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TFormlogo::TFormlogo(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TFormlogo"));
    setWindowTitle(QStringLiteral("明途学驾模拟考试版"));
    setFixedSize(202, 191);
    setModal(true);

    lbl1 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setTextFormat(Qt::PlainText);
    lbl1->setGeometry(14, 10, 180, 110);
    lbl1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = lbl1->font();
    f.setPixelSize(13);
    lbl1->setFont(f);

    lblHint = new QLabel(QStringLiteral("请点击确认开始考试"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(14, 124, 180, 20);
    lblHint->setStyleSheet(QStringLiteral("color: #800000;"));
    lblHint->setFont(f);

    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(61, 150, 80, 28);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen, not on the owner.
    if (const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFormlogo::setCandidate(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lbl1->setText(shown);
}
