// Build-time tool: turns the readable sources (JSON questions, SQL schema, SVG pictures,
// UTF-8 texts) into the program folder's binary data.
#include "records/File.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "mkdata: %s\n", qPrintable(message));
    return 1;
}

struct Question
{
    QString source; // file and index, for messages
    int kind = 0;
    int answer = 0;
    QString text;
    QString img;
    QString jiexi;
};

// "A".."D" for single choice, "对"/"错" for true/false, letters A..H for multiple choice.
std::optional<int> encodeAnswer(int kind, const QString &answer)
{
    if (kind == 1) {
        if (answer.size() == 1 && answer.at(0) >= QLatin1Char('A') && answer.at(0) <= QLatin1Char('D'))
            return answer.at(0).unicode() - 'A' + 1;
        return std::nullopt;
    }
    if (kind == 2) {
        if (answer == QStringLiteral("对"))
            return 6;
        if (answer == QStringLiteral("错"))
            return 5;
        return std::nullopt;
    }
    if (kind == 3) {
        int value = 0;
        for (const QChar c : answer) {
            if (c < QLatin1Char('A') || c > QLatin1Char('H'))
                return std::nullopt;
            const int bit = 2 << (c.unicode() - 'A');
            if (value & bit)
                return std::nullopt;
            value |= bit;
        }
        if (answer.size() < 2)
            return std::nullopt; // a multiple-choice question has two or more right options
        return value;
    }
    return std::nullopt;
}

// The last option (1 = A) an answer names; 0 for true/false.
int highestOption(int kind, int answer)
{
    if (kind == 1)
        return answer;
    int highest = 0;
    if (kind == 3) {
        for (int b = 0; b < 8; ++b) {
            if (answer & (2 << b))
                highest = b + 1;
        }
    }
    return highest;
}

int kindOf(const QString &type)
{
    if (type == QLatin1String("single"))
        return 1;
    if (type == QLatin1String("judge"))
        return 2;
    if (type == QLatin1String("multi"))
        return 3;
    return 0;
}

std::optional<QJsonObject> readJson(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path;
        return std::nullopt;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("%1: %2 at %3").arg(path, pe.errorString()).arg(pe.offset);
        return std::nullopt;
    }
    return doc.object();
}

// Reads and checks every question of the pools, in pool order, then file name order.
bool loadPools(const QDir &root, const QStringList &pools, QList<Question> *out, QString *error)
{
    QSet<QString> texts;
    for (const QString &pool : pools) {
        const QDir dir(root.filePath(QStringLiteral("pools/") + pool));
        if (!dir.exists()) {
            *error = QStringLiteral("no pool folder ") + dir.path();
            return false;
        }
        for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            const auto obj = readJson(path, error);
            if (!obj)
                return false;
            const QJsonArray qs = obj->value(QStringLiteral("questions")).toArray();
            for (int i = 0; i < qs.size(); ++i) {
                const QJsonObject q = qs.at(i).toObject();
                Question item;
                item.source = QStringLiteral("%1#%2").arg(path).arg(i + 1);
                item.kind = kindOf(q.value(QStringLiteral("type")).toString());
                if (item.kind == 0) {
                    *error = item.source + QStringLiteral(": type must be single, judge or multi");
                    return false;
                }
                const auto answer = encodeAnswer(item.kind, q.value(QStringLiteral("answer")).toString());
                if (!answer) {
                    *error = item.source + QStringLiteral(": answer not valid for its type");
                    return false;
                }
                item.answer = *answer;
                QStringList lines;
                for (const auto &l : q.value(QStringLiteral("text")).toArray())
                    lines << l.toString();
                if (lines.isEmpty() || lines.first().trimmed().isEmpty()) {
                    *error = item.source + QStringLiteral(": empty text");
                    return false;
                }
                // Choice questions list their options, one per line, "A、…".
                const int options = item.kind == 2 ? 0 : int(lines.size()) - 1;
                if (item.kind != 2 && options < (item.kind == 1 ? 2 : 3)) {
                    *error = item.source + QStringLiteral(": options missing");
                    return false;
                }
                for (int o = 0; o < options; ++o) {
                    const QString prefix = QString(QChar('A' + o)) + QStringLiteral("、");
                    if (!lines.at(o + 1).startsWith(prefix)) {
                        *error = item.source + QStringLiteral(": option line %1 must start with ").arg(o + 1) + prefix;
                        return false;
                    }
                }
                if (highestOption(item.kind, item.answer) > options) {
                    *error = item.source + QStringLiteral(": answer names an option that is not there");
                    return false;
                }
                item.text = lines.join(QStringLiteral("\r\n"));
                if (texts.contains(item.text)) {
                    *error = item.source + QStringLiteral(": the same question text stands twice");
                    return false;
                }
                texts.insert(item.text);
                item.img = q.value(QStringLiteral("img")).toString();
                if (!item.img.isEmpty()) {
                    const QString svg = root.filePath(QStringLiteral("pictures/") + QFileInfo(item.img).completeBaseName() + QStringLiteral(".svg"));
                    if (!item.img.endsWith(QLatin1String(".png")) || !QFileInfo::exists(svg)) {
                        *error = item.source + QStringLiteral(": picture ") + item.img + QStringLiteral(" has no source ") + svg;
                        return false;
                    }
                }
                item.jiexi = q.value(QStringLiteral("jiexi")).toString();
                if (item.jiexi.trimmed().isEmpty()) {
                    *error = item.source + QStringLiteral(": explanation missing");
                    return false;
                }
                out->append(item);
            }
        }
    }
    return true;
}

bool renderSvg(const QString &src, const QString &dest, QSize size)
{
    QSvgRenderer svg(src);
    if (!svg.isValid())
        return false;
    if (!size.isValid())
        size = svg.defaultSize();
    const bool jpeg = dest.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
    QImage image(size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(jpeg ? Qt::white : Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    svg.render(&p);
    p.end();
    QDir().mkpath(QFileInfo(dest).absolutePath());
    if (dest.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return image.convertToFormat(QImage::Format_RGB32).save(dest, "BMP");
    return image.save(dest, nullptr, 92);
}

bool runScript(QSqlDatabase &db, const QString &schemaPath, QString *error)
{
    QFile f(schemaPath);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + schemaPath;
        return false;
    }
    QString script;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            script += line + QLatin1Char('\n');
    }
    for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (statement.trimmed().isEmpty())
            continue;
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// A new bank file from the schema; the caller fills it. Nothing is left behind on failure.
bool createBank(const QString &path, const QString &schema, const std::function<bool(QSqlDatabase &, QString *)> &fill,
                QString *error)
{
    QFile::remove(path);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mkdata"));
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            db.transaction();
            ok = runScript(db, schema, error) && fill(db, error);
            ok = ok && db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mkdata"));
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool setKey(QSqlDatabase &db, const QString &name, const QString &value, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE jiegou SET str_value=? WHERE str_name=?"));
    q.addBindValue(value);
    q.addBindValue(name);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

// mkdata bank ROOT SCHEMA FILE OUTDIR: one stock bank and its picture folder.
int buildBank(const QStringList &args)
{
    if (args.size() != 4)
        return fail(QStringLiteral("usage: bank SOURCEDIR SCHEMA BANKFILE OUTDIR"));
    const QDir root(args[0]);
    const QString schema = args[1], file = args[2];
    const QDir out(args[3]);
    QString error;
    const auto manifest = readJson(root.filePath(QStringLiteral("banks.json")), &error);
    if (!manifest)
        return fail(error);
    QJsonObject bank;
    for (const auto &b : manifest->value(QStringLiteral("banks")).toArray()) {
        if (b.toObject().value(QStringLiteral("file")).toString() == file)
            bank = b.toObject();
    }
    if (bank.isEmpty())
        return fail(QStringLiteral("no bank ") + file + QStringLiteral(" in banks.json"));
    QStringList pools;
    for (const auto &p : bank.value(QStringLiteral("pools")).toArray())
        pools << p.toString();
    QList<Question> questions;
    if (!loadPools(root, pools, &questions, &error))
        return fail(error);

    const QString mulu = bank.value(QStringLiteral("mulu")).toString();
    const QString pictureDir = out.filePath(mulu);
    QDir().mkpath(pictureDir);
    QSet<QString> pictures;
    for (const Question &q : questions) {
        if (q.img.isEmpty() || pictures.contains(q.img))
            continue;
        pictures.insert(q.img);
        const QString svg = root.filePath(QStringLiteral("pictures/") + QFileInfo(q.img).completeBaseName() + QStringLiteral(".svg"));
        if (!renderSvg(svg, pictureDir + QLatin1Char('/') + q.img, QSize()))
            return fail(QStringLiteral("cannot render ") + svg);
    }
    const QString logoSvg = root.filePath(QStringLiteral("pictures/") + bank.value(QStringLiteral("logo")).toString());
    if (!renderSvg(logoSvg, pictureDir + QStringLiteral("/logo.png"), QSize(142, 132)))
        return fail(QStringLiteral("cannot render ") + logoSvg);

    const bool ok = createBank(out.filePath(file), schema, [&](QSqlDatabase &db, QString *err) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO tiku (ti_neirong, ti_daan, daanleixing, img, jiexi) VALUES (?,?,?,?,?)"));
        for (const Question &item : questions) {
            q.addBindValue(item.text);
            q.addBindValue(item.answer);
            q.addBindValue(item.kind);
            q.addBindValue(item.img);
            q.addBindValue(item.jiexi);
            if (!q.exec()) {
                *err = item.source + QStringLiteral(": ") + q.lastError().text();
                return false;
            }
        }
        return setKey(db, QStringLiteral("mulu"), mulu, err)
            && setKey(db, QStringLiteral("tikuZuoZhe"), bank.value(QStringLiteral("author")).toString(), err)
            && setKey(db, QStringLiteral("tikuRUL"), bank.value(QStringLiteral("link")).toString(), err)
            && setKey(db, QStringLiteral("tikuLOGO"), QStringLiteral("logo.png"), err);
    }, &error);
    if (!ok)
        return fail(error);
    std::printf("%s: %lld questions, %lld pictures\n", qPrintable(file), qlonglong(questions.size()),
                qlonglong(pictures.size()));
    return 0;
}

// mkdata template SCHEMA OUT: the empty template bank.
int buildTemplate(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: template SCHEMA OUT"));
    QString error;
    if (!createBank(args[1], args[0], [](QSqlDatabase &, QString *) { return true; }, &error))
        return fail(error);
    return 0;
}

// mkdata sysdat OUT: the settings file of a first start.
int buildSysdat(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("usage: sysdat OUT"));
    auto sys = std::make_unique<STRUCT_SYS>();
    InitFreshSys(sys.get());
    SetSysDefaults(sys.get());
    QFile f(args[0]);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(sys.get()), sizeof(STRUCT_SYS)) != qint64(sizeof(STRUCT_SYS)))
        return fail(QStringLiteral("cannot write ") + args[0]);
    return 0;
}

// mkdata svg IN OUT [W H]: one picture (PNG, JPEG or BMP by the output's extension).
int exportSvg(const QStringList &args)
{
    if (args.size() != 2 && args.size() != 4)
        return fail(QStringLiteral("usage: svg IN OUT [WIDTH HEIGHT]"));
    const QSize size = args.size() == 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize();
    if (!renderSvg(args[0], args[1], size))
        return fail(QStringLiteral("cannot render ") + args[0]);
    return 0;
}

// mkdata gbk IN OUT: a UTF-8 text file as GBK, with CR LF line ends.
int toGbk(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: gbk IN OUT"));
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + args[0]);
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QStringEncoder enc("GBK");
    const QByteArray bytes = enc.encode(text);
    if (enc.hasError())
        return fail(args[0] + QStringLiteral(" has text that GBK cannot hold"));
    QFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return fail(QStringLiteral("cannot write ") + args[1]);
    return 0;
}

// mkdata check SOURCEDIR: every bank of the manifest parses and passes the checks.
int check(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("usage: check SOURCEDIR"));
    const QDir root(args[0]);
    QString error;
    const auto manifest = readJson(root.filePath(QStringLiteral("banks.json")), &error);
    if (!manifest)
        return fail(error);
    for (const auto &b : manifest->value(QStringLiteral("banks")).toArray()) {
        QStringList pools;
        for (const auto &p : b.toObject().value(QStringLiteral("pools")).toArray())
            pools << p.toString();
        QList<Question> questions;
        if (!loadPools(root, pools, &questions, &error))
            return fail(error);
        int kinds[4] = {};
        int withPicture = 0;
        for (const Question &q : questions) {
            ++kinds[q.kind];
            withPicture += q.img.isEmpty() ? 0 : 1;
        }
        std::printf("%s: %lld questions (single %d, judge %d, multi %d), %d with a picture\n",
                    qPrintable(b.toObject().value(QStringLiteral("file")).toString()),
                    qlonglong(questions.size()), kinds[1], kinds[2], kinds[3], withPicture);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures with text need fonts, and so a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return fail(QStringLiteral("usage: mkdata bank|template|sysdat|svg|gbk|check ..."));
    const QString verb = args.takeFirst();
    if (verb == QLatin1String("bank"))
        return buildBank(args);
    if (verb == QLatin1String("template"))
        return buildTemplate(args);
    if (verb == QLatin1String("sysdat"))
        return buildSysdat(args);
    if (verb == QLatin1String("svg"))
        return exportSvg(args);
    if (verb == QLatin1String("gbk"))
        return toGbk(args);
    if (verb == QLatin1String("check"))
        return check(args);
    return fail(QStringLiteral("unknown verb ") + verb);
}
