/*
 * Synthesises short sounds and saves each one as a mono WAV. A table pairs a file name with a
 * buffer length, a recipe and a peak level; write() walks the resource inventory, finds the row by
 * name and hands its recipe a fresh Synth to mix tones into. The whole buffer is then high-passed
 * and scaled to the row's peak. Because of that scaling, volumes inside a recipe only balance its
 * own tones, while loudness between effects comes from the table.
 */
#include "tools/assetgen/audio/SoundEffects.h"

#include "common/ResourceInventory.h"
#include "tools/assetgen/audio/Synth.h"
#include "tools/assetgen/audio/WavFile.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace assetgen {

namespace {

using Recipe = void (*)(Synth&);

// Special weapon ready: a bright rising arpeggio.
void spReady(Synth& s) {
    // A C major chord from note 72 (about 523 Hz) up to its octave, 84. The notes start 0.07 s
    // apart but last 0.22 s, so they ring over one another; the last ends at 0.43 s.
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.add({.wave = Wave::Pulse,
               .start = i * 0.07f,
               .length = 0.22f,
               .startHz = noteHz(notes[i]),
               .endHz = noteHz(notes[i]),
               .volume = 0.3f,
               .duty = 0.25f,
               .curve = 1.5f});
    // Enters while the arpeggio still sounds, an octave above its top note, and wavers by 1%
    // around 2093 Hz. It ends at 0.58 s, inside the 0.62 s the table reserves.
    s.add({.wave = Wave::Triangle,
           .start = 0.28f,
           .length = 0.3f,
           .startHz = noteHz(96),
           .endHz = noteHz(96),
           .volume = 0.25f,
           .curve = 2,
           .vibratoHz = 18,
           .vibratoDepth = 0.01f});
}

void menuBack(Synth& s) {
    s.add({.wave = Wave::Pulse,
           .start = 0,
           .length = 0.07f,
           .startHz = noteHz(76),
           .endHz = noteHz(76),
           .volume = 0.35f,
           .duty = 0.5f});
    s.add({.wave = Wave::Pulse,
           .start = 0.07f,
           .length = 0.1f,
           .startHz = noteHz(69),
           .endHz = noteHz(67),
           .volume = 0.35f,
           .duty = 0.5f,
           .curve = 1.5f});
}

void menuTap(Synth& s) {
    s.add({.wave = Wave::Pulse,
           .start = 0,
           .length = 0.06f,
           .startHz = noteHz(84),
           .endHz = noteHz(88),
           .volume = 0.35f,
           .duty = 0.25f,
           .curve = 1.2f});
}

// EMP: a deep thump, a falling sweep and crackle.
void emp(Synth& s) {
    // Sweeps are exponential: 160 to 40 Hz is two octaves, so the pitch passes 80 Hz at the
    // midpoint, 0.25 s.
    s.add({.wave = Wave::Sine,
           .start = 0,
           .length = 0.5f,
           .startHz = 160,
           .endHz = 40,
           .volume = 0.7f,
           .curve = 1.5f});
    s.add({.wave = Wave::Saw,
           .start = 0,
           .length = 0.8f,
           .startHz = 1800,
           .endHz = 60,
           .volume = 0.25f,
           .curve = 1.2f});
    s.add({.wave = Wave::Noise,
           .start = 0.05f,
           .length = 0.7f,
           .startHz = 6000,
           .endHz = 800,
           .volume = 0.25f,
           .curve = 2});
}

void laser(Synth& s) {
    s.add({.wave = Wave::Pulse,
           .start = 0,
           .length = 0.28f,
           .startHz = 2400,
           .endHz = 300,
           .volume = 0.35f,
           .duty = 0.25f,
           .curve = 1.5f});
    // Starts an octave below the pulse and ends sooner, thickening the attack and leaving the
    // pulse alone for the last 0.06 s.
    s.add({.wave = Wave::Saw,
           .start = 0,
           .length = 0.22f,
           .startHz = 1200,
           .endHz = 200,
           .volume = 0.2f,
           .curve = 2});
}

void playerShoot(Synth& s) {
    s.add({.wave = Wave::Pulse,
           .start = 0,
           .length = 0.08f,
           .startHz = 1400,
           .endHz = 500,
           .volume = 0.3f,
           .duty = 0.5f,
           .curve = 1.4f});
}

void enemyShoot(Synth& s) {
    s.add({.wave = Wave::Triangle,
           .start = 0,
           .length = 0.11f,
           .startHz = 700,
           .endHz = 260,
           .volume = 0.5f,
           .curve = 1.3f});
    // A duty of 0.125 holds the wave at +1 for an eighth of each cycle and at -1 for the rest, an
    // average of -0.75 before volume; the high-pass in write() takes that offset out.
    s.add({.wave = Wave::Pulse,
           .start = 0,
           .length = 0.05f,
           .startHz = 500,
           .endHz = 300,
           .volume = 0.15f,
           .duty = 0.125f});
}

// Normal death: a long noise burst over a falling thump.
void explode(Synth& s) {
    s.add({.wave = Wave::Noise,
           .start = 0,
           .length = 0.7f,
           .startHz = 9000,
           .endHz = 500,
           .volume = 0.6f,
           .curve = 2.2f});
    s.add({.wave = Wave::Sine,
           .start = 0,
           .length = 0.35f,
           .startHz = 140,
           .endHz = 35,
           .volume = 0.6f,
           .curve = 1.5f});
    // Filters the buffer as mixed so far, so it has to follow both add() calls; a tone added later
    // would keep its full brightness.
    s.lowPass(5000);
}

// Small enemies: short and crunchy.
void explode2(Synth& s) {
    s.add({.wave = Wave::Noise,
           .start = 0,
           .length = 0.28f,
           .startHz = 12000,
           .endHz = 2500,
           .volume = 0.6f,
           .curve = 2});
    s.add({.wave = Wave::Pulse,
           .start = 0,
           .length = 0.12f,
           .startHz = 300,
           .endHz = 80,
           .volume = 0.25f,
           .duty = 0.5f,
           .curve = 1.5f});
}

// Rocks and orbs: low, rumbling gravel.
void explode3(Synth& s) {
    s.add({.wave = Wave::Noise,
           .start = 0,
           .length = 0.55f,
           .startHz = 2500,
           .endHz = 300,
           .volume = 0.7f,
           .curve = 1.8f});
    s.add({.wave = Wave::Triangle,
           .start = 0,
           .length = 0.4f,
           .startHz = 90,
           .endHz = 40,
           .volume = 0.5f,
           .curve = 1.2f});
    s.lowPass(2500);
}

void enemyHit(Synth& s) {
    // At 15000 draws a second against 22050 samples, roughly two samples in three get a new random
    // level, which gives a hiss rather than a rumble.
    s.add({.wave = Wave::Noise,
           .start = 0,
           .length = 0.045f,
           .startHz = 15000,
           .endHz = 8000,
           .volume = 0.4f,
           .curve = 2});
    s.add({.wave = Wave::Pulse,
           .start = 0,
           .length = 0.04f,
           .startHz = 900,
           .endHz = 600,
           .volume = 0.2f,
           .duty = 0.25f});
}

void item(Synth& s) {
    const int notes[3] = {81, 88, 93};
    // Neighbouring notes overlap by 0.04 s. A curve below 1 keeps the level up longer than a
    // straight fall: 0.5 to the power 0.8 is about 0.57 at half time.
    for (int i = 0; i < 3; ++i)
        s.add({.wave = Wave::Pulse,
               .start = i * 0.05f,
               .length = 0.09f,
               .startHz = noteHz(notes[i]),
               .endHz = noteHz(notes[i]),
               .volume = 0.3f,
               .duty = 0.125f,
               .curve = 0.8f});
}

void warp(Synth& s) {
    s.add({.wave = Wave::Sine,
           .start = 0,
           .length = 0.18f,
           .startHz = 300,
           .endHz = 2400,
           .volume = 0.45f,
           .curve = 0,
           .vibratoHz = 30,
           .vibratoDepth = 0.05f});
    // Picks up at 2400 Hz just as the first sweep ends, so the two form one rise and fall. The
    // first uses curve 0 to hold its level up to the turn.
    s.add({.wave = Wave::Sine,
           .start = 0.18f,
           .length = 0.2f,
           .startHz = 2400,
           .endHz = 500,
           .volume = 0.45f,
           .curve = 1.5f,
           .vibratoHz = 30,
           .vibratoDepth = 0.05f});
    s.add({.wave = Wave::Noise,
           .start = 0,
           .length = 0.38f,
           .startHz = 9000,
           .endHz = 9000,
           .volume = 0.08f,
           .curve = 1});
}

struct Effect {
    const char* name;
    // Has to reach the end of the recipe's latest tone, since Synth::add cuts off what runs past
    // the buffer; menuTap needs 0.06 s and has 0.08 s.
    float seconds;
    Recipe recipe;
    float peakDb; ///< the effect's loudest sample, dB below full scale
};

// Levels against each other and against the music (which peaks at -6 dBFS): the sounds that repeat
// many times a second sit lowest, a kill sits under the music's peak, and only the rare specials come
// near it. Mixed together they still need the limiter, but it rarely has much to do.
constexpr Effect kEffects[] = {
    {"sp_ready.wav", 0.62f, spReady, -9},
    {"menu_back.wav", 0.2f, menuBack, -10},
    {"menu_tap.wav", 0.08f, menuTap, -10},
    {"emp.wav", 0.9f, emp, -7},
    {"laser.wav", 0.3f, laser, -15},
    {"player_shoot.wav", 0.09f, playerShoot, -19},
    {"enemy_shoot.wav", 0.12f, enemyShoot, -17},
    {"explode.wav", 0.72f, explode, -10},
    {"explode2.wav", 0.3f, explode2, -12},
    {"explode3.wav", 0.57f, explode3, -11},
    {"enemyHit.wav", 0.06f, enemyHit, -16},
    {"item.wav", 0.2f, item, -13},
    {"warp.wav", 0.4f, warp, -11},
};

// The result points into the static table, or is null for a name without a row.
const Effect* findEffect(std::string_view name) {
    for (const Effect& e : kEffects)
        if (name == e.name) return &e;
    return nullptr;
}

/// Every effect is high-passed at this cutoff, hertz, and gets this much room after its sound for
/// the filter's tail (about five time constants), seconds.
constexpr float kHighPassHz = 40;
constexpr float kFilterTailSeconds = 0.02f;

} // namespace

bool SoundEffects::write(const std::string& dir) {
    for (const resources::Sound& sound : resources::kSounds) {
        // Music tracks share the inventory but have no row here, so without this skip the first
        // one would be reported as a missing recipe.
        if (sound.music) continue;
        const Effect* effect = findEffect(sound.name);
        if (effect == nullptr) {
            std::fprintf(stderr, "assetgen: no recipe for %s\n", sound.name);
            return false;
        }
        // A new Synth per effect starts from silence and the same noise state, so its samples do
        // not depend on which effects were rendered before.
        Synth synth(kSampleRate, effect->seconds + kFilterTailSeconds);
        effect->recipe(synth);
        // Filtering changes the peak, so it has to come before normalise().
        synth.highPass(kHighPassHz);
        // Decibels to linear amplitude: -10 dB gives about 0.316, a top sample near 10362 of
        // 32767.
        synth.normalise(std::pow(10.0f, effect->peakDb / 20.0f));
        if (!WavFile::write(dir + "/" + sound.name, synth.pcm16(), kSampleRate)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", sound.name);
            return false;
        }
    }
    return true;
}

} // namespace assetgen
