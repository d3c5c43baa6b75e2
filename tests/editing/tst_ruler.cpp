/*
 * Qt Test cases for the document's ruler: the scale labels' text and geometry, where the three
 * markers sit for given paragraph indents, and how dragging writes indents back to the
 * RichTextBox. Marker places are read in twips through markerLeft and in pixels through the marker
 * pictures. The first-line marker is at the indent, the other-lines marker at indent + hanging,
 * and the right marker at scaleWidth − right − 100. Drags go either through the markerMouse*
 * handlers, via the drag helper, or through real mouse events on a marker picture.
 */
#include "../document/DocFixture.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QtTest>

// The ruler: its scale, the markers placed from the paragraph's indents, and dragging a
// marker to write an indent.
class tst_Ruler : public QObject
{
    Q_OBJECT

    static frmDoc *newDocument(const QString &text)
    {
        // Puts the caret back at offset 0 after typing, so the ruler reflects the first paragraph.
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, text);
        doc->rtbText()->Select(0, 0);
        return doc;
    }
    // Presses a marker at a point (twips in the marker), moves the mouse by dx and releases.
    static void drag(Ruler *ruler, Ruler::Marker m, int dx)
    {
        // In two steps: after each, the marker is under the mouse again.
        ruler->markerMouseDown(m, 1, 0, 67.4, 60);
        // Moves by half of dx, then by the rest, so the steps always sum to dx: 567 splits into
        // 283 and 284, −300 into −150 twice. Each position is relative to the marker, which has
        // moved under the mouse.
        ruler->markerMouseMove(m, 1, 0, 67.4 + dx / 2, 60);
        ruler->markerMouseMove(m, 1, 0, 67.4 + (dx - dx / 2), 60);
        // Releases at the grab point, which is under the mouse again, so the release adds no
        // further movement.
        ruler->markerMouseUp(m, 1, 0, 67.4, 60);
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        Twips::setTwipsPerPixelForTesting(15);
    }
    // Passing 0 ends the testing override set in initTestCase.
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    // At 15 twips per pixel the design sizes are whole pixels: labels at y 2 px, the second at x
    // 842 px, markers 9 px square at y 0 or 8 px. The first label may differ from 842 px by 3 px;
    // the second, from 330 px by 20 px.
    void scaleAndMarkersShowWhole()
    {
        DocFixture fx;
        frmDoc *doc = newDocument(QString());
        Ruler *ruler = doc->picRuler();
        QVERIFY(ruler->isVisible());
        QCOMPARE(ruler->height(), Twips::toPixels(250));
        QCOMPARE(ruler->label1()->text(),
                 QStringLiteral("      |     1     |     2     |     3     |     4     |     5   "
                                "  |     6     |     7     |     8     |     9     |    10    |  "
                                "  11    |    12    |    13    |    14    |    15    |    16    "
                                "|    17    |    18    |    19    |    20    |    21    |    22"));
        QCOMPARE(ruler->label2()->text(),
                 QStringLiteral("    |    23    |    24    |    25    |    26    |    27    |    "
                                "28    |    29    |    30    |    "));
        // The scale keeps its design span, one step a little over a centimetre.
        const QRect l1 = ruler->label1()->geometry();
        const QRect l2 = ruler->label2()->geometry();
        QCOMPARE(l1.topLeft(), QPoint(0, Twips::toPixels(30)));
        QCOMPARE(l2.topLeft(), QPoint(Twips::toPixels(12630), Twips::toPixels(30)));
        QVERIFY2(qAbs(l1.width() - Twips::toPixels(12630)) <= 3,
                 qPrintable(QString::number(l1.width())));
        QVERIFY(qAbs(l2.width() - Twips::toPixels(4950)) <= Twips::toPixels(300));
        for (const QRect &r : {l1, l2}) {
            QVERIFY(r.bottom() < ruler->height());
            QVERIFY(r.height() >= QFontMetrics(ruler->label1()->font()).height() - 1);
        }
        const QString names[] = {"imgLInd", "imgHInd", "imgRInd"};
        const int tops[] = {0, 120, 120};
        // names and tops are indexed by the marker enum, so FirstLine, OtherLines and RightIndent
        // must run 0, 1, 2.
        for (int m = Ruler::FirstLine; m <= Ruler::RightIndent; ++m) {
            QLabel *img = ruler->markerImage(Ruler::Marker(m));
            QCOMPARE(img->objectName(), names[m]);
            QCOMPARE(img->size(), QSize(Twips::toPixels(135), Twips::toPixels(135)));
            QCOMPARE(img->y(), Twips::toPixels(tops[m]));
            QVERIFY(img->geometry().bottom() < ruler->height());
            QVERIFY(!img->pixmap().isNull());
            // Drawn over the scale.
            QVERIFY(ruler->children().indexOf(img) > ruler->children().indexOf(ruler->label2()));
        }
    }

    // Where the two scale labels meet, the last step of the first ("22") shows whole:
    // its letters end inside its own label and before the second label begins.
    void scaleLabelsDoNotOverlap()
    {
        // Each label's text must fit its contents rectangle, both in ink and in advance width. The
        // first label must end before the second begins, and both must share one top edge.
        DocFixture fx;
        Ruler *ruler = newDocument(QString())->picRuler();
        for (QLabel *label : {ruler->label1(), ruler->label2()}) {
            const QFontMetrics fm(label->font());
            const QRect ink = fm.tightBoundingRect(label->text());
            QVERIFY2(ink.right() < label->contentsRect().right() + 1 &&
                         fm.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: letters to %2, label %3 wide")
                                    .arg(label->objectName())
                                    .arg(ink.right())
                                    .arg(label->width())));
        }
        const QRect first = ruler->label1()->geometry();
        const QRect second = ruler->label2()->geometry();
        QVERIFY2(first.right() < second.left(),
                 qPrintable(QStringLiteral("Label1 ends at %1, Label2 starts at %2")
                                .arg(first.right())
                                .arg(second.left())));
        QCOMPARE(first.top(), second.top());
    }

    void markersFollowParagraph_data()
    {
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("hanging");
        QTest::addColumn<int>("right");
        QTest::newRow("first line 567, hanging -567") << 567 << -567 << 0;
        QTest::newRow("hanging 720") << 0 << 720 << 0;
        QTest::newRow("right 1000") << 300 << 0 << 1000;
    }
    // Sets all three indents on the first paragraph and checks both the twip places and the pixel
    // positions of the pictures. For the right row that is 1000 twips, so the right marker sits at
    // scaleWidth − 1100.
    void markersFollowParagraph()
    {
        QFETCH(int, indent);
        QFETCH(int, hanging);
        QFETCH(int, right);
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph\r\nanother");
        RichTextBox *rtb = doc->rtbText();
        rtb->SetSelIndent(indent);
        rtb->SetSelHangingIndent(hanging);
        rtb->SetSelRightIndent(right);
        // Both offsets lie inside "a paragraph", which runs to offset 11, so the markers are read
        // after two selection changes within the first paragraph.
        rtb->Select(8, 0);
        rtb->Select(2, 0);
        Ruler *ruler = doc->picRuler();
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), indent);
        QCOMPARE(ruler->markerLeft(Ruler::OtherLines), indent + hanging);
        QCOMPARE(ruler->markerLeft(Ruler::RightIndent), ruler->scaleWidth() - right - 100);
        QCOMPARE(ruler->markerImage(Ruler::FirstLine)->x(), Twips::toPixels(indent));
        QCOMPARE(ruler->markerImage(Ruler::OtherLines)->x(), Twips::toPixels(indent + hanging));
        // The right marker's picture ends 100 twips right of its place.
        const QRect r = ruler->markerImage(Ruler::RightIndent)->geometry();
        // QRect::right is inclusive, so right() + 1 is the first pixel past the picture.
        QCOMPARE(r.right() + 1, Twips::toPixels(ruler->scaleWidth() - right));
    }

    // A new document has no right indent, and the right marker sits 100 twips left of the scale's
    // end, entirely inside the strip. Widening the window by 60 px widens the scale to the
    // document's width in twips, and the marker follows.
    void rightMarkerFollowsWidth()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("text");
        Ruler *ruler = doc->picRuler();
        QCOMPARE(doc->rtbText()->SelRightIndent(), std::optional<int>(0));
        QCOMPARE(ruler->markerLeft(Ruler::RightIndent), ruler->scaleWidth() - 100);
        // Whole inside the strip.
        QVERIFY(ruler->rect().contains(ruler->markerImage(Ruler::RightIndent)->geometry()));
        doc->subWindow()->resize(doc->subWindow()->width() + 60, doc->subWindow()->height());
        QCOMPARE(ruler->scaleWidth(), Twips::fromPixels(doc->width()));
        QCOMPARE(ruler->markerLeft(Ruler::RightIndent), ruler->scaleWidth() - 100);
    }

    // The first-line marker moves the first line only: the other lines stay under theirs.
    void dragFirstLineMarker_data()
    {
        QTest::addColumn<int>("otherLines");
        QTest::newRow("other lines at 0") << 0;
        QTest::newRow("other lines at 300") << 300;
    }
    // Dragging the first-line marker by 500 sets the indent to 500 and the hanging indent to
    // otherLines − 500, so indent + hanging, the other-lines marker, stays put. With otherLines
    // 300, for example, hanging becomes −200.
    void dragFirstLineMarker()
    {
        QFETCH(int, otherLines);
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        RichTextBox *rtb = doc->rtbText();
        rtb->SetSelHangingIndent(otherLines);
        doc->rtbText_SelChange();
        Ruler *ruler = doc->picRuler();
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 0);
        QCOMPARE(ruler->markerLeft(Ruler::OtherLines), otherLines);
        drag(ruler, Ruler::FirstLine, 500);
        QVERIFY(!ruler->RulerDragging);
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 500);
        QCOMPARE(rtb->SelIndent(), std::optional<int>(500));
        QCOMPARE(rtb->SelHangingIndent(), std::optional<int>(otherLines - 500));
        QCOMPARE(ruler->markerLeft(Ruler::OtherLines), otherLines);
    }

    // Moving the other-lines marker from 567 to 1134 leaves the first-line indent alone and writes
    // the 567-twip difference as the hanging indent.
    void dragOtherLinesMarker()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        RichTextBox *rtb = doc->rtbText();
        rtb->SetSelIndent(567);
        doc->rtbText_SelChange();
        drag(doc->picRuler(), Ruler::OtherLines, 1134 - 567);
        QCOMPARE(rtb->SelIndent(), std::optional<int>(567));
        QCOMPARE(rtb->SelHangingIndent(), std::optional<int>(567));
    }

    void dragRightMarker_data()
    {
        QTest::addColumn<int>("right");
        QTest::newRow("from 0") << 0;
        QTest::newRow("from 450") << 450;
    }
    // The right marker sits at scaleWidth − right − 100, so dragging it 300 twips left raises the
    // right indent by 300, e.g. from 450 to 750.
    void dragRightMarker()
    {
        QFETCH(int, right);
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        RichTextBox *rtb = doc->rtbText();
        rtb->SetSelRightIndent(right);
        doc->rtbText_SelChange();
        drag(doc->picRuler(), Ruler::RightIndent, -300);
        QCOMPARE(rtb->SelRightIndent(), std::optional<int>(right + 300));
    }

    // Indents apply to every paragraph of the selection.
    void dragAppliesToSelectedParagraphs()
    {
        // Offsets 1 to 7 reach from "one" into "two", so both paragraphs take the 720 indent,
        // while "three" (offset 11) keeps 0.
        DocFixture fx;
        frmDoc *doc = newDocument("one\r\ntwo\r\nthree");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(1, 6);
        drag(doc->picRuler(), Ruler::FirstLine, 720);
        QCOMPARE(rtb->SelIndent(), std::optional<int>(720));
        rtb->Select(11, 0);
        QCOMPARE(rtb->SelIndent(), std::optional<int>(0));
    }

    // A move with no button pressed leaves the marker in place, both before any drag and after a
    // finished one; the marker stays at 200.
    void moveWithoutPressMovesNothing()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        Ruler *ruler = doc->picRuler();
        ruler->markerMouseMove(Ruler::FirstLine, 0, 0, 400, 60);
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 0);
        drag(ruler, Ruler::FirstLine, 200);
        ruler->markerMouseMove(Ruler::FirstLine, 0, 0, 400, 60);
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 200);
    }

    // A drop outside the text writes the nearest edge; the markers then show the control's
    // values again.
    void dropOutsideWritesNearestEdge_data()
    {
        QTest::addColumn<int>("marker");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("hanging");
        QTest::addColumn<int>("right");
        QTest::newRow("first line left of the ruler") << 0 << -300 << 0 << 0 << 0;
        QTest::newRow("other lines left of the ruler") << 1 << -1000 << 0 << 0 << 0;
        QTest::newRow("right marker past the edge") << 2 << 400 << 0 << 0 << 0;
    }
    // Each row drags a marker past the ruler's edge. The stored indent is clamped to 0, and once
    // the mouse passes over the scale, the marker's twip place and its picture both return to
    // where they were before the drag; QTRY waits for that.
    void dropOutsideWritesNearestEdge()
    {
        QFETCH(int, marker);
        QFETCH(int, dx);
        QFETCH(int, indent);
        QFETCH(int, hanging);
        QFETCH(int, right);
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        RichTextBox *rtb = doc->rtbText();
        Ruler *ruler = doc->picRuler();
        const auto m = Ruler::Marker(marker);
        const int before = ruler->markerLeft(m);
        const QPoint shown = ruler->markerImage(m)->pos();
        drag(ruler, m, dx);
        QCOMPARE(rtb->SelIndent(), std::optional<int>(indent));
        QCOMPARE(rtb->SelHangingIndent(), std::optional<int>(hanging));
        QCOMPARE(rtb->SelRightIndent(), std::optional<int>(right));
        QTest::mouseMove(ruler->label1(), QPoint(40, 5));
        QTRY_COMPARE(ruler->markerLeft(m), before);
        QCOMPARE(ruler->markerImage(m)->pos(), shown);
    }

    // After the drag, the indent changes to 1000 with signals blocked, so the ruler is not told
    // and still shows 500. A mouse move over the second label makes it read the paragraph again.
    // The hanging indent of −500 written by the drag then puts the other-lines marker at 1000 −
    // 500 = 500.
    void scaleRestoresMarkersAfterDrag()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        RichTextBox *rtb = doc->rtbText();
        Ruler *ruler = doc->picRuler();
        drag(ruler, Ruler::FirstLine, 500);
        // Another program of the window changes the indent meanwhile.
        rtb->blockSignals(true);
        rtb->SetSelIndent(1000);
        rtb->blockSignals(false);
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 500);
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 5),
                         ruler->label2()->mapToGlobal(QPointF(10, 5)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(ruler->label2(), &move);
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 1000);
        QCOMPARE(ruler->markerLeft(Ruler::OtherLines), 1000 - 500);
    }

    // The real mouse: press, move and release over the marker picture itself.
    void mouseDragsMarker()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        Ruler *ruler = doc->picRuler();
        QVERIFY(QTest::qWaitForWindowExposed(fx.frame.get()));
        QLabel *img = ruler->markerImage(Ruler::FirstLine);
        QTest::mousePress(img, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QVERIFY(ruler->RulerDragging);
        QCOMPARE(ruler->RulerGrabX, 60);
        QTest::mouseMove(img, QPoint(24, 4));
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 300);
        QCOMPARE(img->x(), 20);
        // The grabbed point is under the mouse again.
        QTest::mouseRelease(img, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QVERIFY(!ruler->RulerDragging);
        QCOMPARE(doc->rtbText()->SelIndent(), std::optional<int>(300));
        QCOMPARE(doc->rtbText()->SelHangingIndent(), std::optional<int>(-300));
    }
};

// Builds the test application and runs every private slot above. The moc include follows because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Ruler)
#include "tst_ruler.moc"
