#include "adapter/uAdaptadorVerifactu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"

namespace {

constexpr size_t kLogLineBytes = 498;

std::string FileSystemName(const String& name) { return UnicodeToUtf8(name); }

bool FileThere(const String& name) {
  struct stat st {};
  return !name.empty() && ::stat(FileSystemName(name).c_str(), &st) == 0;
}

String TimeStamp() { return FormatDateTime(u"dd/mm/yyyy hh:nn:ss", Now()); }

String Decimal(int value) { return Utf8ToUnicode(std::to_string(value)); }

// Why a file could not be written, in the log's language for the reasons a
// log meets; any other as the system words it.
String SystemReason(int err) {
  switch (err) {
    case ENOSPC:
      return u"No queda espacio en el dispositivo";
    case EDQUOT:
      return u"Se ha excedido la cuota de disco";
    case EROFS:
      return u"Sistema de ficheros de sólo lectura";
    case EACCES:
    case EPERM:
      return u"Permiso denegado";
    case ENOENT:
      return u"No existe el fichero o el directorio";
    case ENOTDIR:
      return u"No es un directorio";
    case EISDIR:
      return u"Es un directorio";
    case EIO:
      return u"Error de entrada/salida";
    default:
      break;
  }
  const std::string text = std::strerror(err);
  return IsValidUtf8(text) ? Utf8ToUnicode(text) : AnsiToUnicode(text);
}

}  // namespace

TAdaptadorVerifactu::TAdaptadorVerifactu(const std::vector<String>& params, TAdaptadorVista* view)
    : view_(view) {
  if (params.size() == 2) {
    FListFileName = params[1];
    // The list is loaded before the log folder is touched: a missing list
    // file ends the program with no trace on disk.
    auto list = std::make_unique<TStringList>();
    list->LoadFromFile(FListFileName);
    FFormatList = std::move(list);
    std::error_code folderError;
    std::filesystem::create_directories(FileSystemName(params[0] + u"/log"), folderError);
    logFolderError_ = folderError.value();
    FLogFileName = params[0] + u"/log/rpts_verifactu.log";
    OpenLogFile();
  } else {
    WriteLog(u"Número de parámetros incorrecto");
  }
}

TAdaptadorVerifactu::~TAdaptadorVerifactu() {
  FCrx.reset();
  CloseLogFile();
}

void TAdaptadorVerifactu::CloseLogFile() {
  if (logHeld_ && FLogHandle >= 0) ::close(FLogHandle);
  FLogHandle = -1;
  logHeld_ = false;
}

void TAdaptadorVerifactu::OpenLogFile() {
  // A file deleted while held open stays writable on Linux but is gone for
  // everybody else; noticing that and re-creating the file keeps the log
  // where readers look for it.
  if (logHeld_ && !FileThere(FLogFileName)) CloseLogFile();
  if (!logHeld_) {
    FLogHandle = FLogFileName.empty()
                     ? -1
                     : ::open(FileSystemName(FLogFileName).c_str(),
                              O_WRONLY | O_APPEND | O_CREAT | O_DSYNC | O_CLOEXEC, 0666);
    // A folder that could not be made says more than the missing file.
    logOpenError_ = FLogHandle >= 0 ? 0 : errno == ENOENT && logFolderError_ ? logFolderError_ : errno;
    logHeld_ = true;
  }
}

void TAdaptadorVerifactu::WriteLog(const String& text) {
  int failure = 0;  // why the line did not reach the file
  try {
    OpenLogFile();
    std::string bytes = UnicodeToAnsi(text);
    // The line ends at a zero byte, as a C text would; it keeps its line end
    // so that the next line does not run into it.
    bytes.resize(std::min({bytes.size(), kLogLineBytes, std::strlen(bytes.c_str())}));
    bytes += "\r\n";
    if (FLogHandle >= 0) {
      // One write per line; the handle writes through, so the line is on
      // disk when the call returns.
      const ssize_t written = ::write(FLogHandle, bytes.data(), bytes.size());
      if (written != static_cast<ssize_t>(bytes.size())) failure = written < 0 ? errno : ENOSPC;
    } else if (!FLogFileName.empty()) {
      failure = logOpenError_ ? logOpenError_ : EIO;
    }
  } catch (...) {
    // The screen still gets the line.
  }
  if (view_) view_->LogAdded(text);
  // A log that stays empty unnoticed is lost: the user is told once per run,
  // on the screen, the only place left.
  if (failure != 0 && !logFailureShown_) {
    logFailureShown_ = true;
    if (view_)
      view_->LogAdded(u"Error: No se puede escribir en el fichero de registro " + FLogFileName + u": " +
                      SystemReason(failure));
  }
}

void TAdaptadorVerifactu::DeleteListFile() {
  if (FListFileName.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(FileSystemName(FListFileName), ignored);
}

String TAdaptadorVerifactu::LineKind(const String& line) {
  size_t pos = line.find(u';');
  return pos == String::npos ? line : line.substr(0, pos);
}

String TAdaptadorVerifactu::LinePath(const String& line) {
  size_t pos = line.find(u';');
  return pos == String::npos ? String() : line.substr(pos + 1);
}

void TAdaptadorVerifactu::ProcessFormats() {
  if (!FFormatList || batchStarted_) return;
  batchStarted_ = true;

  // Each run starts the log afresh, and says afresh when it cannot be written.
  CloseLogFile();
  logFailureShown_ = false;
  if (!FLogFileName.empty()) {
    std::error_code ignored;
    std::filesystem::remove(FileSystemName(FLogFileName), ignored);
  }

  if (view_) {
    view_->LogCleared();
    view_->FormatsCleared();
  }
  const int count = FFormatList->Count();
  for (int i = 0; i < count; ++i) {
    if (view_) view_->FormatAdded(LinePath(FFormatList->Strings(i)));
  }
  WriteLog(TimeStamp() + u" | Comienzo proceso de incorporación de datos Verifactu en facturas ...");
  WriteLog(String());

  FCrx = std::make_unique<TCRXInterface>();
  int modified = 0;
  batchRunning_ = true;

  auto closing = [&] {
    WriteLog(String());
    WriteLog(TimeStamp() + u" | Finalizado proceso de incorporación de datos Verifactu en facturas");
    WriteLog(u"Reports modificados: " + Decimal(modified));
    if (view_) view_->ProgressPosition(0);
    FCrx.reset();
    View(&TAdaptadorVista::ProcessMessages);
    if (view_) view_->MainEnabled(true);
    batchRunning_ = false;
  };

  try {
    if (view_) {
      view_->MainEnabled(false);
      view_->ProgressReset(count);
    }
    for (int i = 0; i < count; ++i) {
      if (view_) {
        view_->ProgressPosition(i + 1);
        view_->ProgressText(Decimal(i + 1) + u"/" + Decimal(count));
        view_->FormatSelected(i);
      }
      if (AdaptFormat(FFormatList->Strings(i))) ++modified;
    }
  } catch (...) {
    closing();
    throw;
  }
  closing();
}
