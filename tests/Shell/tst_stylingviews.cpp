// The styling views as an interface file uses them: properties set by name
// change the widget's layer or frame; unset properties change nothing.
#include <QPainter>
#include <QtTest>

#include "ButtonStyle.h"
#include "Controls/ViewLayer.h"
#include "DesignableView.h"
#include "SegControlHeight.h"
#include "TextFieldHeight.h"

class TestStylingViews : public QObject {
  Q_OBJECT
 private slots:
  void cornerRadiusAlsoClips_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<qreal>("radius");
    // Zero is a real value here: setting it must still create the layer and turn clipping on,
    // unlike leaving the property unset.
    QTest::newRow("view, zero") << "DesignableView" << 0.0;
    QTest::newRow("view, 12") << "DesignableView" << 12.0;
    QTest::newRow("button, zero") << "ButtonStyle" << 0.0;
    QTest::newRow("button, 8") << "ButtonStyle" << 8.0;
  }

  void cornerRadiusAlsoClips() {
    QFETCH(QString, className);
    QFETCH(qreal, radius);
    // Both branches of a conditional need a common type, and the two classes are unrelated
    // pointers without the cast to QWidget.
    std::unique_ptr<QWidget> w(className == "ButtonStyle" ? static_cast<QWidget*>(new ButtonStyle)
                                                          : new DesignableView);
    // setProperty returns true only for a property the class declares. A misspelt name would
    // become a dynamic property and return false.
    QVERIFY(w->setProperty("cornerRadius", radius));
    ViewLayer* layer = ViewLayer::existing(w.get());
    QVERIFY(layer);
    QCOMPARE(layer->cornerRadius(), radius);
    QVERIFY(layer->masksToBounds());
  }

  void unsetPropertiesLeaveTheLayerAlone() {
    DesignableView view;
    ButtonStyle button;
    // Looks the layer up with existing(), because of() would create the very layer whose absence
    // is being checked.
    QVERIFY(!ViewLayer::existing(&view));
    QVERIFY(!ViewLayer::existing(&button));
    QVERIFY(!view.graphicsEffect());
    QCOMPARE(view.shadowColor(), QColor(Qt::transparent));
    QCOMPARE(view.borderWidth(), 0.0);
    QCOMPARE(view.cornerRadius(), 0.0);
    TextFieldHeight field;
    // The getter reports 46 although no height was applied, so the maximum height must still be
    // Qt's own unlimited value.
    QCOMPARE(field.heightValue(), 46.0);
    QCOMPARE(field.maximumHeight(), QWIDGETSIZE_MAX);  // the default did not touch the frame
  }

  void colourAndBorderReachTheLayer() {
    DesignableView view;
    view.setProperty("shadowColor", QColor(10, 20, 30));
    view.setProperty("borderColor", QColor(Qt::red));
    view.setProperty("borderWidth", 2.0);
    ViewLayer* layer = ViewLayer::existing(&view);
    QCOMPARE(layer->shadowColor(), QColor(10, 20, 30));
    QCOMPARE(layer->borderColor(), QColor(Qt::red));
    QCOMPARE(layer->borderWidth(), 2.0);
  }

  void shadowPropertiesReadWhatTheLayerHolds() {
    DesignableView view;
    view.setProperty("shadowRadius", 16.0);
    view.setProperty("shadowOpacity", 0.5f);
    view.setProperty("shadowOffset", QSizeF(0, 2));
    QCOMPARE(view.property("shadowRadius").toReal(), 16.0);
    QCOMPARE(view.property("shadowOffset").toSizeF(), QSizeF(0, 2));
    // Changes the layer behind the view's back. The getters must then give 4 and 1 and not the 16
    // and 0.5 set earlier, so the view may not keep copies of its own.
    ViewLayer::of(&view)->setShadowRadius(4);  // something else changes the layer
    ViewLayer::of(&view)->setShadowOpacity(1.0f);
    QCOMPARE(view.shadowRadius(), 4.0);
    QCOMPARE(view.shadowOpacity(), 1.0f);
  }

  // A shadow is kept between paints, yet follows its colour and, unless the
  // layer is a filled and clipped shape, the pixels it is cast by.
  void shadowFollowsWhatCastsIt_data() {
    QTest::addColumn<bool>("filled");
    QTest::newRow("cast by the content") << false;
    QTest::newRow("cast by the filled outline") << true;
  }

  void shadowFollowsWhatCastsIt() {
    QFETCH(bool, filled);
    // Paints only its left half until whole is set, so the shadow of its pixels differs from the
    // shadow of its full outline.
    struct Half : QWidget {
      bool whole = false;
      void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(whole ? rect() : QRect(0, 0, width() / 2, height()), Qt::black);
      }
    };
    QWidget host;
    host.resize(160, 160);
    // The white ground fails the shade test for both red and blue, so a spot without shadow cannot
    // pass as shaded.
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    auto* caster = new Half;
    caster->setParent(&host);
    caster->setGeometry(60, 20, 40, 40);
    ViewLayer* layer = ViewLayer::of(caster);
    if (filled) {
      layer->setBackgroundColor(Qt::gray);
      layer->setMasksToBounds(true);
    }
    layer->setShadowOpacity(1.0f);
    layer->setShadowRadius(1);
    // The caster covers y 20 to 59, so an offset of 60 puts its shadow at y 80 to 119, clear of
    // the caster. The sample points at y 100 lie midway down it, with x 70 under the left half and
    // x 90 under the right.
    layer->setShadowOffset(QPointF(0, 60));
    layer->setShadowColor(Qt::red);
    // Below the caster, under its left and right halves.
    const QPoint left(70, 100), right(90, 100);
    auto colourAt = [&](QPoint at) { return host.grab().toImage().pixelColor(at); };
    // The tolerance allows for blurred edges and blending. White against red differs by 255 in
    // blue and has green 255, so it fails twice.
    auto isShade = [](QColor c, QColor of) {
      return qAbs(c.red() - of.red()) < 60 && qAbs(c.blue() - of.blue()) < 60 && c.green() < 90;
    };

    QVERIFY(isShade(colourAt(left), Qt::red));
    // Cast by content, the right half is unpainted and throws no shadow. Cast by the filled
    // outline, it is shaded from the start.
    QCOMPARE(isShade(colourAt(right), Qt::red), filled);
    // A shadow kept from the previous grab would still be red here, so a change of colour has to
    // discard it.
    layer->setShadowColor(Qt::blue);
    QVERIFY(isShade(colourAt(left), Qt::blue));
    caster->whole = true;
    // Setting whole is a plain assignment Qt knows nothing about; update() is what announces the
    // new pixels. In the unfilled case the right half must now gain a shadow.
    caster->update();
    QVERIFY(isShade(colourAt(right), Qt::blue));
  }

  void heightGrowsAboutTheCentre_data() {
    QTest::addColumn<bool>("segmented");
    QTest::newRow("text field") << false;
    QTest::newRow("segmented control") << true;
  }

  void heightGrowsAboutTheCentre() {
    QFETCH(bool, segmented);
    QWidget parent;
    QWidget* w = segmented ? static_cast<QWidget*>(new SegControlHeight(&parent)) : new TextFieldHeight(&parent);
    w->setGeometry(20, 100, 200, 30);
    QVERIFY(w->setProperty("height", 46.0));
    // Growing from 30 to 46 adds 16, half of it above: the top moves from 100 to 92 and the centre
    // stays at 115.
    QCOMPARE(w->geometry(), QRect(20, 92, 200, 46));
    // Shrinking back must restore the first frame exactly, so repeated changes do not let the
    // widget drift.
    QVERIFY(w->setProperty("height", 30.0));
    QCOMPARE(w->geometry(), QRect(20, 100, 200, 30));
  }
};

QTEST_MAIN(TestStylingViews)
#include "tst_stylingviews.moc"
