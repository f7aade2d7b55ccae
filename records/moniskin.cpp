// Reading the exam window's skin keys.
#include "records/moniskin.h"

#include "appearance/Strfile.h"

namespace MoniSkinColor {

std::optional<QColor> parse(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Larger values are the system-colour and palette forms, which name no fixed colour.
    if (!ok || value < 0 || value > 0xffffff)
        return std::nullopt;
    return MoniGrid::fromWindowsColor(quint32(value));
}

} // namespace MoniSkinColor

MoniSkin MoniSkin::defaults()
{
    using MoniGrid::fromWindowsColor;
    MoniSkin s;
    // Wrong after hand-in: white on red.
    s.palette.state[MoniGrid::Wrong] = {fromWindowsColor(0xffffff), fromWindowsColor(0x000080),
                                        fromWindowsColor(0x3c3cdc)};
    // Answered: white on blue.
    s.palette.state[MoniGrid::Answered] = {fromWindowsColor(0xffffff), fromWindowsColor(0x800000),
                                           fromWindowsColor(0xc87832)};
    // Not answered: black on white.
    s.palette.state[MoniGrid::Unanswered] = {fromWindowsColor(0x000000), fromWindowsColor(0x808080),
                                             fromWindowsColor(0xffffff)};
    // The question on show: black on yellow.
    s.palette.state[MoniGrid::Current] = {fromWindowsColor(0x000000), fromWindowsColor(0x0080ff),
                                          fromWindowsColor(0x5ae6ff)};
    s.choicePrompt = QStringLiteral("操作提示：本题为选择题，请选出一个正确答案");
    s.trueFalsePrompt = QStringLiteral("操作提示：本题为判断题，请判断对错");
    s.name = QStringLiteral("学员");
    s.sex = QStringLiteral("男");
    s.reason = QStringLiteral("初次申领");
    s.vehicle = QStringLiteral("C1");
    return s;
}

MoniSkin MoniSkin::read(const Strfile *skin)
{
    MoniSkin s = defaults();
    if (!skin)
        return s;
    const QString missing = QStringLiteral("null");
    const auto text = [&](const char *key, QString &into) {
        const QString v = skin->Get(QLatin1String(key));
        if (v != missing)
            into = v;
    };
    const auto color = [&](const QString &key, QColor &into) {
        if (const auto c = MoniSkinColor::parse(skin->Get(key)))
            into = *c;
    };

    const QString close = skin->Get(QStringLiteral("moni_close"));
    if (close != missing && !close.isEmpty())
        s.closePicture = close;
    for (int state = 1; state <= 4; ++state) {
        const QString prefix = QStringLiteral("moni_d%1_").arg(state);
        MoniGrid::CellColors &c = s.palette.state[state];
        color(prefix + QStringLiteral("fon"), c.font);
        color(prefix + QStringLiteral("pen"), c.pen);
        color(prefix + QStringLiteral("br"), c.brush);
    }
    text("str_xuanze", s.choicePrompt);
    text("str_panduan", s.trueFalsePrompt);
    text("lblS_name", s.name);
    text("lblS_xingbie", s.sex);
    text("lblS_yuanyin", s.reason);
    text("lblS_chexing", s.vehicle);
    return s;
}
