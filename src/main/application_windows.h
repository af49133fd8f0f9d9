// The program's four windows, created in their start-up order: the main window, the
// proxy window, the wait dialog and the info dialog; and the application-wide
// settings that go before them.
#pragma once

#include "main/info_form.h"
#include "main/main_form.h"
#include "main/proxy_form.h"
#include "main/wait_form.h"

namespace pelmora {

// Sets the application's name, maker and icon.
void configure_application();

struct ApplicationWindows {
  ApplicationWindows(const SettingsStore& store, SecretStore& secrets);
  // The workers end first (or their time runs out), before the windows after the main
  // window go.
  ~ApplicationWindows();
  ApplicationWindows(const ApplicationWindows&) = delete;
  ApplicationWindows& operator=(const ApplicationWindows&) = delete;

  T_mainForm _mainForm;
  T_proxyForm _proxyForm;
  T_waitForm _waitForm;
  T_InfoForm _InfoForm;
};

}  // namespace pelmora
