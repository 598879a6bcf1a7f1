#pragma once
// The services of a running application: Qt's own dialogs.

#include <QString>

#include "platform/ui/TApplicationServices.h"

class TQtServices : public TApplicationServices {
 public:
  int MessageBox(const TMessageBoxRequest& request) override;
  bool FileDialog(TFileDialogRequest& request) override;
  bool FontDialog(TFontDialogRequest& request) override;
  bool PrinterDialog(TPrinterDialogRequest& request) override;
};

// The class library's filter text ("Text|*.txt;*.asc|All|*.*") as Qt writes it
// ("Text (*.txt *.asc);;All (*.*)").
QString QtFileFilter(const UnicodeString& filter);
