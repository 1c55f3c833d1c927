// A message box on the screen, waiting for its answer, whether the boxes
// are scripted or the platform has no screen: what ShowMessageBox shows
// when someone is there to answer.
#pragma once
#include "message_box.h"

int ShowMessageBoxWindow(const MessageBoxRequest &request);
