/* Records a sound server's sink monitor for scripts/measure-sync.sh, with the server's own timing
 * of every sample. A monitor hands its samples over before the sink has played them (by the
 * sink's latency), and they then wait in the record stream's buffer: neither the moment a chunk
 * is read nor the moment it was handed over is the moment it was heard. The record stream's
 * time (pa_stream_get_time) is the position of the sample being played out right now, so the
 * recorder logs it against the monotonic clock; the analysis finds when each recorded sample
 * was heard from those pairs.
 *
 *   monitor-recorder SOURCE OUT [--clicks]
 *
 * writes OUT.raw (mono float32 at 48000 Hz) and OUT.times, one line per read:
 *   monotonic-seconds stream-seconds frames-in-file read-index-frames latency-ms sink-ms source-ms
 * (latency negative: the samples read were not yet played). With --clicks it also plays a click
 * every half second on the default sink and logs, in OUT.clicks, its own playback stream's time
 * against the monotonic clock ("monotonic-seconds stream-seconds"): a known signal to check the
 * recording's accounting against. Stops on SIGTERM or SIGINT. */
#include <pulse/pulseaudio.h>

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kRate = 48000, kClickEvery = kRate / 2, kClickFrames = 240 };

static volatile sig_atomic_t stopping = 0;
static FILE *raw, *times, *clicks;
static long long framesInFile = 0, clickFrames = 0;
static pa_stream *record, *play;

static void on_signal(int sig) {
  (void)sig;
  stopping = 1;
}

static double monotonic(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static void on_read(pa_stream *s, size_t bytes, void *unused) {
  (void)bytes;
  (void)unused;
  const void *data;
  size_t size;
  while (pa_stream_readable_size(s) > 0 && pa_stream_peek(s, &data, &size) == 0 && size > 0) {
    if (data) {
      fwrite(data, 1, size, raw);
    } else { /* a hole: silence keeps the file on the stream's timeline */
      static const float zero[1024];
      for (size_t left = size; left > 0;) {
        size_t n = left < sizeof zero ? left : sizeof zero;
        fwrite(zero, 1, n, raw);
        left -= n;
      }
    }
    framesInFile += (long long)(size / sizeof(float));
    pa_stream_drop(s);
  }
  pa_usec_t now = 0, latency = 0;
  int negative = 0;
  const pa_timing_info *info = pa_stream_get_timing_info(s);
  if (!info || pa_stream_get_time(s, &now) < 0 || pa_stream_get_latency(s, &latency, &negative) < 0) return;
  fprintf(times, "%.6f %.6f %lld %lld %.3f %.3f %.3f\n", monotonic(), (double)now / 1e6, framesInFile,
          (long long)(info->read_index / (int64_t)sizeof(float)), (negative ? -1.0 : 1.0) * (double)latency / 1e3,
          (double)info->sink_usec / 1e3, (double)info->source_usec / 1e3);
}

static void on_write(pa_stream *s, size_t bytes, void *unused) {
  (void)unused;
  void *data = NULL;
  size_t size = bytes;
  if (pa_stream_begin_write(s, &data, &size) < 0 || !data) return;
  float *out = data;
  const size_t frames = size / sizeof(float);
  for (size_t i = 0; i < frames; ++i, ++clickFrames) {
    const long long into = clickFrames % kClickEvery;
    out[i] = into < kClickFrames ? (float)(0.8 * sin(2.0 * M_PI * 2000.0 * (double)into / kRate)) : 0.0f;
  }
  pa_stream_write(s, data, frames * sizeof(float), NULL, 0, PA_SEEK_RELATIVE);
  pa_usec_t now = 0;
  if (pa_stream_get_time(s, &now) == 0) fprintf(clicks, "%.6f %.6f\n", monotonic(), (double)now / 1e6);
}

static pa_stream *open_stream(pa_context *context, const char *name, pa_stream_direction_t direction,
                              const char *device) {
  const pa_sample_spec spec = {PA_SAMPLE_FLOAT32LE, kRate, 1};
  pa_stream *s = pa_stream_new(context, name, &spec, NULL);
  /* The clicks get a roomy buffer, safe from underruns on a busy machine; the record stream
   * hands over every 5 ms. */
  const pa_buffer_attr attr = {(uint32_t)-1, (uint32_t)(kRate / 10 * sizeof(float)), (uint32_t)-1, (uint32_t)-1,
                               (uint32_t)(kRate / 200 * sizeof(float))};
  const pa_stream_flags_t flags =
      PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY;
  int ok = direction == PA_STREAM_RECORD ? pa_stream_connect_record(s, device, &attr, flags)
                                         : pa_stream_connect_playback(s, device, &attr, flags, NULL, NULL);
  if (ok < 0) {
    fprintf(stderr, "monitor-recorder: %s: %s\n", name, pa_strerror(pa_context_errno(context)));
    exit(1);
  }
  return s;
}

static void on_context(pa_context *context, void *userdata) {
  const char **args = userdata;
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      record = open_stream(context, "sync recorder", PA_STREAM_RECORD, args[0]);
      pa_stream_set_read_callback(record, on_read, NULL);
      if (args[1]) {
        play = open_stream(context, "sync clicks", PA_STREAM_PLAYBACK, NULL);
        pa_stream_set_write_callback(play, on_write, NULL);
      }
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      fprintf(stderr, "monitor-recorder: %s\n", pa_strerror(pa_context_errno(context)));
      exit(1);
    default: break;
  }
}

static FILE *open_out(const char *base, const char *ending, const char *mode) {
  char path[4096];
  snprintf(path, sizeof path, "%s%s", base, ending);
  FILE *f = fopen(path, mode);
  if (!f) {
    perror(path);
    exit(1);
  }
  return f;
}

int main(int argc, char **argv) {
  if (argc < 3 || (argc == 4 && strcmp(argv[3], "--clicks") != 0) || argc > 4) {
    fprintf(stderr, "usage: monitor-recorder SOURCE OUT [--clicks]\n");
    return 2;
  }
  const char *args[2] = {argv[1], argc == 4 ? "clicks" : NULL};
  raw = open_out(argv[2], ".raw", "wb");
  times = open_out(argv[2], ".times", "w");
  if (args[1]) clicks = open_out(argv[2], ".clicks", "w");
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal; /* no SA_RESTART: the poll returns and the loop sees the flag */
  sigaction(SIGTERM, &sa, NULL);
  sigaction(SIGINT, &sa, NULL);

  pa_mainloop *loop = pa_mainloop_new();
  pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "sync recorder");
  pa_context_set_state_callback(context, on_context, args);
  if (pa_context_connect(context, NULL, PA_CONTEXT_NOAUTOSPAWN, NULL) < 0) {
    fprintf(stderr, "monitor-recorder: no sound server\n");
    return 1;
  }
  while (!stopping && pa_mainloop_iterate(loop, 1, NULL) >= 0) {
  }
  fclose(raw);
  fclose(times);
  if (clicks) fclose(clicks);
  return 0;
}
