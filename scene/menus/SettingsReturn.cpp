#include "scene/menus/SettingsReturn.h"

#include "scene/calibration/LatencyCalibration.h"
#include "scene/menus/SettingsPanel.h"

void SettingsReturn::OnEnable() {
  if (!LatencyCalibration::returnToSettings || !settings) return;
  LatencyCalibration::returnToSettings = false;
  settings->Open();
}
