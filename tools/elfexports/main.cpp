// elfexports <library> <stand-in> <name> [<stand-in> <name> ...]
//
// Gives exports of a finished ELF shared library the names that no linker
// will write: the linkers read an '@' in a symbol name as the start of a
// symbol version, so a name such as "@Capitalize$qqr..." cannot come out of
// an object file. The code exports it under a stand-in of the same length
// and the same ELF hashes, and this tool overwrites the stand-in's bytes in
// the string tables. Since length and hashes do not change, the hash tables,
// the symbol order and every offset stay valid. Running it again is harmless.

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FileUtils.h"

namespace {

std::uint32_t GnuHash(const std::string& s) {
  std::uint32_t h = 5381;
  for (unsigned char c : s) h = h * 33 + c;
  return h;
}

std::uint32_t SysvHash(const std::string& s) {
  std::uint32_t h = 0;
  for (unsigned char c : s) {
    h = (h << 4) + c;
    const std::uint32_t g = h & 0xF0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

struct Image {
  std::vector<char> bytes;

  template <typename T>
  const T& At(std::uint64_t offset) const {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) throw std::runtime_error("truncated ELF file");
    return *reinterpret_cast<const T*>(bytes.data() + offset);
  }
  std::vector<Elf64_Shdr> Sections() const {
    const auto& eh = At<Elf64_Ehdr>(0);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) throw std::runtime_error("not an ELF file");
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB)
      throw std::runtime_error("only 64-bit little-endian ELF files are handled");
    std::vector<Elf64_Shdr> out;
    for (unsigned i = 0; i < eh.e_shnum; ++i)
      out.push_back(At<Elf64_Shdr>(eh.e_shoff + static_cast<std::uint64_t>(i) * eh.e_shentsize));
    return out;
  }
  std::string StringAt(const Elf64_Shdr& strtab, std::uint32_t offset) const {
    if (offset >= strtab.sh_size) throw std::runtime_error("symbol name outside its string table");
    const char* begin = bytes.data() + strtab.sh_offset + offset;
    const char* end = bytes.data() + strtab.sh_offset + strtab.sh_size;
    const char* nul = static_cast<const char*>(std::memchr(begin, 0, static_cast<size_t>(end - begin)));
    if (!nul) throw std::runtime_error("unterminated symbol name");
    return std::string(begin, nul);
  }
  // Names of a symbol table's entries, by index.
  std::vector<std::string> Names(const std::vector<Elf64_Shdr>& sh, const Elf64_Shdr& symtab) const {
    if (symtab.sh_link >= sh.size() || symtab.sh_entsize != sizeof(Elf64_Sym)) throw std::runtime_error("bad symbol table");
    std::vector<std::string> names;
    for (std::uint64_t off = 0; off + sizeof(Elf64_Sym) <= symtab.sh_size; off += sizeof(Elf64_Sym))
      names.push_back(StringAt(sh[symtab.sh_link], At<Elf64_Sym>(symtab.sh_offset + off).st_name));
    return names;
  }
};

int Run(int argc, char** argv) {
  if (argc < 4 || (argc - 2) % 2 != 0) {
    std::fprintf(stderr, "usage: elfexports <library> <stand-in> <name> [<stand-in> <name> ...]\n");
    return 2;
  }
  const std::string file = argv[1];
  std::map<std::string, std::string> renames;
  for (int i = 2; i + 1 < argc; i += 2) renames[argv[i]] = argv[i + 1];

  Image img;
  {
    const std::string bytes = ReadFileBytes(Utf8ToUnicode(file));
    img.bytes.assign(bytes.begin(), bytes.end());
  }
  const auto sh = img.Sections();
  bool hasSysvHash = false;
  for (const auto& s : sh) hasSysvHash |= s.sh_type == SHT_HASH;
  for (const auto& [from, to] : renames) {
    if (from.size() != to.size()) throw std::runtime_error("stand-in and name differ in length: " + from);
    if (GnuHash(from) != GnuHash(to)) throw std::runtime_error("stand-in and name differ in GNU hash: " + from);
    if (hasSysvHash && SysvHash(from) != SysvHash(to))
      throw std::runtime_error("stand-in and name differ in SysV hash (link with --hash-style=gnu): " + from);
  }

  bool exported = false;
  int renamed = 0;
  for (const auto& symtab : sh) {
    if (symtab.sh_type != SHT_DYNSYM && symtab.sh_type != SHT_SYMTAB) continue;
    const auto before = img.Names(sh, symtab);
    const Elf64_Shdr& strtab = sh[symtab.sh_link];
    for (size_t i = 0; i < before.size(); ++i) {
      const auto it = renames.find(before[i]);
      if (it == renames.end()) continue;
      const std::uint32_t name = img.At<Elf64_Sym>(symtab.sh_offset + i * sizeof(Elf64_Sym)).st_name;
      std::memcpy(img.bytes.data() + strtab.sh_offset + name, it->second.data(), it->second.size());
      ++renamed;
    }
    // A name shared with another symbol (the linker merges common tails) must not change that one.
    const auto after = img.Names(sh, symtab);
    for (size_t i = 0; i < before.size(); ++i) {
      const auto it = renames.find(before[i]);
      const std::string& expected = it == renames.end() ? before[i] : it->second;
      if (after[i] != expected) throw std::runtime_error("renaming would change symbol " + before[i]);
      if (symtab.sh_type == SHT_DYNSYM)
        for (const auto& [from, to] : renames) exported |= after[i] == to;
    }
  }
  if (!exported) throw std::runtime_error("the library exports none of the names");
  if (renamed == 0) return 0;  // done before
  std::string reason;
  if (!TryWriteFileAtomic(Utf8ToUnicode(file), std::string_view(img.bytes.data(), img.bytes.size()), &reason))
    throw std::runtime_error("cannot write " + file + ": " + reason);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {  // the runtime's Exception too
    std::fprintf(stderr, "elfexports: %s\n", e.what());
    return 1;
  }
}
