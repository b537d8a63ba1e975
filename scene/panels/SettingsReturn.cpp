/*
 * Reopens the settings panel on enable when the calibration's flag asks for it, clearing the flag
 * first so one request opens it once.
 */
#include "scene/panels/SettingsReturn.h"

#include "scene/calibration/LatencyCalibration.h"
#include "scene/panels/SettingsPanel.h"

void SettingsReturn::OnEnable() {
  if (!LatencyCalibration::returnToSettings || !settings) return;
  LatencyCalibration::returnToSettings = false;
  settings->Open();
}
