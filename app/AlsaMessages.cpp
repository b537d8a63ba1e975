#include "app/AlsaMessages.h"

#include <alsa/asoundlib.h>

namespace app {

namespace {

// ALSA's handler type is C-variadic; the messages are dropped unread.
void Drop(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/, ...) {}

}  // namespace

void AlsaMessages::Silence() {
  // SDL opens the same libasound.so.2, so the handler holds for its device search too.
  snd_lib_error_set_handler(&Drop);
}

}  // namespace app
