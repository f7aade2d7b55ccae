// Under a non-Chinese locale every program still draws Han characters in the Simplified Chinese face.
#include "tests/support/GlyphFaces.h"
#include "editor/BankChooser.h"
#include "exam/ExamLoginCard.h"
#include "gui/Application.h"
#include "tests/support/Fixture.h"

#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using MakeWindow = std::function<QWidget *()>;

} // namespace

Q_DECLARE_METATYPE(MakeWindow)

class TestChineseFace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QLocale::system().language(), QLocale::C); }

    // Each window's label with Chinese text; 直 and 骨 are drawn differently in the Japanese face.
    void labelsUseTheSimplifiedFace_data()
    {
        QTest::addColumn<MakeWindow>("make");
        QTest::addColumn<QString>("labelName");
        QTest::newRow("a plain window") << MakeWindow([] {
            auto *w = new QWidget;
            auto *l = new QLabel(QStringLiteral("直行"), w);
            l->setObjectName(QStringLiteral("plainLabel"));
            return w;
        }) << QStringLiteral("plainLabel");
        QTest::newRow("a message box") << MakeWindow([] {
            auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("明途学驾"), QStringLiteral("骨折"));
            box->show();
            return box;
        }) << QStringLiteral("qt_msgbox_label");
        QTest::newRow("the editor's bank chooser")
            << MakeWindow([] { return new BankChooser; }) << QStringLiteral("chooseLabel");
        QTest::newRow("the exam's login card")
            << MakeWindow([] { return new ExamLoginCard(nullptr); }) << QStringLiteral("hintLabel");
    }
    void labelsUseTheSimplifiedFace()
    {
        QFETCH(MakeWindow, make);
        QFETCH(QString, labelName);
        Fixture::ProgramFolder folder;
        std::unique_ptr<QWidget> window(make());
        auto *label = window->findChild<QLabel *>(labelName);
        QVERIFY(label);
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(facesOf(label->font(), QStringLiteral("直骨")), QStringList{QStringLiteral("Noto Sans CJK SC")});
    }
};

int main(int argc, char **argv)
{
    // The locale of a desktop set to English or of a bare terminal.
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANGUAGE", "", 1);
    Application app(argc, argv);
    TestChineseFace test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_chineseface.moc"
