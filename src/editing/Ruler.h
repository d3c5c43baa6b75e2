#pragma once

#include <QWidget>

class QLabel;
class HostDocument;

// The ruler over a document's text: its scale and the three indent markers.
// Positions are in twips, the ruler's own units. The caret report places the markers;
// dragging one and releasing it writes the new indent into the document's text.
class Ruler : public QWidget
{
    Q_OBJECT

public:
    explicit Ruler(HostDocument *doc, QWidget *parent = nullptr);

    static constexpr int HeightTwips = 250;

    enum Marker { FirstLine, OtherLines, RightIndent }; // imgLInd, imgHInd, imgRInd

    // The ruler's width in twips (the scale width of its picture box).
    int scaleWidth() const;
    // Places the markers: first line, other lines, right (all in twips).
    void setMarkers(int firstLine, int otherLines, int right);

    // A marker's left edge in twips, where it was last placed or dropped.
    int markerLeft(Marker marker) const;
    QLabel *markerImage(Marker marker) const;
    QLabel *label1() const { return m_label1; }
    QLabel *label2() const { return m_label2; }

    // The scale texts of Label1 (1 to 22) and Label2 (23 to 30).
    static QString scaleText1();
    static QString scaleText2();

    // Mouse events of a marker: x and y in twips from the marker's own top left corner,
    // button 1 left, 2 right, 4 middle.
    void markerMouseDown(Marker marker, int button, int shift, double x, double y);
    void markerMouseMove(Marker marker, int button, int shift, double x, double y);
    void markerMouseUp(Marker marker, int button, int shift, double x, double y);
    // The mouse passing over the scale puts the markers back on the paragraph's values.
    void scaleMouseMove();

    bool RulerDragging = false;
    int RulerGrabX = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeMarker(Marker marker);
    void fitScaleFont();
    // The range an indent position may take: from the left edge to the right edge.
    int clampPosition(int twips) const;

    HostDocument *m_doc;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_markers[3] = {};
    int m_left[3] = {0, 0, 6720};
    int m_top[3] = {0, 120, 120};
};
