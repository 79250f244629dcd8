"""Small synthesiser: oscillators, envelopes, filters, mixing and 16-bit mono WAV output at 22050 Hz."""

import math
import struct
import wave

SR = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * SR))


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((base + (octave - 4) * 12) / 12.0)


def _blep(t, dt):
    """PolyBLEP correction that softens the steps of pulse and saw waves (less aliasing, less harshness)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


class Osc:
    """Phase-accumulating oscillator; wave is 'sine', 'tri', 'saw', 'pulse' or 'noise'."""

    def __init__(self, wave_kind, duty=0.5, rng=None):
        self.kind = wave_kind
        self.duty = duty
        self.phase = 0.0
        self.rng = rng
        self.hold = 0.0
        self.count = 0.0

    def step(self, freq):
        dt = max(1e-9, freq / SR)
        p = self.phase
        k = self.kind
        if k == "sine":
            v = math.sin(TAU * p)
        elif k == "tri":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif k == "saw":
            v = 2.0 * p - 1.0 - _blep(p, dt)
        elif k == "pulse":
            v = (1.0 if p < self.duty else -1.0) + _blep(p, dt) - _blep((p - self.duty) % 1.0, dt)
            v -= 2.0 * self.duty - 1.0  # a narrow pulse is not centred on zero
        else:  # noise, resampled at the given frequency (low values give a rumble)
            self.count += dt
            if self.count >= 1.0 or self.hold == 0.0:
                self.count %= 1.0
                self.hold = self.rng.uniform(-1.0, 1.0) or 1e-6
            v = self.hold
        self.phase = (p + dt) % 1.0
        return v


def env_ad(n, attack, decay_power=1.0, hold=0.0):
    """Attack (seconds, linear) then a curved decay to 0 over the rest of n samples."""
    a = max(1, int(attack * SR))
    h = int(hold * SR)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            t = (i - a - h) / max(1, n - a - h)
            out.append((1.0 - t) ** decay_power)
    return out


def tone(seconds, freq, wave_kind="sine", vol=1.0, attack=0.005, decay=1.5, hold=0.0, duty=0.5, rng=None,
         vibrato=0.0, vib_rate=6.0):
    """One note; freq may be a number or a function of t in [0, 1] (for sweeps)."""
    n = int(round(seconds * SR))
    osc = Osc(wave_kind, duty, rng)
    env = env_ad(n, attack, decay, hold)
    out = []
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq(t) if callable(freq) else freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * i / SR)
        out.append(osc.step(f) * env[i] * vol)
    return out


def lowpass(buf, cutoff):
    """One-pole low-pass; cutoff may be a function of t in [0, 1]."""
    out = []
    y = 0.0
    n = len(buf)
    for i, x in enumerate(buf):
        fc = cutoff(i / max(1, n - 1)) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * fc / SR)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(buf, cutoff):
    lp = lowpass(buf, cutoff)
    return [x - l for x, l in zip(buf, lp)]


def mix_into(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst starting at `at` seconds; with wrap, what runs past the end continues at the start."""
    o = int(round(at * SR))
    n = len(dst)
    for i, v in enumerate(src):
        j = o + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain
    return dst


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def echo(buf, delay, feedback, taps=3, wrap=False):
    out = list(buf)
    d = int(delay * SR)
    g = feedback
    for k in range(1, taps + 1):
        mix_into(out, buf, at=d * k / SR, gain=g, wrap=wrap)
        g *= feedback
    return out


def fade_edges(buf, fade_in=0.003, fade_out=0.01):
    n = len(buf)
    a, b = int(fade_in * SR), int(fade_out * SR)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(b, n)):
        buf[n - 1 - i] *= i / b
    return buf


def remove_dc(buf):
    mean = sum(buf) / max(1, len(buf))
    return [v - mean for v in buf]


def normalise(buf, peak_db=-3.0, max_rms_db=None):
    """Scales to the given peak; with max_rms_db, dense sounds are kept from sounding louder than the rest."""
    peak = max((abs(v) for v in buf), default=0.0)
    if peak <= 0:
        return buf
    k = (10 ** (peak_db / 20.0)) / peak
    if max_rms_db is not None:
        rms = math.sqrt(sum(v * v for v in buf) / len(buf))
        k = min(k, (10 ** (max_rms_db / 20.0)) / max(rms, 1e-12))
    return [v * k for v in buf]


def write_wav(path, buf):
    frames = bytearray()
    for v in buf:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def peak_dbfs(path):
    with wave.open(path, "rb") as w:
        data = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    peak = max(abs(s) for s in samples)
    return 20 * math.log10(peak / 32768.0) if peak else float("-inf")
