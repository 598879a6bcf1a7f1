#pragma once
// The hourglass while the program works and the user can only wait (filling
// the label data, loading formats, generating a print): set for the life of
// the object, nested uses keep it until the outermost ends.
//
// A window or dialog that asks the user something meanwhile must not show it:
// such a question is asked outside the busy object's life.

class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool set_ = false;
};
