// The background picture's decoding with libjpeg.
#include "jpeg_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QResource>
#include <QTest>

#include "picture_box.h"

using descent::JpegError;
using descent::JpegPicture;

namespace {

QByteArray Background() {
  return QResource(QStringLiteral(":/background.jpg")).uncompressedData();
}

// Qt's own JPEG reader, at the quality setting that asks libjpeg for its
// default (accurate) decoding, as ours does.
QImage DecodedByQt(QByteArray data) {
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "jpeg");
  reader.setQuality(100);
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The offset of the frame header (SOF0 to SOF15 but DHT, JPG and DAC), or -1:
// markers are walked by their lengths up to the start of the scan.
qsizetype FrameHeader(const QByteArray& data) {
  auto byte = [&](qsizetype i) { return static_cast<unsigned char>(data[i]); };
  for (qsizetype i = 2; i + 4 <= data.size() && byte(i) == 0xFF;) {
    const unsigned char marker = byte(i + 1);
    if (marker == 0xDA) break;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
        marker != 0xCC)
      return i;
    i += 2 + (byte(i + 2) << 8 | byte(i + 3));
  }
  return -1;
}

// The background with a start-of-image marker written into the middle of
// its scan's data.
QByteArray DamagedInItsScan() {
  QByteArray data = Background();
  const qsizetype middle = data.indexOf("\xFF\xDA") + (data.size() / 2);
  data[middle] = '\xFF';
  data[middle + 1] = '\xD8';
  return data;
}

}  // namespace

class JpegPictureTest : public QObject {
  Q_OBJECT

 private slots:
  // The embedded picture: a 750 x 350 baseline JFIF JPEG.
  void embeddedPicture() {
    const QByteArray data = Background();
    QVERIFY(data.startsWith("\xFF\xD8\xFF\xE0\x00\x10JFIF"));
    const JpegPicture picture(data);
    QCOMPARE(picture.size(), QSize(750, 350));
    // The frame header: baseline (SOF0), not progressive, three components.
    const qsizetype frame = FrameHeader(data);
    QVERIFY(frame > 0);
    QCOMPARE(static_cast<unsigned char>(data[frame + 1]), 0xC0);
    QCOMPARE(static_cast<int>(data[frame + 9]), 3);
  }

  // Straight into Format_RGB32 with the channels in their places and every
  // pixel opaque, the same pixels as Qt's own JPEG reader gives.
  void decodesLikeQtsReader() {
    const QImage image = JpegPicture(Background()).Decode();
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(750, 350));
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(row[x]) != 255)
          QFAIL(qPrintable(QString("pixel %1,%2 not opaque").arg(x).arg(y)));
    }
    QCOMPARE(image, DecodedByQt(Background()));
    // A sky: blue outweighs red at the top.
    const QColor top = image.pixelColor(740, 5);
    QVERIFY2(top.blue() > top.red() + 60, qPrintable(top.name()));
  }

  void rejectedData_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QByteArray() << "Empty input file";
    QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8)
                           << "Not a JPEG file: starts with 0x89 0x50";
    QTest::newRow("cut inside the header")
        << Background().left(200) << "Invalid JPEG file structure: missing SOS marker";
  }

  void rejectedData() {
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    try {
      JpegPicture picture(data);
      QFAIL("no JpegError");
    } catch (const JpegError& failure) {
      QCOMPARE(QString::fromUtf8(failure.what()), message);
    }
  }

  // A file that ends early still decodes: libjpeg fills the missing rows
  // with grey, and the rows that were there are the same as in the full file.
  void truncatedDataDecodes() {
    const QByteArray data = Background();
    const QImage whole = JpegPicture(data).Decode();
    const QImage half = JpegPicture(data.left(data.size() / 2)).Decode();
    QCOMPARE(half.size(), whole.size());
    QCOMPARE(half.copy(0, 0, 750, 32), whole.copy(0, 0, 750, 32));
    QCOMPARE(half.pixelColor(375, 349), QColor(128, 128, 128));
  }

  // A marker in the middle of the scan's data stops the decoding there with
  // an error (a file damaged rather than cut short), which Decode() raises.
  void damagedScanFails() {
    try {
      JpegPicture(DamagedInItsScan()).Decode();
      QFAIL("no JpegError");
    } catch (const JpegError& failure) {
      QCOMPARE(QString::fromUtf8(failure.what()),
               QStringLiteral("Invalid JPEG file structure: two SOI markers"));
    }
  }

  // A picture that cannot be decoded leaves the window's colour where it
  // would be, and the failed decoding is not tried again on the next paint.
  void pictureBoxFallsBackToTheWindowColour() {
    descent::PictureBox box;
    box.resize(100, 60);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, QColor(12, 34, 56));
    box.setPalette(palette);
    box.SetPicture(JpegPicture(DamagedInItsScan()));
    QVERIFY(!box.IsDecoded());
    QTest::ignoreMessage(QtWarningMsg,
                         "Background picture not shown: Invalid JPEG file structure: two "
                         "SOI markers");
    const QImage shown = box.grab().toImage();
    QVERIFY(box.IsDecoded());
    QCOMPARE(shown.pixelColor(0, 0), QColor(12, 34, 56));
    QCOMPARE(shown.pixelColor(99, 59), QColor(12, 34, 56));
    box.grab();  // no second warning
  }

  void noPicture() {
    const JpegPicture none;
    QVERIFY(none.size().isEmpty());
    QVERIFY(none.Decode().isNull());
  }
};

QTEST_MAIN(JpegPictureTest)

#include "jpeg_picture_test.moc"
