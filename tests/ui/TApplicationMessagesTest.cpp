// The application's message handler: every key press once, before the
// control with the focus, which it can swallow or rewrite.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "platform/ui/TApplicationMessages.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Keys a line edit ignores go on to its parent, which sees them as well.
class KeyCountingPanel : public QWidget {
 public:
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++keys;
    event->accept();
  }
};

class ApplicationMessages : public testing::Test {
 protected:
  void SetUp() override {
    QtTestApp();
    panel = std::make_unique<KeyCountingPanel>();
    edit = new QLineEdit(panel.get());
    ShowActive(panel.get());
    edit->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override { SetApplicationOnMessage(nullptr); }

  std::unique_ptr<KeyCountingPanel> panel;
  QLineEdit* edit = nullptr;
};

TEST_F(ApplicationMessages, SeesEachKeyOnceWhereItArrives) {
  std::vector<std::uintptr_t> keys;
  std::vector<QObject*> receivers;
  SetApplicationOnMessage([&](TMsg& msg, bool&) {
    EXPECT_EQ(msg.Message, WM_KEYDOWN);
    keys.push_back(msg.WParam);
    receivers.push_back(msg.Receiver);
  });
  SendKeyToFocus('7');
  // Unused by the edit, F5 goes on to the panel: still one message.
  SendKeyToFocus(VK_F1 + 4);
  EXPECT_EQ(keys, (std::vector<std::uintptr_t>{'7', VK_F1 + 4}));
  EXPECT_EQ(receivers, (std::vector<QObject*>{edit, edit}));
  EXPECT_EQ(edit->text(), QStringLiteral("7"));
  EXPECT_EQ(panel->keys, 1);
}

TEST_F(ApplicationMessages, HandledSwallowsTheKeyAndARewrittenKeyArrivesInstead) {
  SetApplicationOnMessage([&](TMsg& msg, bool& handled) {
    if (msg.WParam == '1') handled = true;
    if (msg.WParam == VK_OEM_PLUS) msg.WParam = VK_ADD;
  });
  SendKeyToFocus('1');
  SendKeyToFocus('2');
  SendKeyToFocus(VK_OEM_PLUS);
  EXPECT_EQ(edit->text(), QStringLiteral("2+"));
}

TEST_F(ApplicationMessages, NoHandlerNoChange) {
  int calls = 0;
  SetApplicationOnMessage([&](TMsg&, bool& handled) {
    ++calls;
    handled = true;
  });
  SetApplicationOnMessage(nullptr);
  EXPECT_FALSE(ApplicationOnMessage());
  SendKeyToFocus('3');
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(edit->text(), QStringLiteral("3"));
}

}  // namespace
