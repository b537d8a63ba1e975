// The identifiers of outside services that a build carries in its identifiers file
// ("MyIdsData.json"): one JSON object whose members are these fields. A member the file leaves
// out (or gives a value of the wrong type) stays empty; members it does not know are ignored.
#pragma once

#include <string>

struct MyIds {
  std::string ironsourceAndroidId;
  std::string ironsourceIosId;
  std::string adMobAndroidId;
  std::string adMobIosId;
  std::string usageDesriptionForNSLocationUsage;
  bool doIUseNonExemptEncryption = false;

  // The record in `text`; text that is not a JSON object gives an empty record.
  static MyIds FromJsonText(const std::string& text);
};
