// What the game says when the X server refuses one of its own requests.
// The error handler itself needs a server; what it decides does not.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/x_connection.h"

namespace {

// Refusals on the game's own connection: a failed question is no news, any
// other kind is reported the first time only, each kind on its own.
TEST(XErrors, EachKindOfRefusalIsReportedOnce) {
  XConnectionState state{};
  struct {
    int request, error;
    bool reported;
  } cases[] = {
      {X_GetProperty, BadWindow, false},         // a window gone between two questions
      {X_GetWindowAttributes, BadWindow, false},
      {X_SendEvent, BadWindow, true},           // the full-screen request refused
      {X_SendEvent, BadWindow, false},          // and again: already said
      {X_SendEvent, BadValue, true},            // another error of the same request
      {X_ConfigureWindow, BadWindow, true},     // a window move refused
      {X_ConfigureWindow, BadWindow, false},
      {140, BadValue, false},                   // an extension's question (RandR's monitors)
      {X_ChangeProperty, BadAtom, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReportOurXError(state, c.request, c.error), c.reported) << c.request << "/" << c.error;
  // More kinds than are remembered: still each reported, never a crash.
  for (int e = 1; e < 60; e++) EXPECT_TRUE(ReportOurXError(state, X_ChangeWindowAttributes, e)) << e;
}

TEST(XErrors, TheMessageNamesTheRequestAndTheError) {
  EXPECT_EQ(DescribeXError(X_SendEvent, BadWindow), "the X server refused request 25 (BadWindow)");
  EXPECT_EQ(DescribeXError(X_ConfigureWindow, BadMatch), "the X server refused request 12 (BadMatch)");
  EXPECT_EQ(DescribeXError(X_PutImage, 0), "the X server refused request 72 (error 0)");
  EXPECT_EQ(DescribeXError(150, 170), "the X server refused request 150 (error 170)");
}

}  // namespace
