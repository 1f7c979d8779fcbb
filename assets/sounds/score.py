"""Reads the .score files, whose notation README.md describes."""

import re
from dataclasses import dataclass, field

import voices

SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SOFT = 0.55  # the strength of a note in small letters


@dataclass
class Note:
    """One pitch as a MIDI key, sliding to end_key. Times are in seconds."""

    start: float
    length: float
    key: int
    end_key: int
    strength: float


@dataclass
class Part:
    """What one voice plays, from the start of its sound."""

    voice: str
    level: float
    pan: float = 0
    steps: int = 0
    notes: list = field(default_factory=list)
    sounding: list = field(default_factory=list)

    def append(self, word, step):
        if word == "-":
            for note in self.sounding:
                note.length += step
        else:
            pitches = [] if word == "." else word.split("+")
            self.sounding = [read_note(pitch, self.steps * step, step) for pitch in pitches]
            self.notes += self.sounding
        self.steps += 1


@dataclass
class Sound:
    """Parts played together. With a bar length it is music, and loops."""

    name: str
    level: float
    step: float
    ring: float
    room: float = 0
    bar: float = 0
    parts: list = field(default_factory=list)

    @property
    def loops(self):
        return self.bar > 0

    @property
    def length(self):
        return max(part.steps for part in self.parts) * self.step


def read_key(text):
    match = re.fullmatch(r"([A-Ga-g])([#b]?)(\d)", text)
    if not match:
        raise ValueError(f"'{text}' is not a note")
    letter, accidental, octave = match.groups()
    return 12 * (int(octave) + 1) + SEMITONES[letter.upper()] + {"#": 1, "b": -1, "": 0}[accidental]


def read_note(text, start, length):
    keys = [read_key(pitch) for pitch in text.split(">")]
    return Note(start, length, keys[0], keys[-1], SOFT if text[0].islower() else 1)


def read_line(line, sounds):
    head, *bars = line.split("|")
    words = head.split()
    if not line[0].isspace():
        settings = (word.split("=") for word in words[1:])
        sounds.append(Sound(words[0], **{name: float(value) for name, value in settings}))
        return
    sound = sounds[-1]
    if words:
        if words[0] not in voices.NAMES:
            raise ValueError(f"'{words[0]}' is not a voice")
        sound.parts.append(Part(words[0], *map(float, words[1:])))
    for bar in map(str.split, bars):
        if sound.loops:
            if len(bar) == 1:
                bar += ["-"] * (int(sound.bar) - 1)
            if len(bar) != sound.bar:
                raise ValueError(f"the bar '{' '.join(bar)}' has {len(bar)} steps")
        for word in bar:
            sound.parts[-1].append(word, sound.step)


def read(path):
    """The sounds of one file. A mistake is a ValueError naming the file and line."""
    sounds = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if line.strip() and not line.lstrip().startswith("#"):
            try:
                read_line(line, sounds)
            except (ValueError, TypeError, IndexError) as error:
                raise ValueError(f"{path.name}:{number}: {error}") from error
    return sounds
