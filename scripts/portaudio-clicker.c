/* Plays a click every half second through PortAudio, for scripts/measure-sync.sh
 * --check-portaudio, and logs when PortAudio says each buffer will be heard: the other timing
 * source we could drive the heard clock from, set against the same recording of the sink's
 * monitor as the libpulse stream time.
 *
 *   portaudio-clicker OUT [LATENCY-SECONDS [FRAMES-PER-BUFFER]]
 *
 * Debian's PortAudio has no PulseAudio host API; it reaches the sound server through ALSA's
 * "pulse" plugin, so the clicker opens the ALSA device named "pulse" (not "default", which
 * routes to the server only while a hook finds one running). Mono float32 at 48000 Hz, the
 * asked-for latency (0.1 s unless told) and buffer size (480 frames unless told).
 *
 * Writes OUT.clicks, one line per callback: "monotonic-seconds stream-seconds", the moment the
 * buffer's first frame is heard (its outputBufferDacTime, moved onto CLOCK_MONOTONIC) and that
 * frame's place in the output (frames handed over before it / 48000). OUT.portaudio gets one
 * line per callback of the raw figures:
 *   monotonic realtime currentTime outputBufferDacTime Pa_GetStreamTime first-frame status-flags
 * and a summary on stderr: which clock PortAudio's times are on, the stream's reported output
 * latency, and how far ahead of currentTime the DAC times lie. Stops on SIGTERM or SIGINT. */
#include <portaudio.h>

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kRate = 48000, kClickEvery = kRate / 2, kClickFrames = 240 };

static volatile sig_atomic_t stopping = 0;
static FILE *clicks, *details;
static PaStream *stream;
static long long framesOut = 0;
static long callbacks = 0, underflows = 0, dacNotAhead = 0;
static double aheadMin = 1e9, aheadMax = -1e9, aheadSum = 0.0;
/* PortAudio's times are on CLOCK_REALTIME or CLOCK_MONOTONIC, depending on its build and on the
 * ALSA plugin's timestamps; the first callback finds out which, by which one currentTime reads. */
static clockid_t paClock = (clockid_t)-1;

static void on_signal(int sig) {
  (void)sig;
  stopping = 1;
}

static double read_clock(clockid_t id) {
  struct timespec ts;
  clock_gettime(id, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static int on_buffer(const void *input, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *time,
                     PaStreamCallbackFlags flags, void *unused) {
  (void)input;
  (void)unused;
  /* The two clocks read back to back, monotonic on both sides: their offset, within a few us. */
  const double before = read_clock(CLOCK_MONOTONIC);
  const double real = read_clock(CLOCK_REALTIME);
  const double after = read_clock(CLOCK_MONOTONIC);
  const double mono = 0.5 * (before + after);
  if (paClock == (clockid_t)-1) {
    if (fabs(time->currentTime - real) < 1.0)
      paClock = CLOCK_REALTIME;
    else if (fabs(time->currentTime - mono) < 1.0)
      paClock = CLOCK_MONOTONIC;
    else {
      fprintf(stderr,
              "portaudio-clicker: currentTime %.6f is on neither CLOCK_REALTIME (%.6f) nor CLOCK_MONOTONIC (%.6f)\n",
              time->currentTime, real, mono);
      stopping = 1;
      return paAbort;
    }
  }
  const double toMono = paClock == CLOCK_REALTIME ? mono - real : 0.0;
  fprintf(details, "%.6f %.6f %.6f %.6f %.6f %lld %lu\n", mono, real, time->currentTime, time->outputBufferDacTime,
          Pa_GetStreamTime(stream), framesOut, (unsigned long)flags);
  fprintf(clicks, "%.6f %.6f\n", time->outputBufferDacTime + toMono, (double)framesOut / kRate);
  const double ahead = time->outputBufferDacTime - time->currentTime;
  ++callbacks;
  if (flags & paOutputUnderflow) ++underflows;
  if (ahead <= 0.0) ++dacNotAhead;
  if (ahead < aheadMin) aheadMin = ahead;
  if (ahead > aheadMax) aheadMax = ahead;
  aheadSum += ahead;

  float *out = output;
  for (unsigned long i = 0; i < frames; ++i, ++framesOut) {
    const long long into = framesOut % kClickEvery;
    out[i] = into < kClickFrames ? (float)(0.8 * sin(2.0 * M_PI * 2000.0 * (double)into / kRate)) : 0.0f;
  }
  return paContinue;
}

static FILE *open_out(const char *base, const char *ending) {
  char path[4096];
  snprintf(path, sizeof path, "%s%s", base, ending);
  FILE *f = fopen(path, "w");
  if (!f) {
    perror(path);
    exit(1);
  }
  return f;
}

static void check(PaError error, const char *what) {
  if (error == paNoError) return;
  fprintf(stderr, "portaudio-clicker: %s: %s\n", what, Pa_GetErrorText(error));
  exit(1);
}

int main(int argc, char **argv) {
  if (argc < 2 || argc > 4) {
    fprintf(stderr, "usage: portaudio-clicker OUT [LATENCY-SECONDS [FRAMES-PER-BUFFER]]\n");
    return 2;
  }
  const double latency = argc > 2 ? atof(argv[2]) : 0.1;
  const unsigned long perBuffer = argc > 3 ? strtoul(argv[3], NULL, 10) : 480;
  clicks = open_out(argv[1], ".clicks");
  details = open_out(argv[1], ".portaudio");
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigaction(SIGTERM, &sa, NULL);
  sigaction(SIGINT, &sa, NULL);

  check(Pa_Initialize(), "Pa_Initialize");
  PaDeviceIndex device = paNoDevice;
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo *info = Pa_GetDeviceInfo(i);
    const PaHostApiInfo *host = Pa_GetHostApiInfo(info->hostApi);
    if (host->type == paALSA && strcmp(info->name, "pulse") == 0 && info->maxOutputChannels > 0) device = i;
  }
  if (device == paNoDevice) {
    fprintf(stderr, "portaudio-clicker: PortAudio has no ALSA output device named \"pulse\"\n");
    return 1;
  }
  const PaStreamParameters params = {device, 1, paFloat32, latency, NULL};
  check(Pa_OpenStream(&stream, NULL, &params, kRate, perBuffer, paClipOff, on_buffer, NULL), "Pa_OpenStream");
  const PaStreamInfo *info = Pa_GetStreamInfo(stream);
  fprintf(stderr,
          "portaudio-clicker: %s on ALSA \"pulse\", asked for %.0f ms latency and %lu-frame buffers; reported output "
          "latency %.1f ms\n",
          Pa_GetVersionText(), latency * 1e3, perBuffer, info->outputLatency * 1e3);
  check(Pa_StartStream(stream), "Pa_StartStream");
  const double startStreamTime = Pa_GetStreamTime(stream), startReal = read_clock(CLOCK_REALTIME),
               startMono = read_clock(CLOCK_MONOTONIC);
  while (!stopping && Pa_IsStreamActive(stream) == 1) Pa_Sleep(20);
  Pa_StopStream(stream);
  Pa_CloseStream(stream);
  Pa_Terminate();
  fclose(clicks);
  fclose(details);

  fprintf(
      stderr,
      "portaudio-clicker: Pa_GetStreamTime read %.6f with CLOCK_REALTIME %.6f and CLOCK_MONOTONIC %.6f: it is on %s\n",
      startStreamTime, startReal, startMono,
      fabs(startStreamTime - startReal) < 1.0   ? "CLOCK_REALTIME"
      : fabs(startStreamTime - startMono) < 1.0 ? "CLOCK_MONOTONIC"
                                                : "neither");
  if (callbacks == 0) {
    fprintf(stderr, "portaudio-clicker: no callback ran\n");
    return 1;
  }
  fprintf(stderr,
          "portaudio-clicker: %ld callbacks, currentTime on %s; outputBufferDacTime minus currentTime: "
          "mean %.1f ms, min %.1f, max %.1f, not ahead %ld times; underflows %ld\n",
          callbacks, paClock == CLOCK_REALTIME ? "CLOCK_REALTIME" : "CLOCK_MONOTONIC", aheadSum / callbacks * 1e3,
          aheadMin * 1e3, aheadMax * 1e3, dacNotAhead, underflows);
  return 0;
}
