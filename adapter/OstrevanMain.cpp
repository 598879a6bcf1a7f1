#include "adapter/OstrevanMain.h"

#include <QApplication>
#include <memory>
#include <vector>

#include "adapter/uFKESTRAVA.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplicationStart.h"

namespace {

const char16_t kTitle[] = u"Adaptación formatos RPT a Verifactu";

}  // namespace

void ShowUnexpectedError(const std::exception& error) {
  String text;
  if (auto* known = dynamic_cast<const Exception*>(&error)) {
    text = known->Message;
  } else if (error.what()) {
    text = Utf8ToUnicode(error.what());
  }
  MessageBox(text, ApplicationTitle(), MB_OK | MB_ICONSTOP);
}

int OstrevanMain(int argc, char** argv) {
  try {
    std::unique_ptr<QApplication> own;
    if (!QApplication::instance()) {
      // Qt takes its own options out of argc/argv; what is left are ours.
      own = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QString::fromUtf16(kTitle));
    QApplication::setQuitOnLastWindowClosed(true);
    SetApplicationTitle(kTitle);
    // Qt's own texts (the buttons of the error box) in Spanish, whatever the locale.
    TApplicationStart::LoadQtTranslation();

    std::vector<String> params;
    for (int i = 1; i < argc; ++i) params.push_back(Utf8ToUnicode(argv[i]));

    try {
      FKESTRAVA = new TFKESTRAVA(nullptr, params);
      FKESTRAVA->show();
      QApplication::exec();
    } catch (const std::exception& error) {
      ShowUnexpectedError(error);
    }
    // A window that is still there (the loop was ended from outside) goes
    // with the program.
    delete FKESTRAVA;
  } catch (const std::exception& error) {
    ShowUnexpectedError(error);
  } catch (...) {
    ShowUnexpectedError(Exception(u""));
  }
  return 0;
}
