// Build-time tool for the embedded asset table, in two steps so the build compresses each
// file once, in parallel, and only again when it changes:
//
//   asset_table_builder compress <file> <file.br>
//       brotli at the highest quality, stored whatever the gain
//   asset_table_builder table --out <file.cpp> --font <plain> <plain.br>
//                             [--row <key> <plain> <plain.br>]...
//       the perfect-hash index over the keys and the rows in its order, as C++

#include "shell/common/asset_table_hash.h"

#include <algorithm>
#include <brotli/encode.h>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Compressed {
    std::string key;
    Bytes stored;
    std::size_t plainSize = 0;
};

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Stored compressed whatever the gain, so every row decodes the same way.
Bytes compress(const Bytes& plain, const std::string& what) {
    Bytes out(BrotliEncoderMaxCompressedSize(plain.size()));
    if (out.empty()) out.resize(plain.size() + 1024);
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               plain.size(), plain.data(), &size, out.data()))
        throw std::runtime_error("brotli failed on " + what);
    out.resize(size);
    return out;
}

// Hash and displace: place the fullest buckets first, each with the smallest displacement
// that sends all its keys to free slots. Returns one displacement per bucket and each key's
// slot.
std::vector<std::uint32_t> buildIndex(const std::vector<std::string>& keys,
                                      std::vector<std::size_t>& slotOfKey) {
    using namespace mogu::asset_hash;
    const std::size_t n = keys.size();
    const std::size_t bucketCount = bucketCountFor(n);
    std::vector<std::vector<std::size_t>> buckets(bucketCount);
    for (std::size_t i = 0; i < n; ++i)
        buckets[bucketOf(keys[i], bucketCount)].push_back(i);

    std::vector<std::size_t> order(bucketCount);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return buckets[a].size() > buckets[b].size();
    });

    std::vector<std::uint32_t> displacement(bucketCount, 0);
    std::vector<bool> taken(n, false);
    slotOfKey.assign(n, 0);
    for (std::size_t b : order) {
        if (buckets[b].empty()) continue;
        bool placed = false;
        for (std::uint32_t d = 1; d < 100'000'000 && !placed; ++d) {
            std::vector<std::size_t> slots;
            for (std::size_t k : buckets[b]) {
                std::size_t s = slotOf(keys[k], d, n);
                if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) break;
                slots.push_back(s);
            }
            if (slots.size() != buckets[b].size()) continue;
            for (std::size_t j = 0; j < slots.size(); ++j) {
                taken[slots[j]] = true;
                slotOfKey[buckets[b][j]] = slots[j];
            }
            displacement[b] = d;
            placed = true;
        }
        if (!placed) throw std::runtime_error("no displacement found for a bucket");
    }
    return displacement;
}

// Bytes as adjacent string literals: far quicker for the compiler than brace lists of numbers.
void writeLiteral(std::ostream& out, const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t perLine = 96;
    if (size == 0) {
        out << "    \"\"";
        return;
    }
    static const char octal[] = "01234567";
    for (std::size_t i = 0; i < size; i += perLine) {
        out << (i == 0 ? "    \"" : "\n    \"");
        for (std::size_t j = i; j < std::min(size, i + perLine); ++j) {
            std::uint8_t c = data[j];
            if (c == '"' || c == '\\' || c == '?') {
                out << '\\' << static_cast<char>(c);
            } else if (c >= 0x20 && c < 0x7f) {
                out << static_cast<char>(c);
            } else {
                // Always three digits, so a following digit is never taken into the escape.
                out << '\\' << octal[c >> 6] << octal[(c >> 3) & 7] << octal[c & 7];
            }
        }
        out << '"';
    }
}

std::string quoted(const std::string& key) {
    std::string s = "\"";
    for (char c : key) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

void writeTable(std::ostream& out, const std::vector<Compressed>& rows,
                const std::vector<std::uint32_t>& buckets, const Compressed& font) {
    out << "// Generated by asset_table_builder. Do not edit.\n"
           "#include \"shell/common/asset_table_data.h\"\n\n"
           "namespace mogu::asset_data {\nnamespace {\n\n";
    out << "const char stored[] =\n";
    Bytes all;
    for (const Compressed& r : rows)
        all.insert(all.end(), r.stored.begin(), r.stored.end());
    writeLiteral(out, all.data(), all.size());
    out << ";\n\nconst char fontStored[] =\n";
    writeLiteral(out, font.stored.data(), font.stored.size());
    out << ";\n\n";

    if (!rows.empty()) {
        out << "constexpr Row rows[] = {\n";
        std::size_t offset = 0;
        for (const Compressed& r : rows) {
            out << "    {" << quoted(r.key) << ", " << offset << "u, " << r.stored.size() << "u, "
                << r.plainSize << "u},\n";
            offset += r.stored.size();
        }
        out << "};\n\nconstexpr std::uint32_t buckets[] = {";
        for (std::size_t i = 0; i < buckets.size(); ++i)
            out << (i ? ", " : "") << buckets[i] << "u";
        out << "};\n\n";
    }
    out << "} // namespace\n\nconst Table generatedTable = {\n";
    if (rows.empty())
        out << "    {},\n    {},\n";
    else
        out << "    rows,\n    buckets,\n";
    out << "    stored,\n    {fontStored, " << font.stored.size() << "u, " << font.plainSize
        << "u},\n};\n\n} // namespace mogu::asset_data\n";
}

struct RowArgs {
    std::string key;
    std::string plainPath;
    std::string storedPath;
};

Compressed loadCompressed(const RowArgs& args) {
    return {args.key, readFile(args.storedPath), readFile(args.plainPath).size()};
}

int runTable(int argc, char** argv) {
    std::string outPath;
    std::optional<RowArgs> font;
    std::vector<RowArgs> inputs;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outPath = argv[++i];
        } else if (arg == "--font" && i + 2 < argc) {
            font = RowArgs{"", argv[i + 1], argv[i + 2]};
            i += 2;
        } else if (arg == "--row" && i + 3 < argc) {
            inputs.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            i += 3;
        } else {
            throw std::runtime_error("unexpected argument " + arg);
        }
    }
    if (outPath.empty() || !font) throw std::runtime_error("--out and --font are needed");

    std::vector<std::string> keys;
    for (const RowArgs& in : inputs) {
        if (std::find(keys.begin(), keys.end(), in.key) != keys.end())
            throw std::runtime_error("duplicate key " + in.key);
        keys.push_back(in.key);
    }
    std::vector<std::size_t> slotOfKey;
    std::vector<std::uint32_t> buckets = buildIndex(keys, slotOfKey);

    std::vector<Compressed> rows(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i)
        rows[slotOfKey[i]] = loadCompressed(inputs[i]);

    // Written to a string first so a failure never leaves half a file behind.
    std::ostringstream text;
    writeTable(text, rows, buckets, loadCompressed(*font));
    writeFile(outPath, text.str());
    return 0;
}

int run(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "compress" && argc == 4) {
        Bytes stored = compress(readFile(argv[2]), argv[2]);
        writeFile(argv[3], std::string(stored.begin(), stored.end()));
        return 0;
    }
    if (mode == "table") return runTable(argc, argv);
    throw std::runtime_error("usage: asset_table_builder compress <in> <out> | table ...");
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "asset_table_builder: " << e.what() << "\n";
        return 1;
    }
}
