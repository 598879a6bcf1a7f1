#include "platform/ui/TApplicationMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"

namespace {

TMessageEvent& Handler() {
  static TMessageEvent handler;
  return handler;
}

// Hands every key press to the message handler once, where the key first
// arrives: at the control with the focus (Qt passes an unused key on to
// the parents, and the application's filters see each of those steps).
class TMessageFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (inRewrite_ || event->type() != QEvent::KeyPress || !Handler() || !watched->isWidgetType())
      return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : !widget->isWindow()) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const WORD key = VirtualKeyOf(*keyEvent);
    if (key == 0) return false;

    TMsg msg;
    msg.Receiver = watched;
    msg.Message = WM_KEYDOWN;
    msg.WParam = key;
    bool handled = false;
    // A copy: the handler may install another one while it runs.
    const TMessageEvent handler = Handler();
    RunGuarded([&] { handler(msg, handled); });
    if (handled) return true;
    const WORD newKey = static_cast<WORD>(msg.WParam & 0xFFFF);
    if (newKey == key) return false;
    // The key was rewritten: the control receives the new key in place of the old.
    bool keypad = false;
    const int qtKey = QtKeyOf(newKey, &keypad);
    if (qtKey == 0) return true;
    Qt::KeyboardModifiers modifiers = keyEvent->modifiers() & ~Qt::KeypadModifier;
    if (keypad) modifiers |= Qt::KeypadModifier;
    QString text;
    if (newKey == VK_ADD)
      text = QStringLiteral("+");
    else if (newKey == VK_SUBTRACT)
      text = QStringLiteral("-");
    else if (newKey == VK_MULTIPLY)
      text = QStringLiteral("*");
    else if (newKey == VK_DIVIDE)
      text = QStringLiteral("/");
    else if (newKey >= VK_NUMPAD0 && newKey <= VK_NUMPAD9)
      text = QString(QChar(u'0' + (newKey - VK_NUMPAD0)));
    else if ((newKey >= '0' && newKey <= '9') || (newKey >= 'A' && newKey <= 'Z'))
      text = QString(QChar(newKey));
    QKeyEvent replacement(QEvent::KeyPress, qtKey, modifiers, text, keyEvent->isAutoRepeat());
    QPointer<QObject> target(watched);
    inRewrite_ = true;
    QCoreApplication::sendEvent(target, &replacement);
    inRewrite_ = false;
    return true;
  }

  // While the rewritten key is delivered: it is not handed to the handler again.
  bool inRewrite_ = false;
};

TMessageFilter* Filter() {
  static QPointer<TMessageFilter> filter;
  if (!filter && QCoreApplication::instance()) {
    filter = new TMessageFilter();
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }
  return filter.data();
}

}  // namespace

const TMessageEvent& ApplicationOnMessage() {
  return Handler();
}

void SetApplicationOnMessage(TMessageEvent handler) {
  Handler() = std::move(handler);
  if (Handler()) Filter();
}
