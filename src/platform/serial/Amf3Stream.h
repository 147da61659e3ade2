#pragma once

// The byte level of AMF3, shared by the value codec and by writers and readers that go straight
// between their own records and bytes: markers, U29, integers and doubles, and the string and
// traits tables. Failures throw StreamError; the callers turn it into their own report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/serial/Amf3Format.h"
#include "platform/serial/AmfValue.h"

namespace plat::amf3 {

// What the bytes (or a value) cannot be, and the byte offset where that was found.
struct StreamError {
    std::string message;
    std::size_t offset;
};

// Pointer -> index, open addressing: writers look up every container they meet.
class PointerIndex {
  public:
    explicit PointerIndex(std::size_t slots);  // a power of two

    // The index stored for `p`, or nullptr.
    std::uint32_t* find(const void* p);
    // Stores `value` for `p` unless it has one; answers the stored value and whether it was new.
    std::pair<std::uint32_t, bool> insert(const void* p, std::uint32_t value);

  private:
    struct Entry {
        const void* key = nullptr;
        std::uint32_t value = 0;
    };
    static std::size_t hash(const void* p);
    std::size_t mask() const { return _slots.size() - 1; }
    void grow();

    std::vector<Entry> _slots;
    std::size_t _count = 0;
};

class Output {
  public:
    explicit Output(std::size_t reserve = 16 * 1024);

    std::vector<std::uint8_t> take();
    std::size_t size() const { return _size; }
    [[noreturn]] void fail(std::string message) const;

    void byte(std::uint8_t b) {
        room(1);
        _out[_size++] = b;
    }
    // Fails past 29 bits.
    void u29(std::uint32_t v);
    // A length or count with the "inline" flag; fails past AMF3's limit.
    void header(std::size_t n, const char* what);
    // An integer marker within 29 bits, else a double.
    void integer(std::int64_t v);
    void real(double d);
    void be32(std::uint32_t v);
    void raw(const void* data, std::size_t n);
    // UTF-8-vr: inline the first time, then by reference; the empty string never enters the
    // table, and invalid UTF-8 goes with U+FFFD in place of the bad bytes. The text must outlive
    // the output (the table keeps views of it).
    void string(std::string_view s);
    // The traits of an object: by reference when traits were written under `key` before, else
    // inline and remembered under it.
    template <class Members>
    void traits(const void* key, std::string_view className, const Members& members, bool dynamic) {
        if (const std::uint32_t* known = _traits.find(key)) {
            u29(*known << 2 | 0x01);
            return;
        }
        if (std::size(members) >= (1u << 25)) fail("too many sealed members for AMF3");
        // Past 2^27 a traits reference no longer fits: those are written inline every time.
        if (_traitsCount < (1u << 27)) _traits.insert(key, _traitsCount++);
        u29(static_cast<std::uint32_t>(std::size(members)) << 4 | (dynamic ? 0x08 : 0) | 0x03);
        string(className);
        for (const auto& m : members) string(m);
    }

  private:
    void room(std::size_t n) {
        if (_out.size() - _size < n) _out.resize(std::max(_out.size() * 2, _size + n));
    }

    std::vector<std::uint8_t> _out;
    std::size_t _size = 0;
    std::unordered_map<std::string_view, std::uint32_t> _strings;
    PointerIndex _traits{64};
    std::uint32_t _traitsCount = 0;
};

class Input {
  public:
    // `textBudget` caps the text handed out through string() (a short stream can reference one
    // long string many times); 0 means 1 MiB plus 16 times the input size.
    explicit Input(std::span<const std::uint8_t> in, std::size_t textBudget = 0);

    std::size_t position() const { return _pos; }
    std::size_t remaining() const { return _in.size() - _pos; }
    [[noreturn, gnu::cold, gnu::noinline]] void fail(std::size_t at, std::string message) const;

    void need(std::size_t n, const char* what) {
        if (n > remaining()) [[unlikely]]
            truncated(n, what);
    }
    // Each element of a count takes at least `bytesEach`: refuses counts the input cannot hold.
    void needElements(std::size_t count, std::size_t bytesEach, const char* what);

    std::uint8_t u8() {
        need(1, "value");
        return _in[_pos++];
    }
    // The next byte, not taken.
    std::uint8_t peek() {
        need(1, "value");
        return _in[_pos];
    }
    std::uint32_t u29();
    // A U29 integer, sign-extended from 29 bits.
    std::int32_t integer() { return static_cast<std::int32_t>(u29() << 3) >> 3; }
    double real();
    std::uint32_t be32();
    // `n` raw bytes.
    std::span<const std::uint8_t> bytes(std::size_t n, const char* what);

    // UTF-8-vr through the string table, charged against the text budget. The view lives as
    // long as the input.
    std::string_view string();

    // The traits an object's header (read before) names: from the table, or read inline and
    // added to it. Externalizable traits are refused.
    struct TraitsRef {
        std::size_t index;
        bool inlined;  // read just now
    };
    TraitsRef traits(std::uint32_t header, std::size_t at);
    const AmfTraitsPtr& traitsAt(std::size_t index) const { return _traits[index].traits; }
    // A number the caller keeps with each traits entry (-1 until set).
    int& traitsTag(std::size_t index) { return _traits[index].tag; }

  private:
    [[noreturn, gnu::cold, gnu::noinline]] void truncated(std::size_t n, const char* what) const;
    void chargeText(std::size_t n, std::size_t at);

    struct TraitsEntry {
        AmfTraitsPtr traits;
        int tag = -1;
    };

    std::span<const std::uint8_t> _in;
    std::size_t _pos = 0;
    std::size_t _textBudget;
    std::vector<std::string_view> _strings;
    std::vector<TraitsEntry> _traits;
};

}  // namespace plat::amf3
