#include "editing/Ruler.h"

#include "platform/Twips.h"

Ruler::Ruler(frmDoc *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("picRuler"));
    setFixedHeight(Twips::toPixels(HeightTwips));
    setAutoFillBackground(true);
}

int Ruler::scaleWidth() const { return Twips::fromPixels(width()); }

void Ruler::setMarkers(int, int, int) {}
