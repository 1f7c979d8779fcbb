"""The voices of a score: sampled instruments, and small models of wood, glass and air."""

import math
import random
import struct
import subprocess
import wave
from array import array
from functools import partial

RATE = 44100
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
VELOCITY = 84  # of a full-strength note: soft mallets, never hammered

# General MIDI programs.
INSTRUMENTS = {
    "celesta": 8, "vibes": 11, "marimba": 12, "bass": 32,
    "pizzicato": 45, "harp": 46, "timpani": 47, "pad": 89, "kalimba": 108,
}


def frequency(note, time):
    key = note.key + (note.end_key - note.key) * min(time / note.length, 1)
    return 440 * 2 ** ((key - 69) / 12)


def struck(modes, note, _chance):
    """A struck body. Each mode is (frequency ratio, amplitude, decay time in seconds)."""
    attack, decays_heard = 0.0006, 9
    audible = [mode for mode in modes if mode[0] * frequency(note, 0) < RATE / 2]
    phase = 0
    for index in range(int(decays_heard * max(decay for _, _, decay in modes) * RATE)):
        time = index / RATE
        phase += math.tau * frequency(note, time) / RATE
        yield min(time / attack, 1) * sum(
            amplitude * math.exp(-time / decay) * math.sin(ratio * phase) for ratio, amplitude, decay in audible)


def blown(crest, note, chance):
    """Noise in a band around the note, loudest at the fraction `crest` of its length."""
    damping = 0.55
    low = band = smooth = 0
    count = int(note.length * RATE)
    for index in range(count):
        tuning = 2 * math.sin(math.pi * frequency(note, index / RATE) / RATE)
        low += tuning * band
        band += tuning * (chance.uniform(-1, 1) - low - damping * band)
        smooth += min(tuning, 1) * (band - smooth)
        progress = index / count
        yield smooth * min(progress / crest, (1 - progress) / (1 - crest)) ** 2


MODELS = {
    "wood": partial(struck, [(1, 1, 0.018), (1.58, 0.5, 0.011), (2.61, 0.4, 0.007), (4.2, 0.25, 0.004)]),
    "pebble": partial(struck, [(1, 1, 0.010), (1.47, 0.6, 0.007), (2.09, 0.4, 0.004)]),
    "glass": partial(struck, [(1, 1, 0.11), (2.32, 0.25, 0.05), (4.25, 0.08, 0.02)]),
    "coin": partial(struck, [(1, 1, 0.06), (1.006, 0.5, 0.08), (1.73, 0.4, 0.04), (2.91, 0.3, 0.025)]),
    "drum": partial(struck, [(1, 1, 0.08), (1.59, 0.5, 0.05), (2.3, 0.4, 0.035), (3.6, 0.25, 0.02)]),
    "bubble": partial(struck, [(1, 1, 0.035), (2, 0.15, 0.02)]),
    "air": partial(blown, 0.55),
    "puff": partial(blown, 0.04),
}

NAMES = INSTRUMENTS.keys() | MODELS.keys()


def play_model(part, seconds, path):
    chance = random.Random(0)
    samples = [0.0] * int(seconds * RATE)
    for note in part.notes:
        places = range(int(note.start * RATE), len(samples))
        for index, sample in zip(places, MODELS[part.voice](note, chance)):
            samples[index] += note.strength * sample
    scale = 2**30 / max(map(abs, samples))
    with wave.open(str(path), "wb") as file:
        file.setparams((1, 4, RATE, 0, "NONE", ""))
        file.writeframes(array("i", (round(sample * scale) for sample in samples)).tobytes())


def variable_length(number):
    groups = [number & 0x7F]
    while number := number >> 7:
        groups.insert(0, number & 0x7F | 0x80)
    return bytes(groups)


def to_midi(part, seconds):
    """A one-track MIDI file with a tick to the millisecond, its touch a little uneven like a player's."""
    note_off, note_on, program, end_of_track = 0x80, 0x90, 0xC0, (0xFF, 0x2F, 0)
    ticks_per_beat = 500  # at the default 120 beats a minute
    chance = random.Random(0)
    events = []
    for note in part.notes:
        velocity = round(VELOCITY * math.sqrt(note.strength)) + chance.randint(-4, 4)
        events.append((round(note.start * 1000), (note_on, note.key, velocity)))
        events.append((round((note.start + note.length) * 1000) - 1, (note_off, note.key, 0)))
    events = [(0, (program, INSTRUMENTS[part.voice])), *sorted(events), (round(seconds * 1000), end_of_track)]
    track, previous = b"", 0
    for tick, message in events:
        track += variable_length(tick - previous) + bytes(message)
        previous = tick
    return struct.pack(">4sIHHH4sI", b"MThd", 6, 0, 1, ticks_per_beat, b"MTrk", len(track)) + track


def play_instrument(part, seconds, path):
    midi = path.with_suffix(".mid")
    midi.write_bytes(to_midi(part, seconds))
    subprocess.run(
        ["fluidsynth", "-niq", "-R", "0", "-C", "0", "-r", str(RATE), "-O", "s32",
         "-o", "synth.dynamic-sample-loading=1", "-F", path, SOUND_FONT, midi],
        check=True, stdout=subprocess.DEVNULL)


def play(part, seconds, path):
    """Writes the part as a dry WAV file of at least that length."""
    (play_model if part.voice in MODELS else play_instrument)(part, seconds, path)
