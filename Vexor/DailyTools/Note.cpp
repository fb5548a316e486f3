#include "DailyTools/Note.h"

#include <QAbstractButton>

#include "AppHandler.h"
#include "AwardBanner.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "DailyTools/NoteCell.h"
#include "DailyTools/NoteTips.h"
#include "DailyTools/TipsIntent.h"
#include "Desktop/Interaction.h"
#include "Desktop/SystemLog.h"
#include "Table/TableView.h"
#include "ui_Note.h"

namespace {

const QString kCellIdentifier = QStringLiteral("Cell");

QStringList localizedTips() {
  QStringList texts;
  for (const QString& key : NoteTips::informationKeys()) texts.append(Bundle::localized(key));
  return texts;
}

// The award step. A phone's timer holds its screen until it fires, so the
// award comes a second after the load even when the user has closed the
// list meanwhile; here the screen may be gone by then, and the banner is
// shown without it (its tap then has no screen to open the home tab bar over).
void grantTipsAward(Note* screen, const QString& title, const QString& subtitle) {
  AppHandler& app = AppHandler::shared();
  if (app.award(Note::kAwardNumber) == 1) return;
  static AwardBannerDelegate delegateOfAClosedList;
  BannerDelegate* delegate = screen ? static_cast<BannerDelegate*>(screen) : &delegateOfAClosedList;
  showAwardBanner(screen, delegate, QStringLiteral("23-tips"), title, subtitle, AwardTapAction::OpenHomeScreen);
  app.award(Note::kAwardNumber) = 1;
  app.saveAward23();
}

}  // namespace

Note::Note(QWidget* parent)
    : Screen(parent),
      icons_(NoteTips::iconNames()),
      information_(localizedTips()),
      bannerTitle(Bundle::localized(QStringLiteral("BannerTitle"))),
      bannerSubtitle(Bundle::localized(QStringLiteral("CompletedAwardDescription23"))) {
  setObjectName(QStringLiteral("Note"));
}

Note::~Note() = default;

void Note::loadView() {
  // The texts above loaded the string tables the generated code reads.
  ui = std::make_unique<Ui::Note>();
  ui->setupUi(this);
  tableView = findChild<TableView*>(QStringLiteral("tableView"));
  IpadBackgroundView = findChild<QWidget*>(QStringLiteral("IpadBackgroundView"));
  if (tableView) {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
  }
  // Presented over the calendar (a phone), the list needs a way back; as a
  // tab (a tablet) it has the tab bar.
  auto* close = outlet<QAbstractButton>("closeButton");
  close->setVisible(presentingScreen() != nullptr);
  connect(close, &QAbstractButton::clicked, this, [this] { dismiss(true); });
}

void Note::viewDidLoad() {
  Screen::viewDidLoad();
  if (!tableView) qFatal("Note: the table view tableView is missing");
  tableView->setRowHeight(TableView::automaticDimension);
  tableView->setEstimatedRowHeight(kEstimatedRowHeight);
  donateTipsShortcut();
  QPointer<Note> self(this);
  Clock::instance().after(kAwardDelayMs, nullptr, [self, title = bannerTitle, subtitle = bannerSubtitle] {
    if (self)
      self->showBanner();
    else
      grantTipsAward(nullptr, title, subtitle);
  });
}

void Note::showBanner() { grantTipsAward(this, bannerTitle, bannerSubtitle); }

// ---- the donation ---------------------------------------------------------------------------

void Note::donateTipsShortcut() {
  auto intent = std::make_shared<TipsIntent>();
  intent->setSuggestedInvocationPhrase(Bundle::localized(QStringLiteral("NotePhrase")));
  Interaction(intent, nullptr).donate(&Note::logTipsDonationFailure);
}

void Note::logTipsDonationFailure(const Error& error) {
  if (error.isNull()) return;
  // The error goes with the entry; the text has no place for it.
  SystemLog::write(SystemLog::Type::Default, QStringLiteral("Interaction donation failed"), {error.description()});
}

// ---- the table ------------------------------------------------------------------------------

int Note::numberOfRows(TableView*) { return int(icons_.size()); }

TableViewCell* Note::cellForRow(TableView* table, int row) {
  auto* cell = qobject_cast<NoteCell*>(table->dequeueReusableCell(kCellIdentifier, row));
  if (!cell) qFatal("Note: the cell for \"%s\" is no NoteCell", qPrintable(kCellIdentifier));
  if (row < 0 || row >= icons_.size() || row >= information_.size())
    qFatal("Note: row %d is outside the %d tips", row, int(icons_.size()));
  cell->setTip(icons_.at(row), information_.at(row));
  return cell;
}
