#pragma once
// The root of forms that are read from and written to text form files but
// never shown (a report form, say). It carries a form's published properties;
// a subclass publishes its handlers (OnCreate's FormCreate ...) through its
// class description.
//
// While one exists, its name makes it reachable for references of other form
// files ("FormName.Component").

#include <memory>

#include "platform/classes/TControl.h"
#include "platform/classes/TEvent.h"
#include "platform/classes/TFont.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

using TFormNotifyEvent = TEvent<void(TComponent* sender)>;

class TStreamedForm : public TControl {
 public:
  explicit TStreamedForm(TComponent* owner);
  ~TStreamedForm() override;
  const char* ClassName() const override { return "TStreamedForm"; }

  const UnicodeString& Caption() const { return caption_; }
  void SetCaption(const UnicodeString& v) { caption_ = v; }
  int ClientWidth() const { return clientWidth_; }
  void SetClientWidth(int v) { clientWidth_ = v; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientHeight(int v) { clientHeight_ = v; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  TFont& Font() { return *font_; }
  const TFont& Font() const { return *font_; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  bool OldCreateOrder() const { return oldCreateOrder_; }
  void SetOldCreateOrder(bool v) { oldCreateOrder_ = v; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int v) { pixelsPerInch_ = v; }
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int v) { textHeight_ = v; }

  TFormNotifyEvent OnCreate;
  TFormNotifyEvent OnDestroy;

  // Run OnCreate and OnDestroy. A subclass calls DoCreate once its content is
  // in place and DoDestroy first thing in its destructor, while its handlers
  // can still run.
  void DoCreate() { OnCreate(this); }
  void DoDestroy() { OnDestroy(this); }

 private:
  UnicodeString caption_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  TColor color_ = colors::clBtnFace;
  std::unique_ptr<TFont> font_;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  bool oldCreateOrder_ = false;
  bool scaled_ = true;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
};

// Forms (and other roots) reachable by name from form files while they live.
void RegisterGlobalRoot(TComponent* root);
void UnregisterGlobalRoot(TComponent* root);
// A live root by name (case-insensitive), or nullptr.
TComponent* FindGlobalRoot(const UnicodeString& name);
