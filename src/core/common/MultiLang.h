#pragma once
// The text dictionary: every text the code shows is looked up by an ASCII key. A second, optional
// dictionary maps designed texts to replacements (the form walk of the desktop program uses it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

// One dictionary block: a binary search tree of (key, value) nodes over a string pool.
class TmlBinDictAdapter {
public:
    struct TNode {
        std::int32_t Left = -1, Right = -1, KeyOffset = 0, ValueOffset = 0;
    };

    // Reads one block at `data`; advances `used` by the bytes it took. Damaged bytes throw EDataError.
    static TmlBinDictAdapter Read(std::span<const unsigned char> data, std::size_t& used);
    // Finds `key`; returns false when absent.
    bool Lookup(std::string_view key, std::string& value) const;
    bool Empty() const { return Root < 0; }
    std::size_t NodeCount() const { return nodes_.size(); }

    std::int32_t Root = -1;

private:
    std::string_view PoolString(std::int32_t offset) const;
    std::vector<TNode> nodes_;
    std::string pool_;
};

// Builds the bytes of one block from (key, value) pairs as a balanced tree. Keys are compared as bytes.
std::string BuildDictBlock(std::vector<std::pair<std::string, std::string>> entries);
// The whole resource: language, presence fields and the blocks.
std::string BuildDictResource(std::string_view language,
                              const std::vector<std::pair<std::string, std::string>>* keyDict,
                              const std::vector<std::pair<std::string, std::string>>* textDict);

class TmlDict {
public:
    using TListener = std::function<void()>;

    // Loads a resource image; throws EDataError on damaged bytes and keeps the previous dictionaries.
    void LoadFromBytes(std::span<const unsigned char> data);
    std::string TextByKey(std::string_view key) const;
    std::string TranslateText(std::string_view text) const;
    void AddListener(TListener listener);
    bool HasKeyDictionary() const { return keyDict_ != nullptr; }
    bool HasTextDictionary() const { return textDict_ != nullptr; }
    const std::string& Language() const { return language_; }

private:
    std::unique_ptr<TmlBinDictAdapter> keyDict_, textDict_;
    std::vector<TListener> listeners_;
    std::string language_;
};

// The process-wide dictionary; a test may install its own for the lifetime of a scope.
TmlDict& Dict();
class TScopedDict {
public:
    explicit TScopedDict(TmlDict& dict);
    ~TScopedDict();
    TScopedDict(const TScopedDict&) = delete;
    TScopedDict& operator=(const TScopedDict&) = delete;

private:
    TmlDict* saved_;
};

inline std::string TextByKey(std::string_view key) {
    return Dict().TextByKey(key);
}
inline std::string TranslateText(std::string_view text) {
    return Dict().TranslateText(text);
}

} // namespace zc
