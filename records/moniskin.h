// What the exam window takes from the skin, with a built-in default skin for missing values.
#pragma once

#include "records/monigrid.h"

#include <QString>

#include <optional>

class Strfile;

struct MoniSkin
{
    QString closePicture; // file of the control-menu picture; empty: the built-in one
    MoniGrid::Palette palette;
    QString choicePrompt;
    QString trueFalsePrompt;
    QString name;
    QString sex;
    QString reason;
    QString vehicle;

    // The built-in default skin.
    static MoniSkin defaults();
    // Every key the skin lacks (or, for a colour, that is not a colour value) keeps its
    // default. A null skin gives the defaults.
    static MoniSkin read(const Strfile *skin);
};

namespace MoniSkinColor {
// A decimal Windows colour value 0..0x00FFFFFF, or nothing.
std::optional<QColor> parse(const QString &text);
}
