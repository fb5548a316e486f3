/*
 * Manages two independent things: a tray icon with a two-entry menu, whose choices leave as
 * signals for the owner to act on, and a desktop entry file whose mere presence means the app
 * starts at login. The menu exists from construction, while the tray icon is made on the first
 * setTrayShown(true) that finds a tray. Texts and icon are kept in members until then.
 */
#include "Desktop/BackgroundPresence.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSystemTrayIcon>

namespace {

// An argument of an Exec line: quoted when it holds a reserved character,
// with the characters that stay special inside quotes escaped.
QString quoteArgument(const QString& argument) {
  // An empty argument is quoted too, or it would vanish from the line. For example a$b becomes
  // "a\$b" with quotes, while 50% becomes 50%% without them, as the percent sign is not in this
  // set.
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  bool needsQuotes = argument.isEmpty();
  for (QChar c : argument)
    if (reserved.contains(c)) needsQuotes = true;
  QString quoted;
  for (QChar c : argument) {
    if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += QLatin1Char('\\');
    // A literal percent sign would read as a field code.
    if (c == '%') quoted += QLatin1Char('%');
    quoted += c;
  }
  return needsQuotes ? QLatin1Char('"') + quoted + QLatin1Char('"') : quoted;
}

// A string value of a desktop entry: backslashes and line breaks escaped.
QString escapeValue(const QString& value) {
  // Built in one pass, so backslashes added here are not escaped again. A raw line break would end
  // the value and let the rest be read as another line of the entry.
  QString escaped;
  for (QChar c : value) {
    if (c == '\\')
      escaped += QStringLiteral("\\\\");
    else if (c == '\n')
      escaped += QStringLiteral("\\n");
    else if (c == '\t')
      escaped += QStringLiteral("\\t");
    else if (c == '\r')
      escaped += QStringLiteral("\\r");
    else
      escaped += c;
  }
  return escaped;
}

}  // namespace

BackgroundPresence::BackgroundPresence(const Entry& entry, QObject* parent) : QObject(parent), entry_(entry) {
  // A QMenu can only have a widget as its parent, so it gets none and the destructor deletes it.
  menu_ = new QMenu;
  QAction* show = menu_->addAction(QString());
  show->setObjectName(QStringLiteral("showAction"));
  connect(show, &QAction::triggered, this, &BackgroundPresence::showRequested);
  QAction* quit = menu_->addAction(QString());
  quit->setObjectName(QStringLiteral("quitAction"));
  connect(quit, &QAction::triggered, this, &BackgroundPresence::quitRequested);
  setTrayTexts(entry_.name, entry_.name, QStringLiteral("Quit"));
}

BackgroundPresence::~BackgroundPresence() {
  // The tray icon goes first because it refers to the menu without owning it. A QPointer whose
  // object is already gone is null, and deleting null does nothing.
  delete tray_.data();
  delete menu_.data();
}

QString BackgroundPresence::autostartFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString BackgroundPresence::autostartPath() const { return autostartFolder() + QLatin1Char('/') + entry_.fileName; }

bool BackgroundPresence::startsAtLogin() const { return QFile::exists(autostartPath()); }

QString BackgroundPresence::execLine() const {
  QStringList parts{quoteArgument(entry_.program)};
  for (const QString& argument : entry_.arguments) parts << quoteArgument(argument);
  return parts.join(QLatin1Char(' '));
}

bool BackgroundPresence::setStartsAtLogin(bool starts) {
  const QString path = autostartPath();
  if (!starts) return !QFile::exists(path) || QFile::remove(path);
  if (!QDir().mkpath(autostartFolder())) return false;
  QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
  text += QStringLiteral("Name=") + escapeValue(entry_.name) + QLatin1Char('\n');
  if (!entry_.comment.isEmpty()) text += QStringLiteral("Comment=") + escapeValue(entry_.comment) + QLatin1Char('\n');
  // Escaped in two layers: execLine() quotes for the Exec format, then escapeValue() doubles the
  // backslashes, so a$b ends up in the file as "a\\$b".
  text += QStringLiteral("Exec=") + escapeValue(execLine()) + QLatin1Char('\n');
  if (!entry_.iconName.isEmpty()) text += QStringLiteral("Icon=") + escapeValue(entry_.iconName) + QLatin1Char('\n');
  text += QStringLiteral("Terminal=false\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toUtf8());
  // commit() fails if an earlier write failed, so the result of write() need not be checked.
  return file.commit();
}

void BackgroundPresence::setTrayTexts(const QString& tooltip, const QString& showText, const QString& quitText) {
  tooltip_ = tooltip;
  if (QAction* show = menu_->findChild<QAction*>(QStringLiteral("showAction"))) show->setText(showText);
  if (QAction* quit = menu_->findChild<QAction*>(QStringLiteral("quitAction"))) quit->setText(quitText);
  if (tray_) tray_->setToolTip(tooltip_);
}

void BackgroundPresence::setTrayShown(bool shown) {
  trayShown_ = shown;
  if (!shown) {
    if (tray_) tray_->hide();
    return;
  }
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  if (!tray_) {
    // The icon is read only here, so setTrayIcon() has to come before the first showing.
    tray_ = new QSystemTrayIcon(icon_, this);
    tray_->setToolTip(tooltip_);
    tray_->setContextMenu(menu_);
    // A click on the icon itself brings the window back, as its first entry does.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      // Other reasons, such as the right click that opens the menu, must not bring the window
      // back.
      if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) emit showRequested();
    });
  }
  tray_->show();
}
