// Start-up (see modMain.h). Each step lets pending window messages through where the order
// asks for it, so the splash window paints while the databases open.
#include "modMain.h"

#include <QApplication>
#include <QPointer>
#include <exception>

#include "ModStaticOptions.h"
#include "WebBrowser.h"
#include "cWindowTypes.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmMDIForm.h"
#include "frmNewStuff.h"
#include "frmOtvarqniDokumenti.h"
#include "frmSplash.h"
#include "frmVremeviProzorec.h"
#include "modCommon.h"
#include "modMessage.h"
#include "modUpgrade.h"

bool gMDIClosed = false;
cDBMul* gDB = nullptr;
cDB* gUserDB = nullptr;
QString gLastFindText;

namespace {
void letMessagesThrough(int times = 1) {
  for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
}

// Said once, in plain words: the user's own file stays untouched and the program goes on.
void tellUnreadableUserDB() {
  showMsgBox(QStringLiteral("Потребителската база данни (DB/UserDb.db) не може да бъде прочетена. "
                            "Файлът е оставен непроменен.\r\nПрограмата ще работи без нея: "
                            "настройките и бележките няма да бъдат запазени."),
             vbExclamation, QStringLiteral("Внимание"));
}

int startUp();
}  // namespace

void registerMainWindowTypes() {
  cWindowTypes::add(QStringLiteral("frmVremeviProzorec"), [] { return new frmVremeviProzorec; });
  cWindowTypes::add(QStringLiteral("frmNewStuff"), [] { return new frmNewStuff(nullptr); });
  cWindowTypes::add(QStringLiteral("frmOtvarqniDokumenti"),
                    [] { return new frmOtvarqniDokumenti(nullptr); });
}

int Main() {
  const int code = startUp();
  // Settings stored while the windows loaded are written only once the program runs; a start
  // that failed leaves the user database as it found it.
  if (code < 0) getOptions().releaseSettings();
  return code;
}

namespace {
int startUp() {
  try {
    gMDIClosed = false;
    upgradeUserSettings();
    gFontDialog = std::make_unique<clsFontDialog>();
    readFontOptions(*gFontDialog);
    if (getOptions().userDBUnreadable()) tellUnreadableUserDB();
    getOptions().holdSettings();
    letMessagesThrough();
    const int ie = getIEVer();
    if (ie <= 3) {
      showMsgBox(QStringLiteral("Трябва да имате `Internet Explorer 4` или по-нова версия, за да "
                                "стартирате програмата.\r\nВашата версия е %1.")
                     .arg(ie),
                 vbOKOnly, QStringLiteral("Внимание"));
      return 0;
    }
    letMessagesThrough();
    gDBPath = getAppPath(QStringLiteral("DB\\MrvDb.db"));
    // The panes show the pages of this program folder, which $MAROVINTA_HOME may move.
    WebBrowser::setRootFolder(getAppPath());
    letMessagesThrough();
    // The main window exists before the splash, so that a failing splash can close it.
    auto* main = new frmMDIForm;
    main->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmMDIForm> guard(main);
    if (!frmSplash::showSplash()) {
      if (guard) guard->deleteLater();
      return 1;
    }
    letMessagesThrough(3);
    if (!guard) return 1;
    QObject::connect(main, &frmMDIForm::unloaded, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    const frmMDIForm::LoadResult result = main->Form_Load();
    if (result != frmMDIForm::Loaded || !guard || gMDIClosed) {
      if (guard && !gMDIClosed) guard->close();
      return result == frmMDIForm::SecondCopy ? 0 : 1;
    }
    letMessagesThrough();
    if (guard) guard->sizeInfoWindow();
    letMessagesThrough(3);
    return guard && !gMDIClosed ? -1 : 1;
  } catch (const std::exception&) {
    // An error ends start-up where it stands, without a message; the windows already shown
    // stay, and without one the program ends.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) return -1;
    }
    return 1;
  }
}
}  // namespace
