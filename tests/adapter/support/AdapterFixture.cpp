/*
 * Runs one TAdaptadorVerifactu batch with no window. A temporary directory holds base, the list
 * file and the report files. Report writes each file and registers its builder with the in-memory
 * server. RunLines writes the list, runs ProcessFormats against the recording view and splits the
 * logged lines. Every path a list line names must be given to Report first, because the server
 * refuses paths it has no builder for.
 */
#include "AdapterFixture.h"

#include <fstream>
#include <stdexcept>

#include "platform/rtl/CodePage.h"

AdapterFixture::AdapterFixture() { std::filesystem::create_directories(dir / "base"); }

std::string AdapterFixture::Report(const std::string& name, fake::Server::Builder builder) {
  std::string path = (dir / name).string();
  // The bytes only need to exist on disk for the file check; the server builds the report's
  // contents from the builder.
  WriteBytes(path, "original");
  server.Define(path, std::move(builder));
  return path;
}

std::vector<String> AdapterFixture::RunLines(const std::vector<std::string>& lines) {
  // Starts the list with the UTF-8 byte-order mark.
  std::string bytes = "\xEF\xBB\xBF";
  for (const auto& line : lines) bytes += line + "\r\n";
  const std::string list = (dir / "lista.txt").string();
  WriteBytes(list, bytes);
  work = std::make_unique<TAdaptadorVerifactu>(
      std::vector<String>{Utf8ToUnicode((dir / "base").string()), Utf8ToUnicode(list)}, &view);
  work->ProcessFormats();
  WholeLog = view.Log;
  if (view.Log.size() < 5) throw std::runtime_error("batch log too short");
  const String& last = view.Log.back();
  const String prefix = u"Reports modificados: ";
  // The count is parsed from the last line after its prefix. std::stoi throws if the text there is
  // not a number.
  Count = std::stoi(UnicodeToUtf8(last.substr(prefix.size())));
  // Drops the two opening and three closing log lines. The size check of 5 above keeps both
  // iterators inside the log.
  return std::vector<String>(view.Log.begin() + 2, view.Log.end() - 3);
}

void BuildInvoice(fake::Report& r, const String& table, std::int32_t width) {
  r.AddTable(u"CLIENTES", {u"CODIGO", u"NOMBRE"});
  r.AddTable(table, {u"NUMERO", u"VERIFACTU_GUID", u"TOTAL"});
  r.AddArea(u"EncabezadoInforme", crReportHeader, 1, width);
  r.AddArea(u"EncabezadoPagina", crPageHeader, 2, width);
  r.AddArea(u"Detalles", crDetail, 1, width);
  r.AddGroupFooter(u"PieGrupo1", u"{FACTURA_CAB.NUMERO}");
  r.AddGroupFooter(u"PieGrupo2", u"{CLIENTES.CODIGO}");
  r.AddArea(u"PiePagina", crPageFooter, 1, width);
}

fake::Section* NewSection(const fake::Area& area, int nth) {
  for (const auto& s : area.TheSections) {
    if (s->NewSection && nth-- == 0) return s.get();
  }
  return nullptr;
}
