/*
 * Makes a GlossButton under induk with the shared command-button style and a 9 pt Tahoma caption
 * font, then gives it its object name and caption.
 */
#include "tombollayar.h"

#include "glossbutton.h"

#include <QFont>

namespace vandrel {

GlossButton* BuatTombolLayar(QWidget* induk, const QString& nama, const QString& caption) {
    auto* b = new GlossButton(induk);
    b->setObjectName(nama);
    b->setButtonStyle(kGayaTombolLayar);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9);
    b->setCaptionFont(f);
    b->setCaption(caption);
    return b;
}

}  // namespace vandrel
