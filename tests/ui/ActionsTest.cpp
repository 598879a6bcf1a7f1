/*
 * Tests TAction and TActionList under a Qt application. Each fixture has a TScriptedServices that
 * records the message boxes shown, and a list that the actions are created on. The tests cover
 * Execute together with OnUpdate and visibility, an exception thrown by a handler, shortcut
 * lookup, the QAction that mirrors an action, the Changed signal, and how actions join and leave
 * the list.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/rtl/Exception.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

class Actions : public testing::Test {
 protected:
  void SetUp() override { QtTestApp(); }
  TScriptedServices services;
  TActionList list;
};

TEST_F(Actions, ExecuteUpdatesFirstAndRunsOnlyWhenEnabled) {
  auto* action = new TAction(&list);
  bool allow = false;
  int runs = 0;
  action->OnUpdate = [&](TAction* a) { a->SetEnabled(allow); };
  action->OnExecute = [&](TAction*) { ++runs; };
  // OnUpdate runs first and disables the action, so OnExecute is not reached and Execute reports
  // false.
  EXPECT_FALSE(action->Execute());
  allow = true;
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(runs, 1);
  // With OnUpdate cleared the action stays enabled, so only being hidden makes Execute return
  // false here.
  action->OnUpdate = nullptr;
  action->SetVisible(false);
  EXPECT_FALSE(action->Execute());
}

TEST_F(Actions, AnExceptionInTheHandlerGoesToTheErrorBox) {
  auto* action = new TAction(&list);
  action->OnExecute = [](TAction*) { throw EDatabaseError(u"Unsuccessful execution"); };
  // Execute still returns true: the exception is caught and becomes one error box carrying its
  // message.
  EXPECT_TRUE(action->Execute());
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Error");
  EXPECT_EQ(services.MessageBoxes[0].Text, u"Unsuccessful execution");
}

TEST_F(Actions, ShortCutRunsTheMatchingEnabledAction) {
  auto* print = new TAction(&list);
  print->SetName(u"acImprimir");
  print->SetShortCut(ShortCut('P', {ssCtrl}));
  int printed = 0;
  print->OnExecute = [&](TAction*) { ++printed; };
  // IsShortCut both matches and runs the action, so printed counts this call; the disabled attempt
  // leaves it at 1.
  EXPECT_TRUE(list.IsShortCut('P', {ssCtrl}));
  EXPECT_FALSE(list.IsShortCut('P', {}));
  print->SetEnabled(false);
  EXPECT_FALSE(list.IsShortCut('P', {ssCtrl}));
  EXPECT_EQ(printed, 1);
  // Lookup by name ignores case.
  EXPECT_EQ(list.FindAction(u"ACIMPRIMIR"), print);
  EXPECT_EQ(ShortCutToKeySequence(ShortCut('P', {ssCtrl})), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(ShortCutToKeySequence(ShortCut(VK_NEXT)), QKeySequence(Qt::Key_PageDown));
}

TEST_F(Actions, QtActionFollowsTheActionAndTriggersIt) {
  list.SetImages({QIcon(), QIcon()});
  auto* action = new TAction(&list);
  action->SetCaption(u"&Imprimir");
  action->SetHint(u"Imprimir el informe");
  QAction* qt = action->QtAction();
  EXPECT_EQ(qt->text(), QStringLiteral("&Imprimir"));
  EXPECT_EQ(qt->toolTip(), QStringLiteral("Imprimir el informe"));
  action->SetEnabled(false);
  EXPECT_FALSE(qt->isEnabled());
  action->SetEnabled(true);
  int runs = 0;
  action->OnExecute = [&](TAction*) { ++runs; };
  // Triggering the QAction runs the action's OnExecute.
  qt->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(Actions, ChangedIsSignalledOnlyForRealChanges) {
  auto* action = new TAction(&list);
  int changes = 0;
  QObject::connect(action, &TAction::Changed, [&] { ++changes; });
  action->SetCaption(u"Imprimir");
  action->SetCaption(u"Imprimir");
  action->SetEnabled(true);  // already enabled
  action->SetEnabled(false);
  action->SetImageIndex(-1);  // already none
  action->SetHint(u"");
  // Only the first caption and the disable count. Repeating a caption, enabling an enabled action,
  // setting -1 again and clearing an empty hint signal nothing.
  EXPECT_EQ(changes, 2);
}

TEST_F(Actions, ListFreesItsActionsAndAFreedActionLeavesTheList) {
  auto* a = new TAction(&list);
  auto* b = new TAction(&list);
  EXPECT_EQ(list.ActionCount(), 2);
  delete a;
  // Deleting an action takes it out of the list, and UpdateActions then reaches only the one left.
  EXPECT_EQ(list.ActionCount(), 1);
  EXPECT_EQ(list.Actions(0), b);
  int updates = 0;
  b->OnUpdate = [&](TAction*) { ++updates; };
  list.UpdateActions();
  EXPECT_EQ(updates, 1);
}

}  // namespace
