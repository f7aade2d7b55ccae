// Test fixtures: a temporary program folder to run in, and small banks made on the spot.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace Fixture {

struct SampleQuestion
{
    int kind = 1;
    QString text;
    int answer = 1;
    QString img;
    QString jiexi;
    int dui = 0;
    int cuo = 0;
    int gong = 0;
};

// A question of the given kind (the bank's daanleixing), answer code, text and picture.
SampleQuestion question(int kind, int answer, const QString &text, const QString &img = QString());

// A temporary folder that becomes the working directory for the fixture's life, with an
// empty mingtudata/ inside. The previous working directory comes back on destruction.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const;
    QString file(const QString &relative) const;
    // Copies a file or folder of the built program data (e.g. "皮肤.ini", "mingtudata/htm.htm").
    void copyData(const QString &relative) const;
    // Copies the whole built program folder data.
    void copyAllData() const;
    // Writes a config.ini whose maker's host is `host` (no test may reach the real one) and
    // reloads the program's config from it.
    void setMakerHost(const QString &host) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// A bank made from the shipped schema, holding the questions in order (IDs 1..n) and
// the key mulu set to pictureFolder.
void makeBank(const QString &path, const QList<SampleQuestion> &questions,
              const QString &pictureFolder = QStringLiteral("pics"));
// n single-choice questions "第i题" with the right answers A, B, C, D in turn.
QList<SampleQuestion> singles(int n);
// n questions cycling through single choice, true/false and multiple choice.
QList<SampleQuestion> sampleQuestions(int n);
// Runs one statement on a bank file outside the accessor (to set up or inspect a fixture).
QVariant scalar(const QString &bankPath, const QString &statement);
void exec(const QString &bankPath, const QString &statement);

QString sourceDir();
QString dataDir();

// Writes a whole file, making its folder; a fixture that cannot be written ends the test run.
void writeFile(const QString &path, const QByteArray &bytes);
// A file's bytes, or "<missing>" so that a missing file never compares equal to an empty one.
QByteArray readFile(const QString &path);

} // namespace Fixture
