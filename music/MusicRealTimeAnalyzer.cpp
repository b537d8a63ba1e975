/*
 * Each fixed step fills samples, folds them into freqBand, adds the band total to musicSpeed and
 * lets bandBuffer follow; each stage reads what an earlier one wrote, so their order matters. Each
 * total is also queued with a due time, and the frame update takes it back off musicSpeed once
 * that has passed.
 */
#include "music/MusicRealTimeAnalyzer.h"

#include <algorithm>
#include <span>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "music/MusicManager.h"

void MusicRealTimeAnalyzer::OnCreate() {
  if (auto* audio = engine().GetSystem<engine::AudioSystem>()) {
    engine::AudioConfiguration configuration = audio->GetConfiguration();
    configuration.sampleRate = kOutputRate;
    audio->Reset(configuration);
  }
  // Room for 2 s of the usual fixed steps; more only if the step is made much shorter.
  pending_.resize(256);
}

void MusicRealTimeAnalyzer::OnStart() {
  const auto* music = gameObject().GetComponent<MusicManager>();
  RB_ASSERT(music != nullptr && music->delayedAudioSource != nullptr,
            "MusicRealTimeAnalyzer on '" + gameObject().name() + "' needs the music manager's player on its object");
  // Taken at start rather than at creation, because the music manager makes its player in its own
  // OnCreate.
  audioSource = music->delayedAudioSource;
}

void MusicRealTimeAnalyzer::OnFixedStep() {
  GetAudioSpectrum();
  MakeFrequencyBands();
  CalculateMusicTempo();
  BandBuffer();
}

void MusicRealTimeAnalyzer::OnFrame() { ExpireTempo(); }

void MusicRealTimeAnalyzer::GetAudioSpectrum() { audioSource->GetSpectrumData(std::span<float>(samples), 0); }

void MusicRealTimeAnalyzer::MakeFrequencyBands() {
  int count = 0;
  for (int i = 0; i < kBands; ++i) {
    int binsInBand = 1 << (i + 1);
    // Widths of 2, 4, 8 and so on up to 256 add up to 510; two more bins in the last band cover
    // all 512.
    if (i == kBands - 1) binsInBand += 2;
    float sum = 0.0f;
    for (int k = count; k < count + binsInBand; ++k)
      sum += samples[static_cast<std::size_t>(k)] * static_cast<float>(k + 1);
    count += binsInBand;
    // count is now the band's upper edge, so the weighted sum is divided by that, not by the
    // width. Two bins of 0.1 in the first band give (0.1 + 0.2) / 2 x 10 = 1.5.
    freqBand[static_cast<std::size_t>(i)] = sum / static_cast<float>(count) * 10.0f;
  }
}

void MusicRealTimeAnalyzer::CalculateMusicTempo() {
  float stepTotal = 0.0f;
  for (float band : freqBand) {
    musicSpeed += band;
    stepTotal += band;
  }
  UpdateMusicTempo(stepTotal);
}

void MusicRealTimeAnalyzer::UpdateMusicTempo(float speed) {
  if (pendingCount_ == pending_.size()) {
    // Unwrap the ring into a larger one.
    std::vector<PendingSubtraction> larger(pending_.size() * 2);
    // Copies oldest first: in a full ring of 4 starting at slot 3, slots 3, 0, 1, 2 move to 0, 1,
    // 2, 3.
    for (std::size_t i = 0; i < pendingCount_; ++i) larger[i] = pending_[(pendingFirst_ + i) % pending_.size()];
    pending_ = std::move(larger);
    pendingFirst_ = 0;
  }
  pending_[(pendingFirst_ + pendingCount_) % pending_.size()] = {time().time() + kTempoWindow, speed};
  ++pendingCount_;
}

void MusicRealTimeAnalyzer::ExpireTempo() {
  const double now = time().time();
  // All entries wait equally long, so they fall due in queue order and the loop can stop at the
  // first that is not. While game time stands still, nothing expires.
  while (pendingCount_ > 0 && pending_[pendingFirst_].due <= now) {
    musicSpeed -= pending_[pendingFirst_].speed;
    pendingFirst_ = (pendingFirst_ + 1) % pending_.size();
    --pendingCount_;
  }
}

void MusicRealTimeAnalyzer::BandBuffer() {
  for (std::size_t i = 0; i < kBands; ++i) {
    if (freqBand[i] > bandBuffer[i]) {
      bandBuffer[i] = freqBand[i];
    } else if (freqBand[i] < bandBuffer[i]) {
      // The decrement keeps growing while a band falls; the buffer stops at 0 rather than
      // running off to minus infinity.
      bandBuffer[i] = std::max(0.0f, bandBuffer[i] - bufferDecrease[i]);
      // Starting at 0.01, successive falls take off 0.01, 0.012 and 0.0144. A decrement of zero
      // stays zero, and the buffer then holds its peak.
      bufferDecrease[i] *= kDecreaseGrowth;
    }
  }
}
