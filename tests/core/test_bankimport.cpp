// Import and export of questions: CSV encodings, Excel workbooks, the pools' JSON, the preview's
// reasons, the report, one transaction, the round trip and cells kept from reading as formulas.
#include "core/BankExport.h"
#include "core/BankImport.h"
#include "core/CsvText.h"
#include "core/QuestionBank.h"
#include "core/XlsxFile.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <zip.h>

using QuestionTable::Format;

class TestBankImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void csvEncodings_data();
    void csvEncodings();
    void neutralised_data();
    void neutralised();
    void badRowsRefused_data();
    void badRowsRefused();
    void workbookOfAnotherProgram();
    void stockPoolReads();
    void importIsOneTransaction();
    void roundTrip_data();
    void roundTrip();
    void exportedFormulasStayText();

private:
    std::unique_ptr<Fixture::ProgramFolder> pf_;
};

namespace {

const QString bankPath = QStringLiteral("导入.stk");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray png(Qt::GlobalColor)
{
    // A valid 1×1 PNG; the colour is only in the name, the bytes are what the import checks.
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYGAAAAAEAAH2FzhVAAAAAElFTkSuQmCC");
}

// The file a table becomes in a format.
void writeTable(const QString &path, const QList<QStringList> &rows)
{
    if (QuestionTable::formatOf(path) == Format::Xlsx) {
        QString error;
        writeFile(path, XlsxFile::write(rows, QStringLiteral("表"), &error));
    } else {
        writeFile(path, CsvText::write(rows));
    }
}

// Every question of a bank with its tags, in ID order, as one comparable text per question.
QStringList dump(QuestionBank &bank)
{
    QStringList out;
    const QHash<int, QuestionBank::Tags> tags = bank.readTags();
    std::vector<int> ids;
    for (const Question &q : bank.outline())
        ids.push_back(q.id);
    for (const Question &q : bank.rowsById(ids)) {
        const QuestionBank::Tags t = tags.value(q.id);
        out << QStringList{QString::number(q.kind),
                           q.text,
                           QString::number(q.rightAnswer),
                           q.picture,
                           q.explanation,
                           QString::number(t.chapter),
                           t.topics}
                   .join(QLatin1Char('|'));
    }
    return out;
}

const QStringList header{"题目", "选项A", "选项B", "选项C", "选项D", "答案", "题型", "解析", "图片", "章节", "专题"};

QStringList goodRow()
{
    return {"会车时应当怎样做？", "减速靠右", "加速抢行", "开远光灯", "鸣喇叭", "A", "单选",
            "第三十八条",         "",         "1",        "通行规定"};
}

} // namespace

void TestBankImport::init()
{
    pf_ = std::make_unique<Fixture::ProgramFolder>();
    Fixture::makeBank(bankPath, Fixture::sampleQuestions(3));
    QDir().mkdir(QStringLiteral("pics"));
}

void TestBankImport::cleanup()
{
    pf_.reset();
}

// A CSV reads the same whatever its encoding; quoted cells keep separators, quotes and breaks.
void TestBankImport::csvEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    const QString text = QStringLiteral("题目,答案\r\n\"红灯，\"\"停\"\"\r\n第二行\",对\r\n");
    const QByteArray utf8 = text.toUtf8();
    QTest::newRow("UTF-8") << utf8 << "UTF-8";
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf") + utf8 << "UTF-8 BOM";
    QTest::newRow("GBK") << QByteArray(QStringEncoder("GBK").encode(text)) << "GBK";
    QString tabbed = text;
    tabbed.replace(QStringLiteral("目,答"), QStringLiteral("目\t答"))
        .replace(QStringLiteral("\",对"), QStringLiteral("\"\t对"));
    QTest::newRow("tab separated") << tabbed.toUtf8() << "UTF-8";
}

void TestBankImport::csvEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    const CsvText::Table table = CsvText::parse(bytes);
    QCOMPARE(table.error, QString());
    QCOMPARE(table.encoding, encoding);
    const QList<QStringList> expected{{"题目", "答案"}, {"红灯，\"停\"\r\n第二行", "对"}};
    QCOMPARE(table.rows, expected);
}

void TestBankImport::neutralised_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    // clang-format off
    QTest::newRow("=")                 << "=1+1"     << "'=1+1";
    QTest::newRow("+")                 << "+86 电话" << "'+86 电话";
    QTest::newRow("-")                 << "-5℃"      << "'-5℃";
    QTest::newRow("@")                 << "@SUM(A1)" << "'@SUM(A1)";
    QTest::newRow("apostrophe and =")  << "'=x"      << "''=x";
    QTest::newRow("apostrophe alone")  << "'好"      << "'好";
    QTest::newRow("plain")             << "红灯停"    << "红灯停";
    QTest::newRow("empty")             << ""         << "";
    // clang-format on
}

void TestBankImport::neutralised()
{
    QFETCH(QString, cell);
    QFETCH(QString, written);
    QCOMPARE(CsvText::neutralised(cell), written);
    QCOMPARE(CsvText::restored(written), cell);
    // A whole file: the cell comes back as it was.
    const CsvText::Table table = CsvText::parse(CsvText::write({{cell, QStringLiteral("x")}}));
    QCOMPARE(CsvText::restored(table.rows.value(0).value(0)), cell);
}

// One table of bad rows, each refused with its reason, read from a CSV and from a workbook;
// the good row beside it is imported and the bad one lands in the report.
void TestBankImport::badRowsRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("reason");
    // Another question than the good row's, with one value wrong.
    const auto other = [] {
        QStringList row = goodRow();
        row[0] = QStringLiteral("夜间会车时应当怎样做？");
        return row;
    };
    const auto bad = [&other](int column, const QString &value) {
        QStringList row = other();
        row[column] = value;
        return row;
    };
    QStringList noOptionC = other();
    noOptionC[3] = noOptionC[4] = QString();
    noOptionC[5] = QStringLiteral("C");
    QStringList judgeWithLetter = other();
    judgeWithLetter[6] = QStringLiteral("判断");
    QStringList duplicate = goodRow();
    duplicate[0] = QStringLiteral("第1题  单选");
    duplicate[1] = QStringLiteral("甲");
    duplicate[2] = QStringLiteral("乙");
    duplicate[3] = QStringLiteral("丙");
    duplicate[4] = QStringLiteral("丁。");
    QStringList gap = other();
    gap[2] = QString();
    const QList<std::pair<QStringList, QString>> cases = {
        {bad(5, QString()), "没有答案"},
        {bad(5, "Z"), "答案“Z”无法识别"},
        {noOptionC, "答案C没有对应的选项"},
        {judgeWithLetter, "答案“A”无法识别"},
        {bad(6, "填空"), "题型“填空”不是选择题、判断题或多选题"},
        {bad(0, "  "), "题目内容是空的"},
        {gap, "选项B是空的"},
        {bad(9, "5"), "没有这个章节：5"},
        {bad(10, "通行规定，飞行"), "没有这个专题：飞行"},
        {bad(8, "没有.png"), "找不到图片：没有.png"},
        {bad(8, "文字.png"), "不是图片文件：文字.png"},
        {duplicate, "与第1题重复"},
        {goodRow(), "与第2行重复"},
    };
    for (const QString &file : {QStringLiteral("题.csv"), QStringLiteral("题.xlsx")}) {
        for (const auto &c : cases)
            QTest::newRow(qPrintable(file + QStringLiteral(": ") + c.second)) << file << c.first << c.second;
    }
}

void TestBankImport::badRowsRefused()
{
    QFETCH(QString, file);
    QFETCH(QStringList, row);
    QFETCH(QString, reason);
    writeFile(QStringLiteral("文字.png"), "no picture here");
    writeTable(file, {header, goodRow(), row});
    QuestionBank bank;
    QVERIFY(bank.open(bankPath));

    const BankImport::Preview preview = BankImport::preview(file, bank);
    QCOMPARE(preview.error, QString());
    QCOMPARE(preview.rows.size(), 2);
    QVERIFY2(preview.rows[0].good(), qPrintable(QuestionChecks::describe(preview.rows[0].problems)));
    QCOMPARE(preview.rows[0].text,
             QStringLiteral("会车时应当怎样做？\r\nA、减速靠右\r\nB、加速抢行\r\nC、开远光灯\r\nD、鸣喇叭"));
    QCOMPARE(preview.rows[0].answer, 1);
    QCOMPARE(preview.rows[0].chapter, 1);
    QCOMPARE(preview.rows[0].topics, QStringLiteral("通行规定"));
    QCOMPARE(QuestionChecks::describe(preview.rows[1].problems), reason);
    QCOMPARE(preview.goodCount(), 1);

    const BankImport::Result result = BankImport::apply(preview, bank);
    QCOMPARE(result.ids, std::vector<int>{4});
    QCOMPARE(result.refused.size(), 1);
    QCOMPARE(Fixture::scalar(bankPath, QStringLiteral("SELECT COUNT(*) FROM tiku")).toInt(), 4);
    QCOMPARE(Fixture::scalar(bankPath, QStringLiteral("SELECT zhuanti FROM fenlei WHERE ID=4")).toString(),
             QStringLiteral("通行规定"));

    QString error;
    const QString report = BankImport::reportPathFor(file);
    QCOMPARE(report, QStringLiteral("题_导入报告.csv"));
    QVERIFY(BankImport::writeReport(result.refused, report, &error));
    const CsvText::Table table = CsvText::parse(readAll(report));
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows[0], (QStringList{"行", "题目", "问题"}));
    QCOMPARE(table.rows[1].value(0), QStringLiteral("3"));
    QCOMPARE(table.rows[1].value(2), reason);
}

// A workbook as a spreadsheet program writes it: the first sheet found through the workbook's
// relationships, shared and rich strings, numbers, gaps between rows and columns.
void TestBankImport::workbookOfAnotherProgram()
{
    writeFile(
        QStringLiteral("别处.xlsx"),
        QByteArray::fromBase64(
            "UEsDBBQAAAAIAAesJF6IxzqhDwEAALYCAAATAAAAW0NvbnRlbnRfVHlwZXNdLnhtbK1SS08CMRC++yuaXgnt6kGN2YWDj6OaiD9gbGd3G/"
            "pKpyD8e7sLGmMQLpwm7ffMZOr5xlm2xkQm+IZfiooz9Cpo47uGvy+"
            "eprecUQavwQaPDd8i8fnsol5sIxIrYk8N73OOd1KS6tEBiRDRF6QNyUEuz9TJCGoJHcqrqrqWKviMPk/"
            "z4MFn9QO2sLKZPW7K965IQkuc3e+IQ1bDIUZrFOSCy7XXf1Km+wRRlCOHehNpUghcHkwYkP8D9rqXsplkNLJXSPkZXGHJjZWfIS0/"
            "QliK4yYHWoa2NQp1UCtXJIJiQtDUI2ZnxTiFA+Mnp/NHMslx3Jy5yI//iR7UQ0L9llO5Fjr7Mn55f/"
            "eQ49nNvgBQSwMEFAAAAAgAB6wkXgZZx4KxAAAAKAEAAAsAAABfcmVscy8ucmVsc43PsQ6CMBAG4N2naG6XgoMxhsJiTFgNPkBtj0KAXtNW"
            "hbe3oxoHx8v99/25sl7miT3Qh4GsgCLLgaFVpAdrBFzb8/"
            "YALERptZzIooAVA9TVprzgJGO6Cf3gAkuIDQL6GN2R86B6nGXIyKFNm478LGMaveFOqlEa5Ls833P/bkD1YbJGC/CNLoC1q8N/"
            "bOq6QeGJ1H1GG39UfCWSLL3BKGCZ+JP8eCMas4QCr0r+"
            "8WD1AlBLAwQUAAAACAAHrCReYFSPotwAAABKAQAADwAAAHhsL3dvcmtib29rLnhtbI1QO07DQBDtOcVq+mRNQAhZttOgSOnhAIt3HK/"
            "inbFmll9PwREQdLRI3ApF3IINIVLoqOb35r03U83v42BuUTQw1XA8LcAgtewDrWq4ulxMzsFocuTdwIQ1PKDCvDmq7ljW18xrk/"
            "dJa+hTGktrte0xOp3yiJQnHUt0KZeysjoKOq89YoqDnRXFmY0uEOwYSvkPB3ddaPGC25uIlHYkgoNL2b32YVRoqh8F/"
            "Y2GXMyuv96eN68f+ZJtb+nzoWCkDDmRpT8B+xf9+fS+"
            "eXk8QM8O0KdbtN2L2P0fmm9QSwMEFAAAAAgAB6wkXtLox9TVAAAAQwIAABoAAAB4bC9fcmVscy93b3JrYm9vay54bWwucmVsc72Rz2rDMA"
            "yH73sKo3vjtNu6Uur0Uga9bt0DCFuJQxPbSN6fvv3MYFsDZewwdhKS0KcPfpvt2zioF2LpYzAwr2pQFGx0fegMPB3uZytQkjE4HGIgAycS"
            "2DZXmwcaMJcb8X0SVSBBDPic01prsZ5GlComCmXTRh4xl5Y7ndAesSO9qOul5nMGNBOm2jsDvHc3oA6nRL9hx7btLe2ifR4p5Asv9Gvko3"
            "iiXKDIHWUDXyPRH2VVFSroyzLX/yxz95PM7V/"
            "KiEcm95i55C7fQpPxp4yeZN+"
            "8A1BLAwQUAAAACAAHrCRemWZzmqoBAADGAgAAFAAAAHhsL3NoYXJlZFN0cmluZ3MueG1sbZLLTsJAFIb3PkUzex10YYxpa9TENQt9gAojb"
            "UKn2BmM7ipqVESISBBRI3gn4mUjonh5GJmxXfkKTtFoQtnM5ftz/"
            "nNm8stji2ZcWkA2MSysgMGBEJAQjlhRA8cUMDM91T8CJEI1HNXiFkYKWEIEjKl9MiFUEqWYKECnNDEKIYnoyNTIgJVAWChzlm1qVFztGCQ"
            "JG2lRoiNEzTgcCoWGoakZGEgRK4mpaDsMpCQ25pNo8g+"
            "oMjFUmareSenz4FaGVJWhT37o502BVze6qedsetWn8d54ojeeDFhfV9x0qpu2m7tikoBF7c2rNfjhM0tfua8X3vI627hnm9u8+"
            "MS3zlnlge81vl4y7LnAXne5k+WVR7Zc/no5Dti/"
            "HfF6lWfzXimotbLu452bqrmNNbeRDszQPGXFdZa7Yal6+32lW+"
            "7xG2W3mnEvV9ltOaAV9gPouuQ5x2ytLmZoN9Msd9dunTMnL5774XR9k90pOLhiZ7Ufwe4wOyyWWejf/VMnOKMkoUVEnkQyCLIXEFCFP2/"
            "t/NeFdYnMKsAPpNgGge+9lPzVw/"
            "pvWyiCqH4DUEsDBBQAAAAIAAesJF7l49LBNQEAADYDAAAYAAAAeGwvd29ya3NoZWV0cy9zaGVldDcueG1sdZJBUsMgFED3noJhb0liUqtD"
            "6KhNegD1AEyCDWMCGWBSvY17O+PaAzm9hrRmUkDdwX+f/3l88PKla8HAlOZS5DCeRRAwUcmai00OHx/"
            "K8wUE2lBR01YKlsNXpuGSnOGtVM+6YcwAW0DoHDbG9NcI6aphHdUz2TNhyZNUHTV2qzZI94rR+"
            "nioa1ESRXPUUS4gwcfYihpqCyu5BcrexIarw+ImhsDkUNv9QCKMBoJRNbJblyU+u3PZhc9WLkt9Vrgs9lnpssxna5fNJ4asz8kqmawSJ/"
            "sysHLZIrBy2VVg5bI4eKrCg6FX8pft2juS/KOUTkqpmx6+qgeDcZQ/kIuWC3ZvlE3immBD9rtdvH9/w8jY7EPod/"
            "tsap+5HYLhFCM81h7I18dncIMsGMTYBJ1+"
            "JkbTlyffUEsDBBQAAAAIAAesJF5HX3b2xgAAAPEAAAAYAAAAeGwvd29ya3NoZWV0cy9zaGVldDgueG1sTY5BSgRBDEX3nqLI3knPLESkqg"
            "ZB5gLqAYruOF3YlWoqwdFDuNedN3DrQvAyKh7DzCzERULyQh7fr+/"
            "L5O6oSa4cYLnowBH3dci8DXB9tTk+"
            "BSeaeEhTZQrwQALreOR3td3KSKTOBCwBRtX5DFH6kUqSRZ2J7XJTW0lqa9uizI3ScHgqE6667gRLygzRH9hF0hR9qzvXLIjRfj+"
            "cL8FpgMxTZrrUZjxL9Bo/3x6/n15/Pp6/3l88avS459hbmcP6Pyn+pY2/"
            "UEsBAhQDFAAAAAgAB6wkXojHOqEPAQAAtgIAABMAAAAAAAAAAAAAAIABAAAAAFtDb250ZW50X1R5cGVzXS54bWxQSwECFAMUAAAACAAHrC"
            "ReBlnHgrEAAAAoAQAACwAAAAAAAAAAAAAAgAFAAQAAX3JlbHMvLnJlbHNQSwECFAMUAAAACAAHrCReYFSPotwAAABKAQAADwAAAAAAAAAA"
            "AAAAgAEaAgAAeGwvd29ya2Jvb2sueG1sUEsBAhQDFAAAAAgAB6wkXtLox9TVAAAAQwIAABoAAAAAAAAAAAAAAIABIwMAAHhsL19yZWxzL3"
            "dvcmtib29rLnhtbC5yZWxzUEsBAhQDFAAAAAgAB6wkXplmc5qqAQAAxgIAABQAAAAAAAAAAAAAAIABMAQAAHhsL3NoYXJlZFN0cmluZ3Mu"
            "eG1sUEsBAhQDFAAAAAgAB6wkXuXj0sE1AQAANgMAABgAAAAAAAAAAAAAAIABDAYAAHhsL3dvcmtzaGVldHMvc2hlZXQ3LnhtbFBLAQIUAx"
            "QAAAAIAAesJF5HX3b2xgAAAPEAAAAYAAAAAAAAAAAAAACAAXcHAAB4bC93b3Jrc2hlZXRzL3NoZWV0OC54bWxQSwUGAAAAAAcABwDNAQAA"
            "cwgAAAAA"));
    const XlsxFile::Sheet sheet = XlsxFile::readFirstSheet(readAll(QStringLiteral("别处.xlsx")));
    QCOMPARE(sheet.error, QString());
    QCOMPARE(sheet.rows.size(), 5);
    QCOMPARE(sheet.rows[2], QStringList());
    QCOMPARE(sheet.rows[4], (QStringList{"雨天路滑", "", "", "", "对", "7"}));

    QuestionBank bank;
    QVERIFY(bank.open(bankPath));
    const BankImport::Preview preview = BankImport::preview(QStringLiteral("别处.xlsx"), bank);
    QCOMPARE(preview.rows.size(), 3);
    QCOMPARE(preview.rows[0].line, 2);
    QVERIFY(preview.rows[0].good());
    QCOMPARE(preview.rows[0].text,
             QStringLiteral("驾驶机动车遇到前方拥堵时，应当怎样做？\r\nA、依次排队\r\nB、从路肩超越\r\nC、鸣喇叭催促"));
    QCOMPARE(preview.rows[0].topics, QStringLiteral("通行规定"));
    QCOMPARE(preview.rows[1].line, 4);
    QVERIFY(preview.rows[1].good());
    QCOMPARE(preview.rows[1].kind, 2);
    QCOMPARE(preview.rows[1].answer, 5);
    QCOMPARE(preview.rows[1].chapter, 1);
    QCOMPARE(preview.rows[2].line, 5);
    QCOMPARE(preview.rows[2].text, QStringLiteral("雨天路滑"));
    QCOMPARE(QuestionChecks::describe(preview.rows[2].problems), QStringLiteral("没有这个章节：7"));
}

// A pool file of the stock banks imports as the build reads it.
void TestBankImport::stockPoolReads()
{
    const QString pool = Fixture::sourceDir() + QStringLiteral("/banks/pools/common/32-vehicle-registration.json");
    Fixture::makeBank(QStringLiteral("空.stk"), {});
    QuestionBank bank;
    QVERIFY(bank.open(QStringLiteral("空.stk")));
    const BankImport::Preview preview = BankImport::preview(pool, bank);
    QCOMPARE(preview.error, QString());
    QCOMPARE(preview.rows.size(), 14);
    QCOMPARE(preview.goodCount(), 14);
    for (const BankImport::Row &row : preview.rows)
        QVERIFY(row.chapter >= 1 && !row.topics.isEmpty() && !row.explanation.isEmpty());
}

// The good rows land together or not at all.
void TestBankImport::importIsOneTransaction()
{
    QStringList second = goodRow();
    second[0] = QStringLiteral("拒绝这一题");
    writeTable(QStringLiteral("t.csv"), {header, goodRow(), second});
    // A constraint of the bank's own refuses the second row (a bank's triggers never run).
    for (const char *statement : {"ALTER TABLE tiku RENAME TO old",
                                  "CREATE TABLE tiku (ID INTEGER PRIMARY KEY AUTOINCREMENT, ti_neirong TEXT CHECK "
                                  "(ti_neirong NOT LIKE '拒绝%'),"
                                  " ti_daan INTEGER, daanleixing INTEGER, img TEXT, jiexi TEXT, dui INTEGER DEFAULT 0,"
                                  " cuo INTEGER DEFAULT 0, gong INTEGER DEFAULT 0)",
                                  "INSERT INTO tiku SELECT * FROM old", "DROP TABLE old"})
        Fixture::exec(bankPath, QString::fromUtf8(statement));
    QuestionBank bank;
    QVERIFY(bank.open(bankPath));
    const BankImport::Preview preview = BankImport::preview(QStringLiteral("t.csv"), bank);
    QCOMPARE(preview.goodCount(), 2);
    QVERIFY_THROWS_EXCEPTION(BankError, BankImport::apply(preview, bank));
    QCOMPARE(Fixture::scalar(bankPath, QStringLiteral("SELECT COUNT(*) FROM tiku")).toInt(), 3);
}

// Import → export → import gives the same bank, in each format, for the whole bank and for
// chosen questions; pictures travel in the folder beside the file.
void TestBankImport::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("chosen");
    for (const char *file : {"出.csv", "出.xlsx", "出.json"}) {
        QTest::newRow(file) << QString::fromUtf8(file) << false;
        QTest::newRow(qPrintable(QString::fromUtf8(file) + QStringLiteral(", two chosen")))
            << QString::fromUtf8(file) << true;
    }
}

void TestBankImport::roundTrip()
{
    QFETCH(QString, file);
    QFETCH(bool, chosen);
    writeFile(QStringLiteral("源/红.png"), png(Qt::red));
    const QList<QStringList> source = {
        header + QStringList{"选项E"},
        {"多行的题干\n第二行", "一", "二", "三", "四", "BD", "多选", "解析\n两行", "红.png", "2", "标志,标线", ""},
        {"高速公路上可以倒车。", "", "", "", "", "错", "", "第六十七条", "", "第1章", "高速公路", ""},
        {"=1+1 是几？", "-1", "+2", "@3", "'=4", "B", "", "", "", "", "", ""},
        {"五个选项", "甲", "乙", "丙", "丁", "AE", "多选", "", "", "", "", "戊"},
        {"选项写在题里\r\nA.前\r\nB.后", "", "", "", "", "A", "单选", "", "", "4", "车辆操作", ""},
    };
    writeTable(QStringLiteral("源/题.csv"), source);
    QuestionBank first;
    QVERIFY(first.open(bankPath));
    first.runTransaction([&] { first.runQuery(QStringLiteral("DELETE FROM tiku")); });
    const BankImport::Preview in = BankImport::preview(QStringLiteral("源/题.csv"), first);
    for (const BankImport::Row &row : in.rows)
        QVERIFY2(row.good(), qPrintable(QString::number(row.line) + QuestionChecks::describe(row.problems)));
    const std::vector<int> ids = BankImport::apply(in, first).ids;
    QCOMPARE(ids.size(), size_t(5));

    const std::vector<int> exported = chosen ? std::vector<int>{ids[0], ids[3]} : std::vector<int>{};
    const BankExport::Outcome out = BankExport::write(first, exported, QStringLiteral("导出/") + file);
    QCOMPARE(out.error, QString());
    QCOMPARE(out.picturesNotCopied, QStringList());
    QCOMPARE(out.written, chosen ? 2 : 5);

    Fixture::makeBank(QStringLiteral("第二.stk"), {}, QStringLiteral("图二"));
    QuestionBank second;
    QVERIFY(second.open(QStringLiteral("第二.stk")));
    const BankImport::Preview back = BankImport::preview(QStringLiteral("导出/") + file, second);
    QCOMPARE(back.error, QString());
    QCOMPARE(back.goodCount(), out.written);
    BankImport::apply(back, second);

    QStringList expected = dump(first);
    if (chosen)
        expected = QStringList{expected[0], expected[3]};
    QCOMPARE(dump(second), expected);
    const QString picture =
        Fixture::scalar(QStringLiteral("第二.stk"), QStringLiteral("SELECT img FROM tiku WHERE img<>''")).toString();
    QCOMPARE(readAll(QStringLiteral("图二/") + picture), png(Qt::red));
}

// An exported cell that begins like a formula shows as text in a spreadsheet: an apostrophe
// before it in CSV, an inline string (never a formula) in a workbook.
void TestBankImport::exportedFormulasStayText()
{
    Fixture::exec(bankPath,
                  QStringLiteral("UPDATE tiku SET ti_neirong='=HYPERLINK(\"x\")', jiexi='@SUM(A1)' WHERE ID=2"));
    QuestionBank bank;
    QVERIFY(bank.open(bankPath));
    QCOMPARE(BankExport::write(bank, {2}, QStringLiteral("f.csv")).error, QString());
    const QString csv = QString::fromUtf8(readAll(QStringLiteral("f.csv")));
    QVERIFY2(csv.contains(QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")), qPrintable(csv));
    QVERIFY(csv.contains(QStringLiteral(",'@SUM(A1),")));

    QCOMPARE(BankExport::write(bank, {2}, QStringLiteral("f.xlsx")).error, QString());
    int zerr = 0;
    zip_t *zip = zip_open("f.xlsx", ZIP_RDONLY, &zerr);
    QVERIFY(zip);
    zip_stat_t st;
    QCOMPARE(zip_stat(zip, "xl/worksheets/sheet1.xml", 0, &st), 0);
    QByteArray xml(qsizetype(st.size), '\0');
    zip_file_t *f = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0);
    QCOMPARE(zip_fread(f, xml.data(), st.size), zip_int64_t(st.size));
    zip_fclose(f);
    zip_discard(zip);
    QVERIFY(!xml.contains("<f>") && !xml.contains("<f "));
    QVERIFY(xml.contains("t=\"inlineStr\"><is><t xml:space=\"preserve\">=HYPERLINK(&quot;x&quot;)</t>"));
    const XlsxFile::Sheet sheet = XlsxFile::readFirstSheet(readAll(QStringLiteral("f.xlsx")));
    QCOMPARE(sheet.rows.value(1).value(0), QStringLiteral("=HYPERLINK(\"x\")"));
}

QTEST_MAIN(TestBankImport)
#include "test_bankimport.moc"
