#include "match/TutorialManager.h"

namespace Halvex {

void TutorialManager::ShowTutorial() {}

}  // namespace Halvex
