#include "labels/uFImpresionEtiquetas.h"

#include <string_view>
#include <vector>

#include "common/Dbfiltro.h"
#include "common/Informes.h"
#include "common/Uutilidades.h"
#include "labels/PellucorInit.h"
#include "labels/VistaPaths.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/data/TDataSet.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/FormatFloat.h"

// The form file, built into the library from uFImpresionEtiquetas.dfm.
extern const char gFImpresionEtiquetasDfm[];
extern const unsigned long gFImpresionEtiquetasDfmSize;

TFImpresionEtiquetas* FImpresionEtiquetas = nullptr;

namespace {

constexpr const char16_t* kFormName = u"FImpresionEtiquetas";

// A format of several pictures is a few hundred KiB of text; a file beyond
// this is no format, and reading it whole could take all memory.
constexpr size_t kMaxFormatFileBytes = 8u << 20;

// A name with a folder part: anything up to a '/', a '\' or a drive's ':'.
bool HasFolderPart(const AnsiString& name) {
  return name.Bytes().find_first_of("/\\:") != std::string::npos;
}

// '\' of a caller's path read as this system's separator.
String SystemPath(const AnsiString& name) {
  String path = name.ToUnicode();
  for (char16_t& c : path)
    if (c == u'\\') c = PathDelim;
  return path;
}

bool IsAmountTag(int tag) {
  return tag == 1 || tag == 3;
}

}  // namespace

void RegisterLabelReportFormStreaming() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClassesStreaming();
  TClassBuilder<TFImpresionEtiquetas> form("TFImpresionEtiquetas", "TStreamedForm");
  LabelReportFormHandlers(form.Creatable()).Register();
}

TFImpresionEtiquetas::TFImpresionEtiquetas(TComponent* owner) : TStreamedForm(owner) {
  // The reader needs the classes of the form file.
  RegisterLabelFormatClasses();
  TFormStreamer::ReadComponentFromText(std::string_view(gFImpresionEtiquetasDfm, gFImpresionEtiquetasDfmSize),
                                       *this);
  FindPublishedComponents();
  FStartRow = 1;
  FStartColumn = 1;
  FBlankCount = 0;
  SetTag(0);
  DoCreate();
}

TFImpresionEtiquetas::~TFImpresionEtiquetas() {
  destroying_ = true;
  DoDestroy();
  ReleaseReportJob();
  // The components go while the fields that follow them still exist.
  while (ComponentCount() > 0) delete Components(0);
  if (FImpresionEtiquetas == this) FImpresionEtiquetas = nullptr;
}

// A format file may bind these two to other events of the same kind (a
// report's AfterPrint, say): the filter that a report job refers to is then
// neither replaced nor freed before the form itself goes.
void TFImpresionEtiquetas::FormCreate(TComponent* /*sender*/) {
  if (!FReportFilter) FReportFilter = std::make_unique<TDBFiltro>(static_cast<TDataSet*>(nullptr), nullptr);
}

void TFImpresionEtiquetas::FormDestroy(TComponent* /*sender*/) {
  if (destroying_) FReportFilter.reset();
}

void TFImpresionEtiquetas::Notification(TComponent* component, TOperation operation) {
  TStreamedForm::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == QuickRep) QuickRep = nullptr;
  if (component == DetailBand) DetailBand = nullptr;
  if (component == QRDBText1) QRDBText1 = nullptr;
  if (component == QRDBText2) QRDBText2 = nullptr;
  if (component == QRDBText3) QRDBText3 = nullptr;
  if (component == QRDBText4) QRDBText4 = nullptr;
  if (component == FBoundDataSet) FBoundDataSet = nullptr;
  FAmountMasks.erase(component);
  // A job whose report goes is released with it.
  if (FReportJob && component == FReportJob->FReport) ReleaseReportJob();
}

void TFImpresionEtiquetas::FindPublishedComponents() {
  QuickRep = dynamic_cast<TQuickRep*>(FindComponent(u"QuickRep"));
  DetailBand = QuickRep ? dynamic_cast<TQRBand*>(QuickRep->BandOfType(rbDetail)) : nullptr;
  QRDBText1 = dynamic_cast<TQRDBText*>(FindComponent(u"QRDBText1"));
  QRDBText2 = dynamic_cast<TQRDBText*>(FindComponent(u"QRDBText2"));
  QRDBText3 = dynamic_cast<TQRDBText*>(FindComponent(u"QRDBText3"));
  QRDBText4 = dynamic_cast<TQRDBText*>(FindComponent(u"QRDBText4"));
}

void TFImpresionEtiquetas::ClearFormat() {
  SetTag(0);
  ReleaseReportJob();
  while (ComponentCount() > 0) delete Components(0);
  FAmountMasks.clear();
}

void TFImpresionEtiquetas::ReleaseReportJob() {
  if (FBoundDataSet) {
    FBoundDataSet->RemoveFreeNotification(this);
    FBoundDataSet = nullptr;
  }
  FReportJob.reset();
}

void TFImpresionEtiquetas::BindDataSet(TDataSet* dataSet) {
  if (FBoundDataSet && FBoundDataSet != dataSet) FBoundDataSet->RemoveFreeNotification(this);
  FBoundDataSet = dataSet;
  if (dataSet) dataSet->FreeNotification(this);
  if (QuickRep) QuickRep->SetDataSet(dataSet);
}

void TFImpresionEtiquetas::NewReportJob() {
  FReportJob.reset();
  if (QuickRep) FReportJob = std::make_unique<TInforme>(QuickRep, FReportFilter.get());
}

bool TFImpresionEtiquetas::IsFormatFileName(const AnsiString& name) {
  const std::string& bytes = name.Bytes();
  return !bytes.empty() && !HasFolderPart(name) && bytes != "." && bytes != "..";
}

bool TFImpresionEtiquetas::SaveFormat(const AnsiString& fileName) {
  // The name comes from the catalogue: it must stay a file of the labels folder.
  if (!IsFormatFileName(fileName))
    throw EFCreateError(u"Cannot create file \"" + fileName.ToUnicode() +
                        u"\". Not a file name of the labels folder");
  const String path = TVistaPaths::Instance()->LabelsFilePath(fileName).ToUnicode();

  // The hooks emptied the masks of the amount controls they took over; the
  // file keeps them.
  std::vector<TComponent*> restored;
  for (const auto& [control, mask] : FAmountMasks) {
    if (mask.empty()) continue;
    auto* c = const_cast<TComponent*>(control);
    if (auto* db = dynamic_cast<TQRDBText*>(c); db && db->Mask().empty()) {
      db->SetMask(mask);
      restored.push_back(c);
    } else if (auto* ex = dynamic_cast<TQRExpr*>(c); ex && ex->Mask().empty()) {
      ex->SetMask(mask);
      restored.push_back(c);
    }
  }
  std::string text;
  bool streamed = false;
  try {
    text = TFormStreamer::WriteComponentToText(*this);
    streamed = true;
  } catch (...) {
    // A form that cannot be streamed gives false; the old file stays.
  }
  for (TComponent* c : restored) {
    if (auto* db = dynamic_cast<TQRDBText*>(c)) db->SetMask(UnicodeString());
    if (auto* ex = dynamic_cast<TQRExpr*>(c)) ex->SetMask(UnicodeString());
  }
  // EFCreateError reaches the caller; a read-only file stays as it is, and so
  // does a link that someone put in the shared labels folder.
  if (streamed) WriteFileAtomic(path, text, {.refuseReadOnly = true, .refuseLinks = true});
  ReleaseReportJob();
  return streamed;
}

bool TFImpresionEtiquetas::LoadFormat(const AnsiString& name, TPrinter* printer, TDataSet* dataSet) {
  const String path =
      HasFolderPart(name) ? SystemPath(name) : TVistaPaths::Instance()->LabelsFilePath(name).ToUnicode();
  bool result = false;
  if (FileExists(path)) {
    ClearFormat();
    // EFOpenError reaches the caller, also for what is no format file at all:
    // a FIFO, a device, a file far larger than any format.
    const std::string text = ReadFileBytes(path, {.maxBytes = kMaxFormatFileBytes});
    try {
      TFormStreamer::ReadComponentFromText(text, *this);
      result = true;
    } catch (...) {
      // Not a format file: false, and what was read before the fault stays.
    }
    // The root takes the file's name on reading; the form keeps its own, by
    // which other forms' files refer to it.
    if (Name() != kFormName) {
      try {
        SetName(kFormName);
      } catch (const Exception&) {
      }
    }
    FindPublishedComponents();
  }
  if (QuickRep) {
    BindDataSet(dataSet);
    if (DetailBand) {
      DetailBand->BeforePrint.Set([this](TQRCustomBand* b, bool& p) { DetailBandBeforePrint(b, p); },
                                  "DetailBandBeforePrint");
    }
    NewReportJob();
    if (printer) {
      QuickRep->PrinterSettings().SetPrinterIndex(printer->PrinterIndex());
      QuickRep->PrinterSettings().SetCopies(printer->Copies());
    }
  }
  return result;
}

// ---- print hooks --------------------------------------------------------------

void TFImpresionEtiquetas::TakeAmountMask(TComponent* control, UnicodeString mask) {
  // The first mask met stays the control's for the loaded format: in later
  // passes the control's Mask is empty, or holds one the report runner gave
  // it again, which must not replace the format's own.
  FAmountMasks.try_emplace(control, std::move(mask));
}

void TFImpresionEtiquetas::QuickRepBeforePrint(TQuickRep* sender, bool& /*printReport*/) {
  FPrintedBands = 0;
  TQuickRep* report = sender ? sender : QuickRep;
  if (report == nullptr) return;
  TComponent* parent = report->Parent();
  if (parent == nullptr) parent = report->Owner();
  if (parent == nullptr) return;
  const auto barcode = [this](TComponent* s, UnicodeString& v) { BarcodeOnPrint(s, v); };
  const auto amount = [this](TComponent* s, UnicodeString& v) { AmountOnPrint(s, v); };
  const auto blank = [this](TComponent* s, UnicodeString& v) { BlankLabelOnPrint(s, v); };
  for (int i = 0; i < parent->ComponentCount(); ++i) {
    TComponent* c = parent->Components(i);
    if (auto* db = dynamic_cast<TQRDBText*>(c)) {
      if (db->Tag() == 2) {
        db->OnPrint = barcode;
      } else if (IsAmountTag(db->Tag())) {
        // The engine would format the value with the mask before the hook sees it.
        TakeAmountMask(db, db->Mask());
        db->SetMask(UnicodeString());
        db->OnPrint = amount;
      }
    } else if (auto* ex = dynamic_cast<TQRExpr*>(c)) {
      if (ex->Tag() == 2) {
        ex->OnPrint = barcode;
      } else if (IsAmountTag(ex->Tag())) {
        TakeAmountMask(ex, ex->Mask());
        ex->SetMask(UnicodeString());
        ex->OnPrint = amount;
      }
    } else if (auto* label = dynamic_cast<TQRLabel*>(c)) {
      label->OnPrint = blank;
    }
  }
}

void TFImpresionEtiquetas::DetailBandBeforePrint(TQRCustomBand* /*sender*/, bool& /*printBand*/) {
  ++FPrintedBands;
}

void TFImpresionEtiquetas::BarcodeOnPrint(TComponent* /*sender*/, UnicodeString& value) {
  value = EncodeEANBarcode(AnsiString::FromUnicode(value)).ToUnicode();
}

void TFImpresionEtiquetas::AmountOnPrint(TComponent* sender, UnicodeString& value) {
  if (value.empty()) return;  // a blank record or an empty field prints nothing
  try {
    const double amount = StrToFloat(value);
    UnicodeString mask;
    if (auto it = FAmountMasks.find(sender); it != FAmountMasks.end()) mask = it->second;
    if (mask.empty()) mask = kDefaultAmountMask;
    value = FormatFloat(mask, amount);
  } catch (...) {
    value = kAmountError;
  }
}

void TFImpresionEtiquetas::BlankLabelOnPrint(TComponent* sender, UnicodeString& value) {
  if (FPrintedBands <= FBlankCount && dynamic_cast<TQRLabel*>(sender) != nullptr) value.clear();
}
