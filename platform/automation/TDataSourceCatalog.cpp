/*
 * Finds the fields of a table from JSON descriptions kept under a data source's name. DsnOf takes
 * that name out of a connection buffer, and SearchFolders lists the folders in order. TableFields
 * checks the name, reads the first <name>.json found in those folders, validates its layout and
 * converts the matching table's field entries. Failures return nullopt with an optional reason.
 * The first file found settles the answer, so a bad or table-less file hides the same name in
 * later folders.
 */
#include "platform/automation/TDataSourceCatalog.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/StrUtils.h"

namespace DataSourceCatalog {

namespace {

// Strips only blanks (U+0020) from both ends; tabs stay.
std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

// Allows 1 to 128 letters, digits, _, -, . and blanks. With no slash the name cannot leave its
// folder, and a leading dot is refused: "../x" fails at once, "a/b" at the slash.
bool IsSafeName(std::u16string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == u'.') return false;
  for (char16_t c : name) {
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                    c == u'-' || c == u'.' || c == u' ';
    if (!ok) return false;
  }
  return true;
}

// An unset variable and one set to empty both come back as "", so callers treat them alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Matches exactly, letter case included, so "Int16" is unknown; "unknown" is itself a valid name
// that gives crUnknownField with known set true.
CRFieldValueType TypeOf(const std::string& name, bool& known) {
  static const std::pair<const char*, CRFieldValueType> kTypes[] = {
      {"int16", crInt16sField}, {"int32", crInt32sField},   {"number", crNumberField},
      {"currency", crCurrencyField}, {"boolean", crBooleanField}, {"date", crDateField},
      {"time", crTimeField},   {"string", crStringField},  {"memo", crPersistentMemoField},
      {"blob", crBlobField},   {"dateTime", crDateTimeField}, {"unknown", crUnknownField}};
  for (const auto& [text, type] : kTypes)
    if (name == text) {
      known = true;
      return type;
    }
  known = false;
  return crUnknownField;
}

}  // namespace

// Splits on ';', cuts each item at its first '=', trims blanks and compares the key in any case;
// the first DSN wins. "DSN=a=b;;User ID=Y" gives "a=b", and the empty item from ";;" is skipped.
UnicodeString DsnOf(std::u16string_view buffer) {
  size_t start = 0;
  // The <= lets the text after the last ';' be read as an item; start then becomes size + 1 and
  // the loop stops. An empty buffer gives an empty result.
  while (start <= buffer.size()) {
    size_t end = buffer.find(u';', start);
    if (end == std::u16string_view::npos) end = buffer.size();
    const std::u16string_view item = buffer.substr(start, end - start);
    const size_t eq = item.find(u'=');
    if (eq != std::u16string_view::npos && SameText(String(Trim(item.substr(0, eq))), String(u"DSN")))
      return UnicodeString(Trim(item.substr(eq + 1)));
    start = end + 1;
  }
  return {};
}

std::vector<std::filesystem::path> SearchFolders() {
  std::vector<std::filesystem::path> folders;
  const std::string overrideDir = Env("REPORT_DATASOURCE_DIR");
  // A set override replaces every other folder.
  if (!overrideDir.empty()) {
    folders.emplace_back(overrideDir);
    return folders;
  }
  std::string configHome = Env("XDG_CONFIG_HOME");
  // $HOME/.config is used only when XDG_CONFIG_HOME is unset or empty; with HOME empty as well, no
  // user folder is searched.
  if (configHome.empty() && !Env("HOME").empty()) configHome = Env("HOME") + "/.config";
  if (!configHome.empty()) folders.push_back(std::filesystem::path(configHome) / "reportserver" / "datasources");
  std::string configDirs = Env("XDG_CONFIG_DIRS");
  if (configDirs.empty()) configDirs = "/etc/xdg";
  std::stringstream dirs(configDirs);
  // Splits on ':' and skips empty entries, so "/a::/b" yields two folders.
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty()) folders.push_back(std::filesystem::path(dir) / "reportserver" / "datasources");
  return folders;
}

std::optional<std::vector<TReportField>> TableFields(std::u16string_view dsn, std::u16string_view location,
                                                     UnicodeString* problem) {
  auto say = [&](const std::string& text) {
    if (problem) *problem = Utf8ToUnicode(text);
  };
  if (!IsSafeName(dsn)) {
    say("no data source can be named \"" + UnicodeToUtf8(dsn) + "\"");
    return std::nullopt;
  }
  const std::string fileName = UnicodeToUtf8(dsn) + ".json";
  for (const auto& folder : SearchFolders()) {
    const std::filesystem::path path = folder / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // Files over 4 MiB (4u << 20 = 4194304 bytes) are refused without being read.
    if (std::filesystem::file_size(path, ec) > (4u << 20)) {
      say(path.string() + ": too large for a data-source description");
      return std::nullopt;
    }
    // Every path from here returns, so only the first regular file found is ever read.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Descriptions are flat: two levels of lists in objects at most.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    const auto bad = [&](const std::string& why) {
      say(path.string() + ": not a data-source description: " + why);
      return std::nullopt;
    };
    if (root.is_discarded() || !root.is_object()) return bad("no JSON object");
    if (root.value("format", std::string()) != "report-datasource") return bad("format is not \"report-datasource\"");
    const auto version = root.find("version");
    // The version must be the JSON integer 1; 1.0 is a float and is refused.
    if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() != 1)
      return bad("unknown version");
    const auto tables = root.find("tables");
    if (tables == root.end() || !tables->is_array()) return bad("no list of tables");
    // Tables are checked in order up to the first case-insensitive name match; entries after it
    // are not looked at.
    for (const auto& table : *tables) {
      if (!table.is_object()) return bad("a table is no object");
      const auto name = table.find("name");
      if (name == table.end() || !name->is_string()) return bad("a table has no name");
      if (!SameText(Utf8ToUnicode(name->get_ref<const std::string&>()), String(location))) continue;
      std::vector<TReportField> fields;
      const auto list = table.find("fields");
      if (list == table.end() || !list->is_array()) return bad("table has no list of fields");
      for (const auto& f : *list) {
        if (!f.is_object()) return bad("a field is no object");
        const auto fieldName = f.find("name");
        if (fieldName == f.end() || !fieldName->is_string() || fieldName->get_ref<const std::string&>().empty())
          return bad("a field has no name");
        TReportField field;
        field.Name = Utf8ToUnicode(fieldName->get_ref<const std::string&>());
        // DatabaseFieldText writes field names inside braces as {table.field}, so a name holding a
        // closing brace is refused.
        if (field.Name.find(u'}') != UnicodeString::npos) return bad("a field name holds }");
        const auto type = f.find("type");
        // A field without "type" keeps the type a new TReportField has.
        bool known = true;
        if (type != f.end()) {
          if (!type->is_string()) return bad("a field type is no name");
          field.Type = TypeOf(type->get_ref<const std::string&>(), known);
          if (!known) return bad("unknown field type \"" + type->get_ref<const std::string&>() + "\"");
        }
        const auto length = f.find("length");
        if (length != f.end()) {
          // Only integers from 0 to INT32_MAX pass, so the cast below cannot overflow; -1, 3.5 and
          // 2147483648 are refused.
          if (!length->is_number_integer() || length->get<std::int64_t>() < 0 ||
              length->get<std::int64_t>() > INT32_MAX)
            return bad("a field length is no count");
          field.Length = static_cast<std::int32_t>(length->get<std::int64_t>());
        }
        fields.push_back(std::move(field));
      }
      return fields;
    }
    // A file that lacks the table ends the search; later folders are not tried.
    say(path.string() + ": data source has no table " + UnicodeToUtf8(location));
    return std::nullopt;
  }
  say("unknown data source " + UnicodeToUtf8(dsn));
  return std::nullopt;
}

}  // namespace DataSourceCatalog
