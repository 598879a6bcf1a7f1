#pragma once
// Components to and from text form files, through the published property
// tables (TClassInfo).
//
// Writing: the root's properties (defaults left out, declaration order), then
// its children (GetChildren), each with its own properties and children.
// Reading into an existing root: the root's properties are set, the file's
// components are created from the class registry, owned by the root, under
// their names, placed in their parents; references are resolved once the
// whole file is read (same root by name, another live root as "Root.Name",
// the root itself as "Owner"); then every component's Loaded runs.
// An unknown class, property or handler, or a value of the wrong kind, raises
// EReadError naming the line; what was created before stays in the root.

#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/classes/TFormTree.h"

struct TPropInfo;

class TFormStreamer {
 public:
  // What a read left unresolved, each name once: handlers taken by a root
  // that accepts any name, and references to components that were not
  // found (kept, and written back as they were).
  struct Unresolved {
    std::vector<std::string> Handlers;
    std::vector<std::string> References;
  };

  static TFormObject ComponentToTree(const TComponent& root);
  static void TreeToComponent(const TFormObject& tree, TComponent& root, Unresolved* unresolved = nullptr);

  // Text (bytes of a form file) to and from a root.
  static std::string WriteComponentToText(const TComponent& root);
  static void ReadComponentFromText(std::string_view text, TComponent& root);

  // A new root of the class the file names (a registered class), with
  // everything read into it. nullptr never; EReadError on failure.
  static TComponent* CreateRootFromText(std::string_view text, TComponent* owner);

  // The value an object holds for a property, named as a file names it
  // ("Font.Name"), as the writer gives it, but also at its default and
  // where it is not stored; false when it holds none (a property without
  // meaning here that no file gave). info: the property's description, or
  // nullptr for a property of an object that takes any.
  static bool PropertyValue(const TComponent& root, TPersistent& obj, std::string_view name,
                            TFormValue& value, const TPropInfo** info = nullptr);

  // The component a child object is written inside, through the class
  // descriptions' parent hooks or the component's own.
  static TComponent* ParentOf(const TComponent& component);
  static void ChildrenOf(const TComponent& component, const TComponent& root, std::vector<TComponent*>& out);
};
