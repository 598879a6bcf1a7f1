/*
 * Constructs filter definitions, each with a choice list of its own, and keeps the list of
 * definitions, where the object of each line is a definition.
 */
#include "common/Filtro.h"

TFiltroDef::TFiltroDef() : FChoices(std::make_unique<TStringList>()) {}

TFiltroDef::TFiltroDef(AnsiString column, unsigned char kind, int maxLength, AnsiString caption,
                       AnsiString from, AnsiString to, AnsiString editMask)
    : FColumn(std::move(column)),
      FKind(kind),
      FMaxLength(maxLength),
      FCaption(std::move(caption)),
      FFrom(std::move(from)),
      FTo(std::move(to)),
      FEditMask(std::move(editMask)),
      FChoices(std::make_unique<TStringList>()) {}

TFiltroDef::~TFiltroDef() = default;

TFiltroDefs::TFiltroDefs() : Items(std::make_unique<TStringList>()) {}

TFiltroDefs::~TFiltroDefs() = default;

int TFiltroDefs::DefCount() const {
  return Items->Count();
}

TFiltroDef* TFiltroDefs::DefAt(int index) const {
  // The cast makes a line whose object is null or of another class read as null, which Execute
  // skips.
  return dynamic_cast<TFiltroDef*>(Items->Objects(index));
}

void TFiltroDefs::Add(TFiltroDef* def) {
  // A null definition still adds a line, with an empty name.
  Items->AddObject(def ? def->FColumn : AnsiString(), def);
}
