#pragma once

#include <QWidget>

class QLabel;
class frmDoc;

// The ruler over a document's text: its scale and the three indent markers.
// Positions are in twips, the ruler's own units.
class Ruler : public QWidget
{
    Q_OBJECT

public:
    explicit Ruler(frmDoc *doc, QWidget *parent = nullptr);

    static constexpr int HeightTwips = 250;

    // The ruler's width in twips (the scale width of its picture box).
    int scaleWidth() const;
    // Places the markers: first line, other lines, right (all in twips).
    void setMarkers(int firstLine, int otherLines, int right);

private:
    frmDoc *m_doc;
};
