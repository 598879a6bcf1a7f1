#pragma once
// A form of the class library on a Qt dialog: caption, client size, modal
// result and ShowModal, components found by name, and the tab order of its
// controls with SelectNext.
//
// Unlike a Qt dialog, Enter and Esc do nothing by themselves: a form reacts
// to them only through its controls' handlers, as the class library's forms do.

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <vector>

#include "platform/rtl/UnicodeString.h"

class TDialogForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDialogForm(QWidget* parent = nullptr);
  ~TDialogForm() override;

  // The class library's font of a form that names none, "MS Sans Serif" of
  // 8 points (11 pixels): the font the forms' pixel sizes are laid out for.
  // Every form starts with it.
  static QFont DefaultFont();

  UnicodeString Caption() const;
  void SetCaption(const UnicodeString& caption);
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
  void SetClientWidth(int width);
  void SetClientHeight(int height);

  // Shows the form modally and returns its modal result (mrCancel when closed).
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  // A result other than 0 closes a modal form, which then returns it.
  void SetModalResult(int result);

  // A control or other object of the form by name, without regard to case; nullptr when absent.
  QObject* FindComponent(const UnicodeString& name) const;

  // Tab order among the direct children of the form: new controls go last.
  int TabOrder(QWidget* control) const;
  void SetTabOrder(QWidget* control, int order);
  // The controls that take the focus by tab, in tab order.
  std::vector<QWidget*> TabStops() const;
  // Focuses the next (or previous) tab stop after `current`, wrapping around.
  void SelectNext(QWidget* current, bool forward);

  // Called when the form is shown (each time).
  virtual void FormShow() {}

 protected:
  void childEvent(QChildEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void Register(QObject* child);
  std::vector<QPointer<QObject>> tabList_;
  int modalResult_ = 0;
  bool modal_ = false;
};
