/*
 * Loads translation dictionaries from a little-endian binary resource and looks texts up in them.
 * A resource holds a 2-byte language code, two 32-bit flags and up to two blocks. Each block is a
 * node array that forms a binary search tree over a pool of zero-terminated strings.
 * BuildDictResource writes this layout and TmlDict::LoadFromBytes reads it back, checking every
 * size, link and offset so that lookups can index without further checks. Dict() reaches the
 * current dictionary through an atomic pointer that TScopedDict swaps, and listeners registered on
 * a dictionary run after each load.
 */
#include "common/MultiLang.h"

#include "common/Errors.h"
#include "common/Text1251.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace zc {
namespace {

TmlDict gDefaultDict;
std::atomic<TmlDict*> gDict{&gDefaultDict};

bool ReadInt32(std::span<const unsigned char> data, std::size_t pos, std::int32_t& v) {
    // Testing pos first keeps data.size() - pos from wrapping around when pos lies past the end.
    if (pos > data.size() || data.size() - pos < 4) return false;
    // Bytes are taken least significant first, whatever the machine's byte order: 10 00 00 00
    // gives 16.
    std::uint32_t u = static_cast<std::uint32_t>(data[pos]) | static_cast<std::uint32_t>(data[pos + 1]) << 8 |
                      static_cast<std::uint32_t>(data[pos + 2]) << 16 |
                      static_cast<std::uint32_t>(data[pos + 3]) << 24;
    v = static_cast<std::int32_t>(u);
    return true;
}

void PutInt32(std::string& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // Matching goes left to right and never rescans inserted text, so each occurrence of
        // `from` is replaced exactly once.
        if (s.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

[[noreturn]] void Damaged(const std::string& what) {
    throw EDataError(Ru("ресурс словаря повреждён: ") + what);
}

} // namespace

TmlBinDictAdapter TmlBinDictAdapter::Read(std::span<const unsigned char> data, std::size_t& used) {
    TmlBinDictAdapter d;
    std::size_t pos = used;
    // Read starts at `used` and moves it past the block, so the blocks of a resource are read back
    // to back.
    if (pos >= data.size()) return d; // no bytes left: an empty dictionary
    std::int32_t nodesSize = 0, poolSize = 0, root = -1;
    if (!ReadInt32(data, pos, nodesSize) || !ReadInt32(data, pos + 4, poolSize) ||
        !ReadInt32(data, pos + 8, root))
        Damaged(Ru("заголовок блока оборван"));
    pos += 12;
    // Each node is four 32-bit fields, hence a multiple of 16 bytes.
    if (nodesSize < 0 || poolSize < 0 || nodesSize % 16 != 0) Damaged(Ru("неверные размеры блока"));
    // The sizes are compared by subtraction so that large values cannot overflow pos plus size.
    if (data.size() - pos < static_cast<std::size_t>(nodesSize) ||
        data.size() - pos - nodesSize < static_cast<std::size_t>(poolSize))
        Damaged(Ru("блок оборван"));
    const std::int32_t count = nodesSize / 16;
    // A root of -1 stands for an empty tree.
    if (root < -1 || root >= count) Damaged(Ru("неверный корень дерева"));
    d.nodes_.resize(count);
    for (std::int32_t i = 0; i < count; ++i) {
        TNode& n = d.nodes_[i];
        std::size_t p = pos + static_cast<std::size_t>(i) * 16;
        ReadInt32(data, p, n.Left);
        ReadInt32(data, p + 4, n.Right);
        ReadInt32(data, p + 8, n.KeyOffset);
        ReadInt32(data, p + 12, n.ValueOffset);
        // Checking links against the node count and offsets against the pool keeps every index in
        // Lookup in range.
        if (n.Left < -1 || n.Left >= count || n.Right < -1 || n.Right >= count)
            Damaged(Ru("неверная ссылка узла"));
        if (n.KeyOffset < 0 || n.KeyOffset >= poolSize || n.ValueOffset < 0 || n.ValueOffset >= poolSize)
            Damaged(Ru("неверное смещение строки"));
    }
    pos += nodesSize;
    d.pool_.assign(reinterpret_cast<const char*>(data.data() + pos), poolSize);
    // A final 0 byte guarantees that a string starting at any valid offset ends inside the pool.
    if (poolSize > 0 && d.pool_.back() != '\0') Damaged(Ru("строки не завершены"));
    d.Root = count == 0 ? -1 : root;
    used = pos + poolSize;
    return d;
}

std::string_view TmlBinDictAdapter::PoolString(std::int32_t offset) const {
    // The pool ends with a 0 byte (checked on reading), so the string always ends inside it.
    return std::string_view(pool_.c_str() + offset);
}

bool TmlBinDictAdapter::Lookup(std::string_view key, std::string& value) const {
    std::int32_t i = Root;
    // A damaged tree may hold a cycle: never take more steps than there are nodes.
    for (std::size_t steps = 0; i >= 0 && steps < nodes_.size(); ++steps) {
        const TNode& n = nodes_[i];
        std::string_view k = PoolString(n.KeyOffset);
        // Keys compare bytewise; a stored key greater than the one wanted sends the search left,
        // matching the ascending order BuildDictBlock lays out.
        int c = k.compare(key);
        if (c == 0) {
            value = PoolString(n.ValueOffset);
            return true;
        }
        i = c > 0 ? n.Left : n.Right;
    }
    return false;
}

std::string BuildDictBlock(std::vector<std::pair<std::string, std::string>> entries) {
    // Sorting lets the tree be built balanced; stable_sort keeps duplicate keys in input order,
    // and a lookup returns whichever of them the search meets first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto count = static_cast<std::int32_t>(entries.size());
    std::vector<TmlBinDictAdapter::TNode> nodes(count);
    std::string pool;
    for (std::int32_t i = 0; i < count; ++i) {
        // Each entry appends its key, a 0 byte, its value and a 0 byte: entries ("a","x") and
        // ("b","y") get key/value offsets 0/2 and 4/6.
        nodes[i].KeyOffset = static_cast<std::int32_t>(pool.size());
        pool += entries[i].first;
        pool += '\0';
        nodes[i].ValueOffset = static_cast<std::int32_t>(pool.size());
        pool += entries[i].second;
        pool += '\0';
    }
    // Node i of the sorted order; the middle of every range is that range's subtree root.
    std::function<std::int32_t(std::int32_t, std::int32_t)> build = [&](std::int32_t lo, std::int32_t hi) {
        if (lo > hi) return -1;
        // For entries 0..4 the root is 2, its left subtree is built from 0..1 (root 0) and its
        // right from 3..4 (root 3).
        std::int32_t mid = lo + (hi - lo) / 2;
        nodes[mid].Left = build(lo, mid - 1);
        nodes[mid].Right = build(mid + 1, hi);
        return mid;
    };
    // With no entries the range is empty and the root is -1.
    std::int32_t root = build(0, count - 1);
    std::string out;
    // The header holds the node array's byte size, the pool size and the root, in the order Read
    // expects.
    PutInt32(out, count * 16);
    PutInt32(out, static_cast<std::int32_t>(pool.size()));
    PutInt32(out, root);
    for (const auto& n : nodes) {
        PutInt32(out, n.Left);
        PutInt32(out, n.Right);
        PutInt32(out, n.KeyOffset);
        PutInt32(out, n.ValueOffset);
    }
    out += pool;
    return out;
}

std::string BuildDictResource(std::string_view language,
                              const std::vector<std::pair<std::string, std::string>>* keyDict,
                              const std::vector<std::pair<std::string, std::string>>* textDict) {
    // The language code is cut or padded with spaces to exactly two bytes.
    std::string out(language.substr(0, 2));
    out.resize(2, ' ');
    PutInt32(out, keyDict ? 1 : 0);
    PutInt32(out, textDict ? 1 : 0);
    if (keyDict) out += BuildDictBlock(*keyDict);
    if (textDict) out += BuildDictBlock(*textDict);
    return out;
}

void TmlDict::LoadFromBytes(std::span<const unsigned char> data) {
    // Ten bytes cover the two language bytes and the two 4-byte flags, so the flag reads below
    // cannot fail.
    if (data.size() < 10) Damaged(Ru("заголовок оборван"));
    std::int32_t hasKeys = 0, hasTexts = 0;
    ReadInt32(data, 2, hasKeys);
    ReadInt32(data, 6, hasTexts);
    std::size_t used = 10;
    // Both blocks are parsed into locals first, so a damaged resource throws before the language
    // or the current dictionaries change.
    std::unique_ptr<TmlBinDictAdapter> keys, texts;
    if (hasKeys) keys = std::make_unique<TmlBinDictAdapter>(TmlBinDictAdapter::Read(data, used));
    if (hasTexts) texts = std::make_unique<TmlBinDictAdapter>(TmlBinDictAdapter::Read(data, used));
    language_.assign(reinterpret_cast<const char*>(data.data()), 2);
    keyDict_ = std::move(keys);
    textDict_ = std::move(texts);
    // Listeners run newest first after every successful load.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) (*it)();
}

std::string TmlDict::TextByKey(std::string_view key) const {
    std::string value;
    // A missing key, or no key dictionary, falls back to the key itself; stored texts mark line
    // breaks with a backslash and n, which are expanded to CR LF.
    if (!keyDict_ || !keyDict_->Lookup(key, value)) value = key;
    if (value.find("\\n") == std::string::npos) return value;
    return ReplaceAll(value, "\\n", "\r\n");
}

std::string TmlDict::TranslateText(std::string_view text) const {
    if (!textDict_) return std::string(text);
    std::string value;
    // The text is turned into the stored form, with each CR LF written as backslash and n, before
    // the lookup; an untranslated text comes back unchanged.
    if (!textDict_->Lookup(ReplaceAll(text, "\r\n", "\\n"), value)) return std::string(text);
    return ReplaceAll(value, "\\n", "\r\n");
}

void TmlDict::AddListener(TListener listener) {
    listeners_.push_back(std::move(listener));
    // A listener added after a load runs at once, so it sees the dictionary already in place.
    if (keyDict_ || textDict_) listeners_.back()();
}

TmlDict& Dict() {
    return *gDict.load();
}
// The destructor restores the dictionary that was current before, so nested scopes must end in
// reverse order.
TScopedDict::TScopedDict(TmlDict& dict) : saved_(gDict.exchange(&dict)) {}
TScopedDict::~TScopedDict() {
    gDict.store(saved_);
}

} // namespace zc
