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

// One track's score. Chords are scale degrees (0 = tonic) of the key, one per bar. The form lists
// the song's four-bar phrases by section, so a track of a minute and a half keeps changing:
//   'i' intro: bass, arpeggio and hats only        'a' verse: everything, the main tune
//   'b' bridge: the second progression and tune    'd' break: no kick or snare, a sparse tune
//   'l' lift: the verse a whole tone higher        'o' outro: the verse tune, drums thinning out
struct Score {
    const char* name;
    float bpm;
    int tonic;                // MIDI note of the key's tonic in the bass octave
    std::array<int, 7> scale; // semitones above the tonic
    std::vector<int> chords;  // chord root degree per bar of the verse
    std::vector<int> bridge;  // chord root degree per bar of the bridge
    const char* form;         // one letter per four-bar phrase, see above
    const char* kick;         // 16-step drum rows per bar ('x' hit)
    const char* snare;
    const char* hat;
    const char* bassRhythm; // 16 steps: 'r' root, 'f' fifth, 'o' octave, '.' rest
    int arpSteps;           // arpeggio notes per bar (0: none)
    float leadDuty;
    float energy; // 0..1: melody density and drum volume
    uint64_t seed;
    int endingBars = 0; // bars of a final held chord after the form (tracks that play once)
};

const Score kScores[] = {
    // Menu: slow, hopeful A minor with a soft arpeggio; 36 bars at 92 bpm, 94 s.
    {"bgm_menu.mp3",
     92,
     45,
     {0, 2, 3, 5, 7, 8, 10},
     {0, 5, 2, 6, 0, 5, 3, 4},
     {3, 4, 0, 5, 3, 6, 4, 4},
     "iaabdaalo",
     "x.......x.......",
     "........x.......",
     "..x...x...x...x.",
     "r.......f...o...",
     16,
     0.5f,
     0.35f,
     11},
    // First battle theme: driving E minor, 80 bars and a two-bar ending at 140 bpm, 141 s. It plays
    // once, so it outlasts the longest planet that starts it (planet 10: 128 s from the music's cue
    // to the stage clear, the autopilot's longest of seeds 1-4) and the end panel after it.
    {"bgm_game.mp3",
     140,
     40,
     {0, 2, 3, 5, 7, 8, 10},
     {0, 5, 6, 4, 0, 5, 3, 4},
     {5, 3, 6, 4, 5, 3, 4, 4},
     "iaabbadaabblaabbdlao",
     "x.....x.x.......",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     "r.r.o.r.r.f.o.r.",
     8,
     0.25f,
     0.7f,
     23,
     2},
    // Second battle theme: bright D dorian, 60 bars at 152 bpm, 95 s; loops.
    {"bgm_game2.mp3",
     152,
     38,
     {0, 2, 3, 5, 7, 9, 10},
     {0, 3, 0, 6, 5, 3, 4, 4},
     {3, 4, 5, 4, 3, 6, 4, 4},
     "aabbadaabbdllaa",
     "x...x...x...x.x.",
     "....x.......x..x",
     "xxx.xxx.xxx.xxxx",
     "r.o.r.o.f.o.r.o.",
     16,
     0.25f,
     0.85f,
     37},
    // Boss: tense C harmonic minor with a pounding bass, 64 bars at 168 bpm, 91 s; loops.
    {"bgm_boss.mp3",
     168,
     36,
     {0, 2, 3, 5, 7, 8, 11},
     {0, 0, 5, 4, 0, 1, 5, 4},
     {5, 5, 1, 4, 5, 5, 1, 4},
     "aabbaddaabbllaaa",
     "x.x.x.x.x.x.x.x.",
     "....x.......x.x.",
     "x.xxx.xxx.xxx.xx",
     "rrrrfffforrrffoo",
     16,
     0.5f,
     1.0f,
     41},
};

/// The section letter of a bar.
char sectionOf(const Score& s, int bar) {
    return s.form[bar / 4];
}

int barCount(const Score& s) {
    return 4 * static_cast<int>(std::string_view(s.form).size());
}

/// The chord root of a bar: the bridge's progression in bridge phrases, the verse's elsewhere.
int chordOf(const Score& s, int bar) {
    const std::vector<int>& chords = sectionOf(s, bar) == 'b' ? s.bridge : s.chords;
    return chords[static_cast<size_t>(bar) % chords.size()];
}

/// Semitones the bar is raised by: a whole tone in the lift.
int liftOf(const Score& s, int bar) {
    return sectionOf(s, bar) == 'l' ? 2 : 0;
}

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
    const char section = sectionOf(score, bar);
    // The intro and the break keep only the hats; the outro's last phrase fades the kit out.
    const bool full = section != 'i' && section != 'd';
    const bool lastPhrase = bar / 4 == barCount(score) / 4 - 1;
    const float fade = section == 'o' && lastPhrase ? 1.0f - 0.2f * static_cast<float>(bar % 4) : 1.0f;
    const float v = (0.12f + 0.16f * score.energy) * fade;
    for (int i = 0; i < 16; ++i) {
        const float t = barStart + i * step;
        // A fill of snares on the last beat of every phrase before a new section.
        const bool fill = bar % 4 == 3 && i >= 12 && score.energy > 0.5f && full &&
                          (bar + 1 >= barCount(score) || sectionOf(score, bar + 1) != section);
        if (full && score.kick[i] == 'x')
            s.add({.wave = Wave::Sine,
                   .start = t,
                   .length = 0.14f,
                   .startHz = 150,
                   .endHz = 40,
                   .volume = v * 2.2f,
                   .curve = 1.4f});
        if (full && (score.snare[i] == 'x' || (fill && i % 2 == 1)))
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
                   .volume = v * (section == 'd' ? 0.9f : 0.6f),
                   .curve = 2});
    }
}

void playBass(Synth& s, const Score& score, float barStart, float step, int bar) {
    const int chord = chordOf(score, bar);
    // The break holds one long root a bar instead of the rhythm.
    const char* rhythm = sectionOf(score, bar) == 'd' ? "r..............." : score.bassRhythm;
    for (int i = 0; i < 16; ++i) {
        const char c = rhythm[i];
        if (c == '.') continue;
        int len = 1;
        while (i + len < 16 && rhythm[i + len] == '.') ++len;
        const int degree = chord + (c == 'f' ? 4 : 0) + (c == 'o' ? 7 : 0);
        const float hz = noteHz(degreeNote(score, degree, 0) + liftOf(score, bar));
        s.add({.wave = Wave::Triangle,
               .start = barStart + i * step,
               .length = len * step * 0.95f,
               .startHz = hz,
               .endHz = hz,
               .volume = 0.34f,
               .curve = 0.4f});
    }
}

void playArp(Synth& s, const Score& score, float barStart, float barLength, int bar) {
    if (score.arpSteps == 0) return;
    const int chord = chordOf(score, bar);
    const int shape[4] = {0, 2, 4, 7};
    // The bridge climbs an octave higher; the break doubles the arpeggio's pace.
    const char section = sectionOf(score, bar);
    const int octave = section == 'b' ? 3 : 2;
    const int steps = section == 'd' ? score.arpSteps * 2 : score.arpSteps;
    const float len = barLength / steps;
    for (int i = 0; i < steps; ++i) {
        const int k = (bar % 2 == 0) ? i % 4 : 3 - i % 4;
        const float hz = noteHz(degreeNote(score, chord + shape[k], octave) + liftOf(score, bar));
        s.add({.wave = Wave::Pulse,
               .start = barStart + i * len,
               .length = len * 0.9f,
               .startHz = hz,
               .endHz = hz,
               .volume = section == 'b' ? 0.05f : 0.07f,
               .duty = 0.125f,
               .curve = 1.2f});
    }
}

/// A two-bar motif: a rhythm cell and sixteen scale degrees wandering by small steps.
struct Motif {
    const char* rhythm;
    std::vector<int> degrees;
};

Motif makeMotif(Random& r, bool busy) {
    Motif m{busy ? kBusyRhythms[r.between(0, 3)] : kCalmRhythms[r.between(0, 2)], {}};
    int degree = r.between(2, 6);
    for (int i = 0; i < 16; ++i) {
        degree += r.between(-2, 2);
        if (degree < 0) degree = 1;
        if (degree > 9) degree = 8;
        m.degrees.push_back(degree);
    }
    return m;
}

// The melody: every verse phrase states the song's main motif, repeats it and answers with a
// varied copy, so the tune has something to hum; the bridge has a motif of its own, the break plays
// only the verse's notes on the beat, and the intro has no tune.
void playMelody(Synth& s, const Score& score, float step, float barLength) {
    Random r(score.seed);
    const bool busy = score.energy > 0.5f;
    const Motif verse = makeMotif(r, busy), bridge = makeMotif(r, busy);
    for (int phrase = 0; phrase * 4 < barCount(score); ++phrase) {
        const char section = score.form[phrase];
        if (section == 'i') continue;
        const Motif& motif = section == 'b' ? bridge : verse;
        // Each phrase of a section answers a little differently from the one before.
        const int answerShift = phrase % 2 == 0 ? 1 : -1;
        for (int half = 0; half < 2; ++half) {
            const int firstBar = phrase * 4 + half * 2;
            for (int i = 0; i < 16; ++i) {
                const int bar = firstBar + i / 8;
                if (motif.rhythm[i] != 'x') continue;
                if (section == 'd' && i % 4 != 0) continue;
                int len = 1;
                while (i + len < 16 && motif.rhythm[i + len] == '-') ++len;
                const int chord = chordOf(score, bar);
                int d = motif.degrees[static_cast<size_t>(i)] + (half == 1 && i >= 8 ? answerShift : 0);
                // Notes on the beat snap to the chord (root, third or fifth).
                if (i % 4 == 0) {
                    const int rel = ((d - chord) % 7 + 7) % 7;
                    if (rel != 0 && rel != 2 && rel != 4) d -= 1;
                }
                const float hz = noteHz(degreeNote(score, d, 2) + liftOf(score, bar));
                const float t = bar * barLength + (i % 8) * 2 * step;
                s.add({.wave = Wave::Pulse,
                       .start = t,
                       .length = len * 2 * step * 0.92f,
                       .startHz = hz,
                       .endHz = hz,
                       .volume = section == 'o' ? 0.1f : 0.13f,
                       .duty = section == 'b' ? 0.5f : score.leadDuty,
                       .attack = 0.006f,
                       .curve = 0.6f,
                       .vibratoHz = 5.5f,
                       .vibratoDepth = 0.004f});
            }
        }
    }
}

// A track that plays once ends on the tonic: one kick and crash, then the root in the bass and the
// tonic chord ringing out over the ending bars.
void playEnding(Synth& s, const Score& score, float start, float barLength) {
    if (score.endingBars == 0) return;
    const float length = score.endingBars * barLength;
    s.add({.wave = Wave::Sine,
           .start = start,
           .length = 0.3f,
           .startHz = 150,
           .endHz = 40,
           .volume = 0.5f,
           .curve = 1.4f});
    s.add({.wave = Wave::Noise,
           .start = start,
           .length = 0.6f * length,
           .startHz = 12000,
           .endHz = 6000,
           .volume = 0.12f,
           .curve = 2});
    const float root = noteHz(degreeNote(score, 0, 0));
    s.add({.wave = Wave::Triangle,
           .start = start,
           .length = length,
           .startHz = root,
           .endHz = root,
           .volume = 0.34f,
           .curve = 1.2f});
    for (int degree : {0, 2, 4, 7}) {
        const float hz = noteHz(degreeNote(score, degree, 2));
        s.add({.wave = Wave::Pulse,
               .start = start,
               .length = length,
               .startHz = hz,
               .endHz = hz,
               .volume = 0.06f,
               .duty = 0.5f,
               .curve = 1.5f,
               .vibratoHz = 5.5f,
               .vibratoDepth = 0.004f});
    }
}

Synth render(const Score& score) {
    const float barLength = 240.0f / score.bpm;
    const float step = barLength / 16;
    Synth s(Music::kSampleRate, (barCount(score) + score.endingBars) * barLength);
    for (int bar = 0; bar < barCount(score); ++bar) {
        const float start = bar * barLength;
        playDrums(s, score, start, step, bar);
        playBass(s, score, start, step, bar);
        playArp(s, score, start, barLength, bar);
    }
    playMelody(s, score, step, barLength);
    playEnding(s, score, barCount(score) * barLength, barLength);
    s.lowPass(9000);
    // Below the kick's lowest note: only the pulses' offset goes.
    s.highPass(25);
    // -6 dBFS: the effects sit on top of the music without running into full scale.
    s.normalise(0.5f);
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
