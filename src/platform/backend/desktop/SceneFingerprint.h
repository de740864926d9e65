#pragma once
// A frame's scene reduced to one number, so that a scene standing still (the stopped run
// behind the game-over screen) can be shaded once and its picture shown again: on a software
// rasteriser shading it is most of a frame. Equal inputs give equal numbers; a changed byte
// changes the number but for a one-in-2^64 chance.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Nuvra::Platform::Desktop {

class SceneFingerprint {
public:
    void Reset() { value_ = Seed; }
    /// Adds `count` bytes, and the count itself, so that [ab][c] and [a][bc] differ.
    void Add(const void* bytes, std::size_t count);
    /// `T` must hold no padding, whose bytes would make equal values differ.
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(&value, sizeof(T));
    }
    template <class T>
    void AddAll(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(values.data(), values.size() * sizeof(T));
    }
    std::uint64_t Value() const { return value_; }

private:
    static constexpr std::uint64_t Seed = 0x243F6A8885A308D3ull;
    void Mix(std::uint64_t word);
    std::uint64_t value_ = Seed;
};

}  // namespace Nuvra::Platform::Desktop
