#pragma once
// The pH buffers whose charged forms the computed ionic strength counts, with the
// constants a source gives for them. A value no source gave is absent (NaN), never guessed.

#include <optional>
#include <span>
#include <string_view>

namespace molvex {

struct PhBuffer {
    std::string_view name;
    // Charge of the protonated form of the buffering step; the base form carries one less
    // (HEPES: zwitterion 0 and anion -1; Tris: TrisH+ +1 and neutral Tris).
    int acidCharge = 0;
    // pKa of the buffering step at 25 C and zero ionic strength; NaN when unsourced.
    long double pKa25 = 0;
    // Standard enthalpy of the ionization, kJ/mol; NaN when unsourced.
    long double deltaHKjPerMol = 0;
    // dpKa/dT in 1/K where a source gives the pKa at a second temperature instead of an
    // enthalpy; NaN otherwise. An enthalpy, where given, is used first.
    long double dpKaPerKelvin = 0;
    std::string_view source;
};

std::span<const PhBuffer> PhBuffers();

// The buffer of that name (case-insensitive), if listed.
std::optional<PhBuffer> FindPhBuffer(std::string_view name);

// True when the buffer's pKa is known (the computed count cannot use it otherwise).
bool HasPKa(const PhBuffer& buffer);

struct BufferPKa {
    long double pKa = 0;
    // False when the buffer has neither an enthalpy nor a dpKa/dT and the temperature is
    // not 25 C: the pKa is the 25 C one, which the output must say.
    bool moved = true;
};

// The pKa at `celsius` (zero ionic strength): van 't Hoff with the enthalpy where the source
// gives one, pKa(T) = pKa25 + dH / (R ln 10) (1/T - 1/298.15 K); else the source's linear
// dpKa/dT; else the 25 C value, not moved. NaN for a buffer without a pKa.
BufferPKa PKaAt(const PhBuffer& buffer, long double celsius);

} // namespace molvex
