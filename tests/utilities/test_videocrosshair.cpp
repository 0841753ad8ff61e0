/*
 * Drives the video crosshair window through its form controls and checks what it draws on its
 * picture and which calls it makes on its frame source. Before the window pops up, every test gets
 * fresh temporary folders and a FakeSource. Cleanup unloads the window, flushes deferred deletes
 * and then detaches the source, in that order. Drawing is checked in the picture's own
 * coordinates, where the default centre is (500, 500), through PictureBox::point and toPixel. The
 * sink tests feed QVideoFrames to a real CameraSource, and twoTone builds those frames byte by
 * byte for each pixel layout.
 */
#include "support/pulsekept.h"
#include "support/alertsink.h"
#include "support/findcontrol.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/alert.h"
#include "common/picturebox.h"
#include "utilities/framesource.h"
#include "utilities/util_videocrosshair.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>


namespace {
Util_videocrosshair& window()
{
    // Every helper below finds its controls through this call, so after an unload and popup they
    // act on whatever window FormSlots::get returns at that moment.
    return FormSlots::get<Util_videocrosshair>();
}
template <class W>
W* ctl(const QString& name)
{
    // Finds a control of type W by object name on the current window; most callers use the pointer
    // without checking it, so each name must match the form.
    return controlOf<W>(window(), name);
}
PictureBox* picture()
{
    // The main picture that every drawing check reads.
    return ctl<PictureBox>("Picture1");
}
QPushButton* cmmd(int i)
{
    // Command buttons by index: as the tests use them, 0 toggles between Acquire and Stop and 2
    // copies to the clipboard.
    return ctl<QPushButton>(QStringLiteral("cmmd_%1").arg(i));
}
void chooseShape(int k)
{
    // The index k follows the rows of shapes_data, from 0 for the full cross to 8 for no overlay.
    ctl<QRadioButton>(QStringLiteral("chtype_%1").arg(k))->click();
}

// A source whose start-up answer and frame the test sets; it records the
// calls it gets.
struct FakeSource : FrameSource {
    // What startUp answers; false stands for a device that is absent, and acquireAndStop checks
    // that the window then asks nothing more.
    bool present = true;
    // Returned by currentFrame; tests replace it between redraws to change what the picture shows.
    QImage frame;
    // Every call in the order it arrives; tests compare the whole list, so an extra or reordered
    // call fails them.
    QStringList calls;
    bool startUp() override
    {
        calls << "startUp";
        return present;
    }
    // Logged as "live" or "notlive" according to the flag, so the log shows which one the window
    // asked for.
    void setLive(bool on) override { calls << (on ? "live" : "notlive"); }
    void start() override { calls << "start"; }
    void stop() override { calls << "stop"; }
    void release() override { calls << "release"; }
    // Hands back whatever the test last stored, including a null QImage before any frame is set.
    QImage currentFrame() override { return frame; }
    // The device failing while it captures, as the platform reports it.
    void fail(const QString& reason) { reportFailure(reason); }
};

QImage solid(QSize size, QColor c)
{
    // RGB32 holds opaque pixels, so exact QColor comparisons against the fill colour succeed.
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Whether a pixel of the colour lies within one pixel of the point (in the
// picture's scale).
bool near(PictureBox* box, double x, double y, QColor c)
{
    // Maps the picture coordinates to a pixel, then scans the 3x3 block around it, which absorbs a
    // rounding of one pixel either way in toPixel.
    const QPoint p = box->toPixel(x, y);
    const QImage& img = box->image();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            // Neighbours outside the image are skipped, so a point on the border checks fewer
            // pixels.
            if (img.rect().contains(q) && img.pixelColor(q) == c)
                return true;
        }
    return false;
}

bool close(QColor a, QColor b)
{
    // Allows up to 3 per channel to absorb rounding in the YUV to RGB conversion, and ignores
    // alpha; for example (2, 0, 253) counts as close to blue (0, 0, 255).
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

// A frame of the given format and size, top half one colour and bottom half
// another; each colour as the bytes of one pixel (Y U V for YUV formats,
// memory order for packed RGB, one byte for grey).
QVideoFrame twoTone(QVideoFrameFormat::PixelFormat pf, QSize size, QByteArray top, QByteArray bottom)
{
    // Qt allocates the planes with their own line strides, which is why every row below is
    // addressed through bytesPerLine; if the frame cannot be mapped for writing it is returned
    // unfilled.
    QVideoFrame f(QVideoFrameFormat(size, pf));
    if (!f.map(QVideoFrame::WriteOnly))
        return f;
    const int w = size.width(), h = size.height();
    // Rows with y < h / 2 take the top tone; for a height of 5, h / 2 is 2, so rows 0 and 1 are
    // top and rows 2 to 4 are bottom.
    auto tone = [&](int y) { return y < h / 2 ? top : bottom; };
    switch (pf) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12: {
        // YUV420P keeps U in plane 1 and V in plane 2, and YV12 swaps them; u names the U plane
        // and 3 - u the V plane.
        const int u = pf == QVideoFrameFormat::Format_YUV420P ? 1 : 2;
        // Fills only w bytes of each luma row, leaving any padding at the end of the row as it
        // was.
        for (int y = 0; y < h; ++y)
            std::memset(f.bits(0) + y * f.bytesPerLine(0), tone(y)[0], size_t(w));
        // Pass k = 1 writes the U byte of the tone into the U plane, and pass k = 2 writes the V
        // byte into the V plane.
        for (int k : {1, 2}) {
            const int plane = k == 1 ? u : 3 - u;
            const int bpl = f.bytesPerLine(plane);
            // Chroma is halved vertically, so chroma row cy takes the tone of luma row 2 * cy. The
            // bound comes from the mapped size rather than h / 2, so an odd height's extra chroma
            // row is filled: for 7x5 the chroma rows 0, 1 and 2 follow luma rows 0, 2 and 4.
            for (int cy = 0; (cy + 1) * bpl <= f.mappedBytes(plane); ++cy)
                std::memset(f.bits(plane) + cy * bpl, tone(2 * cy)[k], size_t(bpl));
        }
        break;
    }
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    {
        for (int y = 0; y < h; ++y)
            std::memset(f.bits(0) + y * f.bytesPerLine(0), tone(y)[0], size_t(w));
        // The single chroma plane interleaves one byte pair per 2x2 block: NV12 writes U then V,
        // and NV21 writes V then U.
        const bool nv12 = pf == QVideoFrameFormat::Format_NV12;
        const int bpl = f.bytesPerLine(1);
        for (int cy = 0; (cy + 1) * bpl <= f.mappedBytes(1); ++cy) {
            uchar* c = f.bits(1) + cy * bpl;
            // Stopping at x + 1 < bpl keeps a pair from running past the row when bpl is odd.
            for (int x = 0; x + 1 < bpl; x += 2) {
                c[x] = uchar(tone(2 * cy)[nv12 ? 1 : 2]);
                c[x + 1] = uchar(tone(2 * cy)[nv12 ? 2 : 1]);
            }
        }
        break;
    }
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_UYVY:
        for (int y = 0; y < h; ++y) {
            uchar* r = f.bits(0) + y * f.bytesPerLine(0);
            const QByteArray t = tone(y);
            const bool yuyv = pf == QVideoFrameFormat::Format_YUYV;
            // One 4-byte group covers two pixels, in the order Y U Y V for YUYV and U Y V Y for
            // UYVY; both luma bytes are equal because the whole row has one tone.
            const char quad[4] = {yuyv ? t[0] : t[1], yuyv ? t[1] : t[0], yuyv ? t[0] : t[2], yuyv ? t[2] : t[0]};
            // (w + 1) / 2 groups cover an odd width's last pixel too, so the 1x2 UYVY frame gets
            // one group per row.
            for (int x = 0; x < (w + 1) / 2; ++x)
                std::memcpy(r + 4 * x, quad, 4);
        }
        break;
    default:
        // Packed RGB and grey: the tone's bytes are copied for each pixel in memory order, so the
        // tone's length sets the bytes per pixel, 4 for the RGB rows and 1 for Y8.
        for (int y = 0; y < h; ++y) {
            uchar* r = f.bits(0) + y * f.bytesPerLine(0);
            const QByteArray t = tone(y);
            for (int x = 0; x < w; ++x)
                std::memcpy(r + x * t.size(), t.constData(), size_t(t.size()));
        }
    }
    // Unmapped before it is returned, so the sink receives a frame it can map for reading.
    f.unmap();
    return f;
}
} // namespace

// QtTest calls init before and cleanup after each private slot, so every case starts on a freshly
// popped-up window.
class TestVideoCrosshair : public QObject {
    Q_OBJECT
    std::unique_ptr<TempFolders> folders;
    // A non-owning pointer into the source the window owns; tests that install a CameraSource set
    // it to null so they cannot touch a source that has been destroyed.
    FakeSource* fake = nullptr;

    // The raw pointer is taken before ownership moves to the window, and it stays valid only while
    // the window keeps that source.
    void useFake(QImage frame = QImage())
    {
        auto s = std::make_unique<FakeSource>();
        s->frame = frame;
        fake = s.get();
        window().setFrameSource(std::move(s));
    }

private Q_SLOTS:
    void init()
    {
        folders = std::make_unique<TempFolders>();
        // Installed before the popup, so the window's first redraw already reads from the fake.
        useFake();
        popup("Util_videocrosshair");
        QVERIFY(window().visible());
    }
    void cleanup()
    {
        // Unloading first lets the window stop and release a capturing source while it still
        // exists; flushing deferred deletes then removes the form's widgets before the source is
        // cleared.
        window().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fake = nullptr;
        window().setFrameSource(nullptr);
        folders.reset();
    }

    void startsWithARedFullCross()
    {
        fake->frame = solid({640, 480}, Qt::gray);
        // Redraws straight away, rather than waiting for the timer, so the new frame is on the
        // picture when it is read.
        window().crosshair();
        PictureBox* pic = picture();
        const QColor red(255, 0, 0);
        QCOMPARE(pic->point(500, 500), red);
        // Sampling from near one edge to near the other shows that both lines span the whole
        // picture, not just the area near the centre.
        for (double t : {0.0, 5.0, 100.0, 998.0}) {
            QCOMPARE(pic->point(500, t), red);
            QCOMPARE(pic->point(t, 500), red);
        }
        // One unit wide: a single pixel across.
        const QPoint c = pic->toPixel(100, 500);
        QCOMPARE(pic->image().pixelColor(c + QPoint(0, 1)), QColor(Qt::gray));
        QCOMPARE(pic->image().pixelColor(c - QPoint(0, 1)), QColor(Qt::gray));
        QCOMPARE(pic->point(300, 300), QColor(Qt::gray));
    }

    // Idle, the redraw rests once the picture is drawn and wakes for the
    // next change of a slider; while capturing it runs every 75 ms.
    void redrawRestsWhileIdle()
    {
        // Timer1 drives the redraw, and its interval is the 75 ms capture rate.
        auto* timer = window().form()->findChild<QTimer*>("Timer1");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 75);
        fake->frame = solid({64, 48}, Qt::gray);
        // QTRY polls until the first idle redraw has finished and the timer has stopped itself.
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(picture()->point(500, 500), QColor(255, 0, 0));
        // Slider values count down, so 0 gives blue 255 and the red cross turns magenta once the
        // woken timer redraws.
        ctl<QSlider>("chblue")->setValue(0);
        QVERIFY(timer->isActive());
        QTRY_COMPARE(picture()->point(500, 500), QColor(255, 0, 255));
        QTRY_VERIFY(!timer->isActive());
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Stop"));
        QVERIFY(timer->isActive());
        // New frames show with no control touched.
        fake->frame = solid({64, 48}, Qt::blue);
        QTRY_COMPARE(picture()->point(300, 300), QColor(Qt::blue));
        QVERIFY(timer->isActive());
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Acquire"));
        // After Stop, the timer runs until the last draw and then rests again.
        QTRY_VERIFY(!timer->isActive());
    }

    void slidersSetSizeColourAndThickness()
    {
        chooseShape(4);
        auto* width = ctl<QSlider>("chwidth");
        width->setValue(width->minimum()); // the top: W 450
        window().crosshair();
        const QColor red(255, 0, 0);
        // The box at half-width 450 has its sides at 500 - 450 = 50 and 500 + 450 = 950; x = 449
        // lies inside the box, away from both sides.
        QVERIFY(near(picture(), 50, 500, red));
        QVERIFY(near(picture(), 950, 500, red));
        QVERIFY(!near(picture(), 449, 500, red));
        width->setValue(width->maximum()); // the bottom: W 1
        window().crosshair();
        // At half-width 1 the left side sits at 500 - 1 = 499, and the far point at 50 is bare.
        QVERIFY(near(picture(), 499, 500, red));
        QVERIFY(!near(picture(), 50, 500, red));
        // Thickness and colour: slider values count down from the top.
        ctl<QSlider>("chthick")->setValue(1); // T 10
        ctl<QSlider>("chblue")->setValue(0);  // blue 255
        window().crosshair();
        const QColor magenta(255, 0, 255);
        chooseShape(0);
        int across = 0;
        const QPoint on = picture()->toPixel(100, 500);
        // Samples 21 pixels straight across the horizontal line at x = 100; exactly 10 magenta
        // pixels means the line is 10 pixels thick.
        for (int dy = -10; dy <= 10; ++dy)
            across += picture()->image().pixelColor(on + QPoint(0, dy)) == magenta;
        QCOMPARE(across, 10);
    }

    // The legend names the sliders in order, one letter standing over each.
    void legendLettersStandOverTheirSliders()
    {
        auto* legend = ctl<QLabel>("Label1");
        QVERIFY(legend);
        // The HTML is reduced to plain text with the spaces removed, so the letters must read
        // RGBTWH in slider order.
        const QString plain = QTextDocumentFragment::fromHtml(legend->text()).toPlainText().simplified();
        QCOMPARE(QString(plain).remove(u' '), QStringLiteral("RGBTWH"));
        // The inked columns of the drawn label, gathered into letters.
        const QImage ink = legend->grab().toImage();
        // The top-left pixel is taken as the background, and any column holding another colour
        // counts as ink.
        const QColor back = ink.pixelColor(0, 0);
        QList<std::pair<int, int>> runs;
        for (int x = 0; x < ink.width(); ++x) {
            bool inked = false;
            for (int y = 0; y < ink.height() && !inked; ++y)
                inked = ink.pixelColor(x, y) != back;
            if (!inked)
                continue;
            // A column next to the previous run extends it, so each letter must be free of blank
            // columns and separated from its neighbours by at least one.
            if (!runs.isEmpty() && runs.last().second >= x - 1)
                runs.last().second = x;
            else
                runs.append({x, x});
        }
        const char* const sliders[6] = {"chred", "chgreen", "chblue", "chthick", "chwidth", "chheight"};
        QCOMPARE(runs.size(), 6);
        for (int i = 0; i < 6; ++i) {
            const QRect s = ctl<QSlider>(sliders[i])->geometry();
            // Adding the label's x turns the letter's centre into parent coordinates; the
            // comparison holds only if the label and sliders share a parent.
            const int centre = legend->x() + (runs[i].first + runs[i].second) / 2;
            QVERIFY2(centre >= s.left() && centre <= s.right(),
                     qPrintable(QStringLiteral("letter %1 at %2, slider %3 spans %4..%5")
                                    .arg(i)
                                    .arg(centre)
                                    .arg(sliders[i])
                                    .arg(s.left())
                                    .arg(s.right())));
        }
    }

    void shapes_data()
    {
        // Each row gives the shape index, points that must have red within a pixel, and points
        // that must have neither red nor any other drawing.
        QTest::addColumn<int>("shape");
        QTest::addColumn<QList<QPointF>>("on");
        QTest::addColumn<QList<QPointF>>("off");
        // Centre (500, 500), half-sizes 51.
        using P = QList<QPointF>;
        // The centre point is on both lines, while (470, 470) lies off both of them.
        QTest::newRow("0 full cross") << 0 << P{{500, 20}, {20, 500}, {500, 500}} << P{{470, 470}, {449, 300}};
        // The lines stop short of the centre: (500, 420) is on them, but (500, 470) and the centre
        // are bare.
        QTest::newRow("1 open cross") << 1 << P{{500, 20}, {20, 500}, {500, 420}, {600, 500}}
                                      << P{{500, 500}, {500, 470}, {470, 500}};
        // Lines run along 449 and 551, the centre ± 51, across the whole picture, and none passes
        // through the centre.
        QTest::newRow("2 four lines") << 2 << P{{20, 449}, {980, 551}, {449, 20}, {551, 980}, {500, 449}}
                                      << P{{500, 500}, {20, 500}, {500, 20}};
        QTest::newRow("3 corners") << 3 << P{{20, 449}, {980, 551}, {449, 20}, {551, 980}, {20, 551}}
                                   << P{{500, 449}, {449, 500}, {500, 500}};
        // Sides at 449 and 551, with nothing drawn outside the box or at its centre.
        QTest::newRow("4 box") << 4 << P{{449, 500}, {551, 500}, {500, 449}, {500, 551}}
                               << P{{500, 500}, {20, 500}, {449, 20}};
        QTest::newRow("5 box and cross") << 5 << P{{449, 480}, {500, 20}, {20, 500}} << P{{480, 480}, {449, 20}};
        // A circle of radius 51 around the centre passes through the four axis points.
        QTest::newRow("6 circle") << 6 << P{{551, 500}, {449, 500}, {500, 449}, {500, 551}}
                                  << P{{500, 500}, {500, 20}, {520, 520}};
        QTest::newRow("7 circle and cross") << 7 << P{{551, 500}, {500, 449}, {500, 20}} << P{{480, 480}};
        QTest::newRow("8 none") << 8 << P{} << P{{500, 500}, {500, 20}, {449, 500}, {551, 551}};
    }
    void shapes()
    {
        QFETCH(int, shape);
        QFETCH(QList<QPointF>, on);
        QFETCH(QList<QPointF>, off);
        fake->frame = solid({320, 240}, Qt::darkBlue);
        chooseShape(shape);
        const QColor red(255, 0, 0);
        for (const QPointF& p : on)
            QVERIFY2(near(picture(), p.x(), p.y(), red), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (const QPointF& p : off) {
            QVERIFY2(!near(picture(), p.x(), p.y(), red), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
            // Each off point must also show the frame colour exactly, so no other drawing covers
            // it.
            QCOMPARE(picture()->point(p.x(), p.y()), QColor(Qt::darkBlue));
        }
    }

    void circleStaysRound()
    {
        chooseShape(6);
        // As the checks below show, hairlinev sets the centre's x and hairlineh sets its y.
        ctl<QScrollBar>("hairlinev")->setValue(300);
        ctl<QScrollBar>("hairlineh")->setValue(700);
        const QColor red(255, 0, 0);
        QVERIFY(near(picture(), 351, 700, red));
        QVERIFY(near(picture(), 300, 649, red));
        // 51 / √2 is about 36.06, so the point 36 units out on each axis lies about 50.9 from the
        // centre and within a pixel of the circle; this holds only if the circle is round in
        // picture units.
        QVERIFY(near(picture(), 300 + 36, 700 + 36, red));
        QVERIFY(!near(picture(), 300, 700, red));
    }

    void previews()
    {
        // Each shape's radio button has its own preview picture, named cstyle_k.
        auto preview = [](int k) { return ctl<PictureBox>(QStringLiteral("cstyle_%1").arg(k)); };
        const QColor black(0, 0, 0);
        QVERIFY(near(preview(0), 250, 10, black));
        QVERIFY(near(preview(1), 250, 10, black));
        QVERIFY(!near(preview(1), 250, 250, black));
        QVERIFY(near(preview(2), 10, 175, black));
        QVERIFY(near(preview(4), 175, 250, black));
        QVERIFY(!near(preview(4), 10, 250, black));
        QVERIFY(near(preview(6), 338, 250, black));
        QVERIFY(!near(preview(6), 250, 250, black));
        // Preview 8 shows no shape, so sampling every third pixel must find only white.
        for (int x = 0; x < preview(8)->width(); x += 3)
            for (int y = 0; y < preview(8)->height(); y += 3)
                QCOMPARE(preview(8)->image().pixelColor(x, y), QColor(Qt::white));
        // Drawn once and kept.
        const QImage before = preview(3)->image();
        QVERIFY(!near(preview(3), 250, 250, black));
        preview(3)->repaint();
        // A repaint leaves the stored image unchanged, which shows the preview is drawn once and
        // not on each paint.
        QCOMPARE(preview(3)->image(), before);
    }

    void clipboardGetsTheFrameAlone()
    {
        QClipboard* cb = QGuiApplication::clipboard();
        cb->setText("kept");
        const int beeps = beepCount();
        // With no frame yet, Copy beeps once and leaves the clipboard text as it was.
        cmmd(2)->click();
        QCOMPARE(beepCount() - beeps, 1);
        QCOMPARE(cb->text(), QStringLiteral("kept"));

        QImage frame = solid({64, 48}, Qt::gray);
        // A single green pixel shows that the copied image keeps the frame's pixel positions.
        frame.setPixelColor(3, 4, Qt::green);
        fake->frame = frame;
        window().crosshair();
        cmmd(2)->click();
        QCOMPARE(beepCount() - beeps, 1);
        const QImage got = cb->image().convertToFormat(QImage::Format_RGB32);
        // The beep count is unchanged, and the copy is the bare frame without the overlay.
        QCOMPARE(got, frame); // no crosshair on it
    }

    void acquireAndStop()
    {
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Stop"));
        // Starting asks for startUp, then live, then start, in that order.
        QCOMPARE(fake->calls, (QStringList{"startUp", "live", "start"}));
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Acquire"));
        // mid(3) skips the three start calls; Stop then stops the source and releases it.
        QCOMPARE(fake->calls.mid(3), (QStringList{"stop", "release"}));
        // A failed start-up: the caption stays, nothing else is asked.
        fake->present = false;
        fake->calls.clear();
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Acquire"));
        QCOMPARE(fake->calls, QStringList{"startUp"});
        // Closing while capturing stops and releases the device.
        fake->present = true;
        // Capture is started again, so that the unload below meets a running device.
        cmmd(0)->click();
        fake->calls.clear();
        window().unload();
        QCOMPARE(fake->calls, (QStringList{"stop", "release"}));
    }

    // A camera that fails after starting puts the window back to idle and
    // says why; Acquire then starts afresh.
    void cameraFailsWhileCapturing_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("said");
        // A non-empty reason is appended to the message.
        QTest::newRow("with reason") << "Camera is no longer available"
                                     << "The camera stopped: Camera is no longer available";
        // An empty reason gives the short message that ends with a full stop.
        QTest::newRow("no reason") << "" << "The camera stopped.";
    }
    void cameraFailsWhileCapturing()
    {
        QFETCH(QString, reason);
        QFETCH(QString, said);
        AlertSink alerts;
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Stop"));
        fake->calls.clear();
        // The window goes back to idle and stops and releases the source straight away, while the
        // alert may arrive later, hence the QTRY below.
        fake->fail(reason);
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Acquire"));
        QCOMPARE(fake->calls, (QStringList{"stop", "release"}));
        QTRY_COMPARE(alerts.texts.size(), 1);
        QVERIFY2(alerts.texts.at(0).contains(said), qPrintable(alerts.texts.at(0)));
        // A second report of the same failure changes nothing.
        fake->fail(reason);
        // Only the two earlier calls remain, so the repeated report asked nothing of the source.
        QCOMPARE(fake->calls.size(), 2);
        fake->calls.clear();
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Stop"));
        QCOMPARE(fake->calls, (QStringList{"startUp", "live", "start"}));
        // The wait gives any delayed second alert time to arrive before the count is checked
        // again.
        QTest::qWait(100);
        QCOMPARE(alerts.texts.size(), 1);
    }

    void noCameraHere()
    {
        // The test needs a machine without cameras, so that the real source fails to start.
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("a camera is attached");
        window().unload();
        window().setFrameSource(std::make_unique<CameraSource>());
        fake = nullptr;
        popup("Util_videocrosshair");
        cmmd(0)->click();
        QCOMPARE(cmmd(0)->text(), QStringLiteral("Acquire"));
        // The cast holds because a CameraSource was installed just above.
        auto& cam = static_cast<CameraSource&>(window().frameSource());
        QVERIFY(!cam.capturing());
        // The redraw rests once it has drawn the picture.
        QTRY_VERIFY(!window().form()->findChild<QTimer*>("Timer1")->isActive());
        QVERIFY(picture()->point(500, 500) == QColor(255, 0, 0));
        window().unload();
        QVERIFY(!window().isLoaded());
    }

    void framesFromTheSink_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QByteArray>("bottom");
        using F = QVideoFrameFormat;
        // Blue above, white below.
        const QByteArray yuvBlue("\x29\xf0\x6e", 3), yuvWhite("\xeb\x80\x80", 3);
        // Each tone is the bytes of one pixel in the layout twoTone expects for its format.
        QTest::newRow("BGRA") << int(F::Format_BGRA8888) << QSize(640, 480) << QByteArray("\xff\x00\x00\xff", 4)
                              << QByteArray("\xff\xff\xff\xff", 4);
        QTest::newRow("RGBX") << int(F::Format_RGBX8888) << QSize(33, 17) << QByteArray("\x00\x00\xff\x00", 4)
                              << QByteArray("\xff\xff\xff\x00", 4);
        QTest::newRow("I420") << int(F::Format_YUV420P) << QSize(1920, 1080) << yuvBlue << yuvWhite;
        // Odd sizes and the 1x2 frame reach the edge cases in twoTone's chroma rows and packed
        // pairs.
        QTest::newRow("YV12 odd") << int(F::Format_YV12) << QSize(7, 5) << yuvBlue << yuvWhite;
        QTest::newRow("NV12") << int(F::Format_NV12) << QSize(320, 240) << yuvBlue << yuvWhite;
        QTest::newRow("NV21 odd") << int(F::Format_NV21) << QSize(9, 9) << yuvBlue << yuvWhite;
        QTest::newRow("YUYV") << int(F::Format_YUYV) << QSize(640, 480) << yuvBlue << yuvWhite;
        QTest::newRow("UYVY 1x2") << int(F::Format_UYVY) << QSize(1, 2) << yuvBlue << yuvWhite;
        // Grey uses one byte per pixel; the test expects black on top for this row.
        QTest::newRow("grey") << int(F::Format_Y8) << QSize(100, 100) << QByteArray("\x00", 1)
                              << QByteArray("\xff", 1);
    }
    void framesFromTheSink()
    {
        QFETCH(int, format);
        QFETCH(QSize, size);
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, bottom);
        auto cam = std::make_unique<CameraSource>();
        CameraSource* source = cam.get();
        window().setFrameSource(std::move(cam));
        fake = nullptr;
        // Shape 8 draws no overlay, so the sampled points show only frame colours.
        chooseShape(8);
        const QVideoFrame frame = twoTone(QVideoFrameFormat::PixelFormat(format), size, top, bottom);
        QVERIFY(frame.isValid());
        // The frame goes straight into the source's sink, and crosshair then redraws the picture
        // from it.
        source->sink()->setVideoFrame(frame);
        window().crosshair();
        const QColor want = format == QVideoFrameFormat::Format_Y8 ? QColor(Qt::black) : QColor(Qt::blue);
        QVERIFY2(close(picture()->point(10, 10), want), qPrintable(picture()->point(10, 10).name()));
        // (10, 10) lies in the top half of the picture and (990, 990) in the bottom half.
        QVERIFY2(close(picture()->point(990, 990), Qt::white), qPrintable(picture()->point(990, 990).name()));
        // The clipboard gets the frame at its own size.
        cmmd(2)->click();
        // The copy keeps the frame's own size, not the picture's size.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), size);
    }

    void unreadableFramesAreSkipped()
    {
        auto cam = std::make_unique<CameraSource>();
        CameraSource* source = cam.get();
        window().setFrameSource(std::move(cam));
        fake = nullptr;
        chooseShape(8);
        source->sink()->setVideoFrame(
            twoTone(QVideoFrameFormat::Format_BGRA8888, {16, 16}, QByteArray("\x00\xff\x00\xff", 4),
                    QByteArray("\x00\xff\x00\xff", 4)));
        window().crosshair();
        QCOMPARE(picture()->point(500, 500), QColor(Qt::green));
        // Formats it cannot read keep the last good frame on show.
        for (auto pf : {QVideoFrameFormat::Format_Jpeg, QVideoFrameFormat::Format_P010,
                        QVideoFrameFormat::Format_IMC1}) {
            source->sink()->setVideoFrame(QVideoFrame(QVideoFrameFormat({64, 64}, pf)));
            window().crosshair();
            QCOMPARE(picture()->point(500, 500), QColor(Qt::green));
        }
        source->sink()->setVideoFrame(QVideoFrame());
        window().crosshair();
        QCOMPARE(picture()->point(500, 500), QColor(Qt::green));
        // frameImage turns an invalid frame into a null image rather than a picture.
        QCOMPARE(frameImage(QVideoFrame()), QImage());
    }
};
VOLTARIS_TEST(TestVideoCrosshair);
#include "test_videocrosshair.moc"
