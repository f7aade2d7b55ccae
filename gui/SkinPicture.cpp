// SkinPicture: which of a picture's two files is read, and its pixel ratio.
#include "gui/SkinPicture.h"

#include <QFileInfo>
#include <QGuiApplication>

QString SkinPicture::fileFor(const QString &file, qreal ratio)
{
    if (ratio <= 1 || file.isEmpty())
        return file;
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot <= file.lastIndexOf(QLatin1Char('/')))
        return file;
    const QString twin = file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
    return QFileInfo::exists(twin) ? twin : file;
}

QImage SkinPicture::read(const QString &file, qreal ratio)
{
    const QString chosen = fileFor(file, ratio);
    QImage image(chosen);
    if (!image.isNull() && chosen != file)
        image.setDevicePixelRatio(2);
    return image;
}

qreal SkinPicture::screenRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}
