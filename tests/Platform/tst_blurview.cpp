// The frosted overlay shows what lies beneath it as it is now: a change
// underneath shows in it at once, also while it fades, and neither widgets
// hidden beneath nor widgets stacked above it are part of its picture.
#include <QtTest>

#include "Controls/BlurView.h"
#include "Controls/ViewLayer.h"
#include "TestEnvironment.h"

namespace {
QWidget* patch(QWidget* parent, const QColor& color, const QRect& geometry) {
  auto* w = new QWidget(parent);
  w->setAutoFillBackground(true);
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, color);
  w->setPalette(palette);
  w->setGeometry(geometry);
  w->show();
  return w;
}

void recolor(QWidget* w, const QColor& color) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, color);
  w->setPalette(palette);
}

QColor at(const QImage& image, QPoint p) { return image.pixelColor(p * image.devicePixelRatio()); }

int countNear(const QImage& image, const QColor& color, int tolerance) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++n;
    }
  return n;
}
}  // namespace

class TestBlurView : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<QWidget> stage;
  QWidget* left = nullptr;
  QWidget* right = nullptr;
  BlurView* blur = nullptr;

 private slots:
  // A white stage, red on its left half and blue on its right (a rounded
  // panel painted through its view layer, as the app's panels are), under a
  // blur over all of it.
  void init() {
    env = std::make_unique<TestEnvironment>();
    stage = std::make_unique<QWidget>();
    stage->resize(400, 300);
    stage->setAutoFillBackground(true);
    recolor(stage.get(), Qt::white);
    left = patch(stage.get(), Qt::red, QRect(0, 0, 200, 300));
    right = new QWidget(stage.get());
    right->setGeometry(200, 0, 200, 300);
    ViewLayer::of(right)->setBackgroundColor(Qt::blue);
    ViewLayer::of(right)->setCornerRadius(10);
    blur = new BlurView(stage.get());
    blur->setBlurRadius(14);
    blur->setGeometry(stage->rect());
    stage->show();
  }
  void cleanup() {
    stage.reset();
    env.reset();
  }

  void showsWhatLiesBeneathBlurred() {
    const QImage shot = blur->grab().toImage();
    QCOMPARE(at(shot, QPoint(60, 150)).rgb(), QColor(Qt::red).rgb());
    QCOMPARE(at(shot, QPoint(340, 150)).rgb(), QColor(Qt::blue).rgb());
    // Across the edge between the halves the two colours run into each other.
    const QColor edge = at(shot, QPoint(199, 150));
    QVERIFY2(edge.red() > 60 && edge.blue() > 60, qPrintable(edge.name()));
  }

  void aChangeBeneathShowsAtOnce() {
    blur->grab();
    recolor(left, Qt::green);
    const QImage shot = blur->grab().toImage();
    QCOMPARE(at(shot, QPoint(60, 150)).rgb(), QColor(Qt::green).rgb());
    QCOMPARE(countNear(shot, Qt::red, 40), 0);
  }

  // What a user sees while the blur fades: the blur at half its alpha over
  // the content that has changed since it was shown.
  void whileFadingNoPictureOfTheOldContentLingers() {
    ViewLayer::of(blur)->setOpacity(0.5);
    recolor(left, Qt::green);
    const QImage shot = stage->grab().toImage();
    const QColor c = at(shot, QPoint(60, 150));
    QVERIFY2(c.red() < 10 && c.green() > 245, qPrintable(c.name()));
    QCOMPARE(countNear(shot, Qt::red, 60), 0);
  }

  // A magenta square in the middle, made to vanish in each way after the
  // blur is shown: the blur looks as if it had never been there.
  void leavesOutWhatIsHiddenAndWhatIsAbove_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("faded to alpha 0") << "transparent";
    QTest::newRow("stacked above the blur") << "above";
  }
  void leavesOutWhatIsHiddenAndWhatIsAbove() {
    QFETCH(QString, how);
    const QImage without = blur->grab().toImage();
    QWidget* square = patch(stage.get(), Qt::magenta, QRect(150, 100, 100, 100));
    square->stackUnder(blur);
    QVERIFY(countNear(blur->grab().toImage(), Qt::magenta, 40) > 0);

    if (how == "hidden") square->hide();
    if (how == "transparent") ViewLayer::of(square)->setOpacity(0.0);
    if (how == "above") square->raise();
    QCOMPARE(blur->grab().toImage(), without);
  }

  void aTintGoesOverThePicture() {
    blur->setTintColorAsset("BlurTint");
    const QImage shot = blur->grab().toImage();
    const QColor c = at(shot, QPoint(60, 150));
    QVERIFY2(c.green() > 60 && c.blue() > 60 && c.red() > 200, qPrintable(c.name()));  // red, frosted
  }
};

QTEST_MAIN(TestBlurView)
#include "tst_blurview.moc"
