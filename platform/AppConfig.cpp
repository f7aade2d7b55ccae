// Reading mingtudata/config.ini.
#include "platform/AppConfig.h"

#include "platform/Gbk.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>

namespace {
bool loaded = false;
AppConfig stored;
} // namespace

AppConfig AppConfig::load()
{
    const QString path = QStringLiteral("mingtudata/config.ini");
    // Edited with a Chinese Windows editor the file comes back as GBK, like the skin: what is
    // not UTF-8 is read as GBK (Qt reads INI files as UTF-8 only, so it gets a UTF-8 copy).
    QTemporaryFile utf8Copy;
    QString readFrom = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8.decode(bytes);
        if (utf8.hasError() && utf8Copy.open()) {
            utf8Copy.write(Gbk::decode(bytes).toUtf8());
            utf8Copy.close();
            readFrom = utf8Copy.fileName();
        }
    }
    QSettings ini(readFrom, QSettings::IniFormat);
    AppConfig c;
    c.supportLine = ini.value(QStringLiteral("support"),
                              QStringLiteral("如仍无法解决，请联系明途学驾：support@mingtuxuejia.com"))
                        .toString();
    c.makerHost = ini.value(QStringLiteral("host"), QStringLiteral("http://www.mingtuxuejia.com")).toString();
    while (c.makerHost.endsWith(QLatin1Char('/')))
        c.makerHost.chop(1);
    c.contactText =
        ini.value(QStringLiteral("contact"), QStringLiteral("联系我们：support@mingtuxuejia.com")).toString();
    c.candidateNumber = ini.value(QStringLiteral("candidate"), QStringLiteral("37010219900101")).toString();
    c.examLogoUrl = ini.value(QStringLiteral("examlogo"), c.makerHost + QStringLiteral("/")).toString();
    return c;
}

const AppConfig &AppConfig::instance()
{
    if (!loaded)
        reload();
    return stored;
}

void AppConfig::reload()
{
    stored = load();
    loaded = true;
}

QString AppConfig::withSupport(const QString &head)
{
    return head + QLatin1Char('\n') + instance().supportLine;
}
