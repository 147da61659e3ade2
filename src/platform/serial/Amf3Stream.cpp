#include "platform/serial/Amf3Stream.h"

#include <bit>
#include <cstring>

namespace plat::amf3 {

namespace {

std::string byteCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

}  // namespace

// ---- PointerIndex

PointerIndex::PointerIndex(std::size_t slots) : _slots(slots) {}

std::uint32_t* PointerIndex::find(const void* p) {
    for (std::size_t i = hash(p) & mask();; i = (i + 1) & mask()) {
        if (_slots[i].key == p) return &_slots[i].value;
        if (!_slots[i].key) return nullptr;
    }
}

std::pair<std::uint32_t, bool> PointerIndex::insert(const void* p, std::uint32_t value) {
    if ((_count + 1) * 2 > _slots.size()) grow();
    std::size_t i = hash(p) & mask();
    for (; _slots[i].key; i = (i + 1) & mask())
        if (_slots[i].key == p) return {_slots[i].value, false};
    _slots[i] = {p, value};
    ++_count;
    return {value, true};
}

std::size_t PointerIndex::hash(const void* p) {
    auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

void PointerIndex::grow() {
    std::vector<Entry> old(_slots.size() * 2);
    old.swap(_slots);
    _count = 0;
    for (const auto& e : old)
        if (e.key) insert(e.key, e.value);
}

// ---- Output

Output::Output(std::size_t reserve) : _out(reserve) {
    _strings.reserve(256);
}

std::vector<std::uint8_t> Output::take() {
    _out.resize(_size);
    return std::move(_out);
}

void Output::fail(std::string message) const {
    throw StreamError{std::move(message), _size};
}

void Output::u29(std::uint32_t v) {
    room(4);
    std::uint8_t* p = _out.data() + _size;
    if (v < 0x80) {
        p[0] = static_cast<std::uint8_t>(v);
        _size += 1;
    } else if (v < 0x4000) {
        p[0] = static_cast<std::uint8_t>((v >> 7) | 0x80);
        p[1] = static_cast<std::uint8_t>(v & 0x7F);
        _size += 2;
    } else if (v < 0x200000) {
        p[0] = static_cast<std::uint8_t>((v >> 14) | 0x80);
        p[1] = static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80);
        p[2] = static_cast<std::uint8_t>(v & 0x7F);
        _size += 3;
    } else if (v <= kU29Max) {
        // The fourth byte carries a full 8 bits.
        p[0] = static_cast<std::uint8_t>((v >> 22) | 0x80);
        p[1] = static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80);
        p[2] = static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80);
        p[3] = static_cast<std::uint8_t>(v & 0xFF);
        _size += 4;
    } else {
        fail("value " + std::to_string(v) + " does not fit 29 bits");
    }
}

void Output::header(std::size_t n, const char* what) {
    if (n > kMaxLength) fail(std::string(what) + " of " + std::to_string(n) + " is too long for AMF3");
    u29(static_cast<std::uint32_t>(n << 1 | 1));
}

void Output::integer(std::int64_t v) {
    if (v >= kIntMin && v <= kIntMax) {
        byte(kInteger);
        u29(static_cast<std::uint32_t>(v) & kU29Max);
    } else {
        byte(kDouble);
        real(static_cast<double>(v));
    }
}

void Output::real(double d) {
    room(8);
    const auto bits = std::bit_cast<std::uint64_t>(d);
    for (int shift = 56; shift >= 0; shift -= 8) _out[_size++] = static_cast<std::uint8_t>(bits >> shift);
}

void Output::be32(std::uint32_t v) {
    room(4);
    for (int shift = 24; shift >= 0; shift -= 8) _out[_size++] = static_cast<std::uint8_t>(v >> shift);
}

void Output::raw(const void* data, std::size_t n) {
    if (n == 0) return;
    room(n);
    std::memcpy(_out.data() + _size, data, n);
    _size += n;
}

void Output::string(std::string_view s) {
    if (s.empty()) {
        byte(0x01);
        return;
    }
    if (auto it = _strings.find(s); it != _strings.end()) {
        u29(it->second << 1);
        return;
    }
    if (validUtf8Prefix(s) == s.size()) {
        header(s.size(), "string");
        raw(s.data(), s.size());
    } else {
        const std::string repaired = repairUtf8(s);
        header(repaired.size(), "string");
        raw(repaired.data(), repaired.size());
    }
    if (_strings.size() < kMaxLength) _strings.emplace(s, static_cast<std::uint32_t>(_strings.size()));
}

// ---- Input

Input::Input(std::span<const std::uint8_t> in, std::size_t textBudget)
    : _in(in), _textBudget(textBudget ? textBudget : (1u << 20) + 16 * in.size()) {}

void Input::fail(std::size_t at, std::string message) const {
    throw StreamError{std::move(message), at};
}

void Input::truncated(std::size_t n, const char* what) const {
    fail(_pos, std::string("truncated ") + what + ": needs " + byteCount(n) + ", " + byteCount(remaining()) +
                   " left");
}

void Input::needElements(std::size_t count, std::size_t bytesEach, const char* what) {
    if (count > remaining() / bytesEach)
        fail(_pos, std::string(what) + " of " + std::to_string(count) + " elements is longer than the " +
                       std::to_string(remaining()) + " bytes left");
}

std::uint32_t Input::u29() {
    if (remaining() >= 4) [[likely]] {
        // Enough bytes for the longest form: no check per byte.
        const std::uint8_t* p = _in.data() + _pos;
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            v = (v << 7) | (p[i] & 0x7F);
            if (!(p[i] & 0x80)) {
                _pos += static_cast<std::size_t>(i) + 1;
                return v;
            }
        }
        _pos += 4;
        return (v << 8) | p[3];
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        need(1, "integer");
        const std::uint8_t b = _in[_pos++];
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    need(1, "integer");
    return (v << 8) | _in[_pos++];
}

double Input::real() {
    need(8, "double");
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | _in[_pos++];
    return std::bit_cast<double>(bits);
}

std::uint32_t Input::be32() {
    need(4, "number");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | _in[_pos++];
    return v;
}

std::span<const std::uint8_t> Input::bytes(std::size_t n, const char* what) {
    need(n, what);
    auto out = _in.subspan(_pos, n);
    _pos += n;
    return out;
}

void Input::chargeText(std::size_t n, std::size_t at) {
    if (n > _textBudget) fail(at, "decoded text exceeds its limit");
    _textBudget -= n;
}

std::string_view Input::string() {
    const std::size_t at = _pos;
    const std::uint32_t h = u29();
    if (!(h & 1)) {
        const std::uint32_t index = h >> 1;
        if (index >= _strings.size())
            fail(at, "string reference " + std::to_string(index) + " out of range (" +
                         std::to_string(_strings.size()) + " strings)");
        chargeText(_strings[index].size(), at);
        return _strings[index];
    }
    const std::size_t length = h >> 1;
    if (length == 0) return {};
    need(length, "string");
    std::string_view text(reinterpret_cast<const char*>(_in.data() + _pos), length);
    const std::size_t valid = validUtf8Prefix(text);
    if (valid != length) fail(_pos + valid, "string is not valid UTF-8");
    chargeText(length, at);
    _pos += length;
    _strings.push_back(text);
    return text;
}

Input::TraitsRef Input::traits(std::uint32_t h, std::size_t at) {
    if (!(h & 2)) {
        const std::uint32_t index = h >> 2;
        if (index >= _traits.size())
            fail(at, "traits reference " + std::to_string(index) + " out of range (" +
                         std::to_string(_traits.size()) + " traits)");
        return {index, false};
    }
    if (h & 4) {
        const std::string_view className = string();
        fail(at, "externalizable object (class \"" + std::string(className) + "\") is not supported");
    }
    auto t = std::make_shared<AmfTraits>();
    t->dynamic = (h & 8) != 0;
    const std::size_t count = h >> 4;
    t->className = string();
    needElements(count, 1, "traits");
    t->members.reserve(count);
    for (std::size_t i = 0; i < count; ++i) t->members.emplace_back(string());
    _traits.push_back({std::move(t), -1});
    return {_traits.size() - 1, true};
}

}  // namespace plat::amf3
