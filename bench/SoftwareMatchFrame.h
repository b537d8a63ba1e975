// The software-rendered match frame the render benchmarks time: the bundled song "Sunrise
// Drive" played headless by the autoplayer until its music reaches a given second, and a
// 540 x 960 offscreen target with a renderer that has drawn the frame once, so textures and
// texts are made before timing. The run's data folder is removed and console logging restored
// when it goes. RB_FRAME_PNG=FILE keeps the last frame drawn as a PNG, to compare the picture
// before and after a change to the renderer.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchAssets.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/OffscreenTarget.h"
#include "engine/render/sdl/Renderer.h"
#include "music/MusicManager.h"
#include "scene/run/HeadlessRun.h"

class SoftwareMatchFrame {
 public:
  // Plays to `musicSeconds`; `prepare` (if any) runs on the match before the first frame.
  template <typename Prepare>
  SoftwareMatchFrame(double musicSeconds, Prepare prepare)
      : data_(std::filesystem::temp_directory_path() / ("rallybeat-frame-bench-" + std::to_string(::getpid()))) {
    engine::Log::SetConsole(false);
    HeadlessRunOptions options;
    options.assetsDir = BenchAssets();
    options.song = "Sunrise Drive";
    options.startDirectly = true;
    options.dataDir = data_;
    options.player.autoplay = true;
    match_ = std::make_unique<HeadlessRun>(options);
    if (!match_->Load(&error_)) return;
    const auto* music = match_->scene().FindOne<MusicManager>();
    while (music->delayedAudioSource->Position() < musicSeconds && match_->Step()) {
    }
    prepare(*match_);
    renderer_ = std::make_unique<engine::Renderer>(target_);
    Draw();
  }
  explicit SoftwareMatchFrame(double musicSeconds) : SoftwareMatchFrame(musicSeconds, [](HeadlessRun&) {}) {}

  ~SoftwareMatchFrame() {
    if (const char* png = std::getenv("RB_FRAME_PNG"); png && renderer_) target_.SavePng(png);
    renderer_.reset();
    match_.reset();
    std::filesystem::remove_all(data_);
    engine::Log::SetConsole(true);
  }
  SoftwareMatchFrame(const SoftwareMatchFrame&) = delete;
  SoftwareMatchFrame& operator=(const SoftwareMatchFrame&) = delete;

  // Empty when the match loaded; else why it did not.
  const std::string& error() const { return error_; }
  void Draw() { renderer_->Render(&match_->scene()); }
  const engine::Renderer& renderer() const { return *renderer_; }

 private:
  std::filesystem::path data_;
  std::string error_;
  std::unique_ptr<HeadlessRun> match_;
  engine::OffscreenTarget target_{540, 960};
  std::unique_ptr<engine::Renderer> renderer_;
};
