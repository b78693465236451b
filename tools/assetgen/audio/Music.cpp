#include "tools/assetgen/audio/Music.h"

#include "common/ResourceInventory.h"
#include "tools/assetgen/Random.h"
#include "tools/assetgen/audio/Mp3Encoder.h"
#include "tools/assetgen/audio/Synth.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace assetgen {

namespace {

// One track's score. Chords are scale degrees (0 = tonic) of the key, one per bar; the song
// plays the progression as many times as needed to fill `bars`.
struct Score {
    const char* name;
    float bpm;
    int tonic;                // MIDI note of the key's tonic in the bass octave
    std::array<int, 7> scale; // semitones above the tonic
    std::vector<int> chords;  // chord root degree per bar
    int bars;
    const char* kick; // 16-step drum rows per bar ('x' hit)
    const char* snare;
    const char* hat;
    const char* bassRhythm; // 16 steps: 'r' root, 'f' fifth, 'o' octave, '.' rest
    int arpSteps;           // arpeggio notes per bar (0: none)
    float leadDuty;
    float energy; // 0..1: melody density and drum volume
    uint64_t seed;
};

const Score kScores[] = {
    // Menu: slow, hopeful A minor with a soft arpeggio; 12 bars at 92 bpm, 31 s.
    {"bgm_menu.mp3",
     92,
     45,
     {0, 2, 3, 5, 7, 8, 10},
     {0, 5, 2, 6, 0, 5, 3, 4},
     12,
     "x.......x.......",
     "........x.......",
     "..x...x...x...x.",
     "r.......f...o...",
     16,
     0.5f,
     0.35f,
     11},
    // First battle theme: driving E minor, 24 bars at 140 bpm, 41 s; played once.
    {"bgm_game.mp3",
     140,
     40,
     {0, 2, 3, 5, 7, 8, 10},
     {0, 5, 6, 4, 0, 5, 3, 4},
     24,
     "x.....x.x.......",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     "r.r.o.r.r.f.o.r.",
     8,
     0.25f,
     0.7f,
     23},
    // Second battle theme: bright D dorian, 24 bars at 152 bpm, 38 s; loops.
    {"bgm_game2.mp3",
     152,
     38,
     {0, 2, 3, 5, 7, 9, 10},
     {0, 3, 0, 6, 5, 3, 4, 4},
     24,
     "x...x...x...x.x.",
     "....x.......x..x",
     "xxx.xxx.xxx.xxxx",
     "r.o.r.o.f.o.r.o.",
     16,
     0.25f,
     0.85f,
     37},
    // Boss: tense C harmonic minor with a pounding bass, 24 bars at 168 bpm, 34 s; loops.
    {"bgm_boss.mp3",
     168,
     36,
     {0, 2, 3, 5, 7, 8, 11},
     {0, 0, 5, 4, 0, 1, 5, 4},
     24,
     "x.x.x.x.x.x.x.x.",
     "....x.......x.x.",
     "x.xxx.xxx.xxx.xx",
     "rrrrfffforrrffoo",
     16,
     0.5f,
     1.0f,
     41},
};

int degreeNote(const Score& s, int degree, int octave) {
    const int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int idx = degree - oct * 7;
    return s.tonic + 12 * (octave + oct) + s.scale[static_cast<size_t>(idx)];
}

// Rhythm cells for a two-bar motif: 'x' starts a note, '-' holds it, '.' rests (eighth notes).
constexpr const char* kCalmRhythms[] = {"x---x-x-x-------", "x-x-x---x---x---", "x---x---x-x-x---"};
constexpr const char* kBusyRhythms[] = {"x-xxx-x-x-xxx---", "xx-xx-x-x-x-xx-x", "x-x-xx-xx-x-x---",
                                        "x-xx-xx-x-x-xxx-"};

void playDrums(Synth& s, const Score& score, float barStart, float step, int bar) {
    const float v = 0.12f + 0.16f * score.energy;
    for (int i = 0; i < 16; ++i) {
        const float t = barStart + i * step;
        // A fill of snares on the last beat of every eighth bar.
        const bool fill = bar % 8 == 7 && i >= 12 && score.energy > 0.5f;
        if (score.kick[i] == 'x')
            s.add({.wave = Wave::Sine,
                   .start = t,
                   .length = 0.14f,
                   .startHz = 150,
                   .endHz = 40,
                   .volume = v * 2.2f,
                   .curve = 1.4f});
        if (score.snare[i] == 'x' || (fill && i % 2 == 1))
            s.add({.wave = Wave::Noise,
                   .start = t,
                   .length = 0.12f,
                   .startHz = 7000,
                   .endHz = 3000,
                   .volume = v * 1.4f,
                   .curve = 2});
        if (score.hat[i] == 'x')
            s.add({.wave = Wave::Noise,
                   .start = t,
                   .length = 0.03f,
                   .startHz = 16000,
                   .endHz = 16000,
                   .volume = v * 0.6f,
                   .curve = 2});
    }
}

void playBass(Synth& s, const Score& score, float barStart, float step, int chord) {
    for (int i = 0; i < 16; ++i) {
        const char c = score.bassRhythm[i];
        if (c == '.') continue;
        int len = 1;
        while (i + len < 16 && score.bassRhythm[i + len] == '.') ++len;
        const int degree = chord + (c == 'f' ? 4 : 0) + (c == 'o' ? 7 : 0);
        const float hz = noteHz(degreeNote(score, degree, 0));
        s.add({.wave = Wave::Triangle,
               .start = barStart + i * step,
               .length = len * step * 0.95f,
               .startHz = hz,
               .endHz = hz,
               .volume = 0.34f,
               .curve = 0.4f});
    }
}

void playArp(Synth& s, const Score& score, float barStart, float barLength, int chord, int bar) {
    if (score.arpSteps == 0) return;
    const int shape[4] = {0, 2, 4, 7};
    const float len = barLength / score.arpSteps;
    for (int i = 0; i < score.arpSteps; ++i) {
        const int k = (bar % 2 == 0) ? i % 4 : 3 - i % 4;
        const float hz = noteHz(degreeNote(score, chord + shape[k], 2));
        s.add({.wave = Wave::Pulse,
               .start = barStart + i * len,
               .length = len * 0.9f,
               .startHz = hz,
               .endHz = hz,
               .volume = 0.07f,
               .duty = 0.125f,
               .curve = 1.2f});
    }
}

// The melody: two-bar motifs of chord tones and passing notes; each four-bar phrase states a
// motif, repeats it, and answers with a varied copy, so the tune has something to hum.
void playMelody(Synth& s, const Score& score, float step, float barLength) {
    Random r(score.seed);
    const bool busy = score.energy > 0.5f;
    for (int phrase = 0; phrase * 4 < score.bars; ++phrase) {
        const char* rhythm = busy ? kBusyRhythms[r.between(0, 3)] : kCalmRhythms[r.between(0, 2)];
        std::vector<int> motif;
        int degree = r.between(2, 6);
        for (int i = 0; i < 16; ++i) {
            degree += r.between(-2, 2);
            if (degree < 0) degree = 1;
            if (degree > 9) degree = 8;
            motif.push_back(degree);
        }
        for (int half = 0; half < 2; ++half) {
            const int firstBar = phrase * 4 + half * 2;
            for (int i = 0; i < 16; ++i) {
                const int bar = firstBar + i / 8;
                if (bar >= score.bars || rhythm[i] != 'x') continue;
                // Phrases in the middle of the song rest, so the arpeggio and drums carry it.
                if (score.bars >= 16 && phrase == 2 && i % 4 != 0) continue;
                int len = 1;
                while (i + len < 16 && rhythm[i + len] == '-') ++len;
                const int chord = score.chords[static_cast<size_t>(bar) % score.chords.size()];
                int d = motif[static_cast<size_t>(i)] + (half == 1 && i >= 8 ? 1 : 0);
                // Notes on the beat snap to the chord (root, third or fifth).
                if (i % 4 == 0) {
                    const int rel = ((d - chord) % 7 + 7) % 7;
                    if (rel != 0 && rel != 2 && rel != 4) d -= 1;
                }
                const float hz = noteHz(degreeNote(score, d, 2));
                const float t = bar * barLength + (i % 8) * 2 * step;
                s.add({.wave = Wave::Pulse,
                       .start = t,
                       .length = len * 2 * step * 0.92f,
                       .startHz = hz,
                       .endHz = hz,
                       .volume = 0.13f,
                       .duty = score.leadDuty,
                       .attack = 0.006f,
                       .curve = 0.6f,
                       .vibratoHz = 5.5f,
                       .vibratoDepth = 0.004f});
            }
        }
    }
}

Synth render(const Score& score) {
    const float barLength = 240.0f / score.bpm;
    const float step = barLength / 16;
    Synth s(Music::kSampleRate, score.bars * barLength);
    for (int bar = 0; bar < score.bars; ++bar) {
        const float start = bar * barLength;
        const int chord = score.chords[static_cast<size_t>(bar) % score.chords.size()];
        playDrums(s, score, start, step, bar);
        playBass(s, score, start, step, chord);
        playArp(s, score, start, barLength, chord, bar);
    }
    playMelody(s, score, step, barLength);
    s.lowPass(9000);
    s.normalise(0.8f);
    return s;
}

const Score* findScore(std::string_view name) {
    for (const Score& s : kScores)
        if (name == s.name) return &s;
    return nullptr;
}

} // namespace

bool Music::write(const std::string& dir, const std::string& lamePath) {
    for (const resources::Sound& sound : resources::kSounds) {
        if (!sound.music) continue;
        const Score* score = findScore(sound.name);
        if (score == nullptr) {
            std::fprintf(stderr, "assetgen: no score for %s\n", sound.name);
            return false;
        }
        const Synth track = render(*score);
        if (!Mp3Encoder::encode(lamePath, track.pcm16(), kSampleRate, dir + "/" + sound.name)) return false;
    }
    return true;
}

} // namespace assetgen
