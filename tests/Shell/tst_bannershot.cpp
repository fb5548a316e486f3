// Not a check but a picture: saves an award banner over the home tab bar, in
// the phone and the tablet layout, into the folder VEXOR_SCREENSHOT_DIR names
// (tools/banner_screenshot.sh sets it). Without that variable it skips.
#include <QDir>
#include <QtTest>

#include "AwardBanner.h"
#include "AwardBannerDelegate.h"
#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Core/Bundle.h"
#include "Core/Device.h"
#include "Banners/FloatingBanner.h"
#include "OpenHomeScreen.h"
#include "Screens/TabBarScreen.h"
#include "TestEnvironment.h"
#include "Screens/Window.h"

class TestBannerShot : public QObject {
  Q_OBJECT
 private slots:
  void saveScreenshots_data() {
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("file");
    QTest::newRow("phone") << Device::Idiom::Phone << "banner-phone.png";
    QTest::newRow("tablet") << Device::Idiom::Tablet << "banner-tablet.png";
  }

  void saveScreenshots() {
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, file);
    const QString folder = qEnvironmentVariable("VEXOR_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("VEXOR_SCREENSHOT_DIR is not set");
    QVERIFY(QDir().mkpath(folder));

    TestEnvironment env;
    Device::setIdiom(idiom);
    openHomeScreen(2);
    Window* window = Window::keyWindow();
    QVERIFY(window);
    auto* home = qobject_cast<TabBarScreen*>(window->rootScreen());
    QVERIFY(home);
    AwardBannerDelegate delegate;
    showAwardBanner(home->selectedScreen(), &delegate, "15-weight-loss", Bundle::localized("BannerTitle"),
                    Bundle::localized("CompletedAwardDescription15kg"), AwardTapAction::Dismiss);
    TestEnvironment::advance(BannerPresenter::kEnterMs + 100);
    const QString path = QDir(folder).filePath(file);
    QVERIFY(window->grab().save(path));
    qInfo("saved %s", qPrintable(path));
    BannerQueue::defaultQueue().removeAll();
  }
};

QTEST_MAIN(TestBannerShot)
#include "tst_bannershot.moc"
