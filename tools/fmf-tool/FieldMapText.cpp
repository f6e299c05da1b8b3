/*
 * Turns the text form of a field map into the bytes of an FMF file, and writes such a map back as
 * text. Parsing goes line by line: the size, chip and bit settings come first, then each "layer"
 * line opens a list of cells that the following rows fill from left to right, top to bottom. The
 * settings are frozen once a layer exists, because row counts, row lengths and cell limits are all
 * measured against them. Both writers rely on the fields a successful parse leaves.
 */
#include "FieldMapText.h"
#include "ToolNumbers.h"

#include "Tarvik/Base/PlainNumber.h"

#include <sstream>

namespace {

// The file's header holds the layer count in a single byte.
constexpr size_t kMaxLayers = 255;
// A map the game reads stays far below this; a typo in a size should not ask
// for gigabytes.
constexpr uint64_t kMaxCells = 1u << 24;

// A number of the text: decimal, or hexadecimal after "0x", or '.' for 255
// (no chip); empty when it is one within 0..limit, else the refusal naming
// what it stands for and the range.
std::string readNumber(const std::string& word, const std::string& name, uint64_t limit, uint32_t* value)
{
    // The dot counts only where 255 is within the limit. For "bits", limited to 32, it goes on to
    // the number reader as an ordinary word.
    if (word == "." && limit >= 255) {
        *value = 255;
        return std::string();
    }
    // Needs a character after the prefix: "0x1F" is read as hexadecimal 1F, which is 31, while a
    // bare "0x" is handed over whole as decimal.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    int64_t number = 0;
    if (!Tarvik::readWholeNumber(hex ? word.substr(2) : word, 0, static_cast<int64_t>(limit), &number, hex ? 16 : 10)) {
        return ToolNumbers::refusal(name, "a whole number 0 to " + std::to_string(limit), word);
    }
    *value = static_cast<uint32_t>(number);
    return std::string();
}

// Appends the lowest bytes of the value, least significant first: 300 (0x12C) in 4 bytes becomes
// 2C 01 00 00.
void putLittle(std::string& out, uint32_t value, uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

} // namespace

// Starts from a fresh object, so nothing of an earlier parse remains. After a failure the fields
// hold whatever was read up to the refused line, and only then is the error text written.
bool FieldMapText::parse(const std::string& source, std::string* error)
{
    *this = FieldMapText();
    std::istringstream lines(source);
    std::string line;
    int lineNumber = 0;
    std::vector<uint32_t>* layer = nullptr;
    uint32_t rowsInLayer = 0;
    // Always returns false, so a refusal can be written as one return statement. Problems found
    // after the loop carry the number of the last line read.
    const auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    // True before the first layer too, so the first "layer" line passes the same test as later
    // ones.
    const auto layerComplete = [&]() { return !layer || rowsInLayer == height; };

    while (std::getline(lines, line)) {
        ++lineNumber;
        // Cut before the line is split, so a remark may follow a setting or a row, and a line
        // holding only a remark counts as blank.
        const size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) {
            tokens.push_back(word);
        }
        if (tokens.empty()) {
            continue;
        }
        const std::string& key = tokens[0];
        if (key == "width" || key == "height" || key == "bits" || key == "chip") {
            // A later change of height or bits would contradict the rows already stored.
            if (!layers.empty()) {
                return fail("'" + key + "' after the first layer");
            }
            const size_t count = key == "chip" ? 3 : 2;
            if (tokens.size() != count) {
                return fail("'" + key + "' takes " + std::to_string(count - 1) + " number(s)");
            }
            // A chip's side is a byte of the header; a side of the map at
            // most every cell a map may have, the bits at most a cell's 32.
            uint32_t first = 0;
            uint32_t second = 0;
            const uint64_t limit = key == "chip" ? 255 : key == "bits" ? 32 : kMaxCells;
            std::string refusal = readNumber(tokens[1], "'" + key + "'", limit, &first);
            if (refusal.empty() && count == 3) {
                refusal = readNumber(tokens[2], "'" + key + "'", limit, &second);
            }
            if (!refusal.empty()) {
                return fail(refusal);
            }
            if (key == "width") {
                width = first;
            } else if (key == "height") {
                height = first;
            } else if (key == "bits") {
                bitsPerCell = first;
            } else {
                chipWidth = first;
                chipHeight = second;
            }
            continue;
        }
        if (key == "layer") {
            if (tokens.size() != 1) {
                return fail("'layer' stands alone on its line");
            }
            if (!layerComplete()) {
                return fail("the layer before has " + std::to_string(rowsInLayer) + " rows, not " +
                            std::to_string(height));
            }
            // The product is taken in 64 bits: two sides of 2^24 each pass their own limit, and
            // their product 2^48 would not fit in 32.
            if (width == 0 || height == 0 || uint64_t(width) * height > kMaxCells) {
                return fail("width and height must come first, each at least 1, at most " + std::to_string(kMaxCells) +
                            " cells");
            }
            if (bitsPerCell != 8 && bitsPerCell != 16 && bitsPerCell != 32) {
                return fail("bits must come first and be 8, 16 or 32");
            }
            if (layers.size() == kMaxLayers) {
                return fail("at most 255 layers");
            }
            layers.emplace_back();
            // Taken anew for each layer, since growing the vector may move the earlier ones and
            // leave an old pointer dangling.
            layer = &layers.back();
            layer->reserve(size_t(width) * height);
            rowsInLayer = 0;
            continue;
        }
        // Before the first layer a line must be a known setting; afterwards any other line is read
        // as a row of cells.
        if (!layer) {
            return fail("unknown word '" + key + "'");
        }
        if (rowsInLayer == height) {
            return fail("more than " + std::to_string(height) + " rows in a layer");
        }
        if (tokens.size() != width) {
            return fail("a row of " + std::to_string(tokens.size()) + " cells, not " + std::to_string(width));
        }
        // The largest value a cell can hold: 8 bits give 255, 16 give 65535.
        const uint64_t limit = bitsPerCell == 32 ? 0xffffffffu : (uint64_t(1) << bitsPerCell) - 1;
        for (const std::string& token : tokens) {
            uint32_t value = 0;
            if (const std::string refusal =
                    readNumber(token, "a " + std::to_string(bitsPerCell) + "-bit cell", limit, &value);
                !refusal.empty()) {
                return fail(refusal);
            }
            layer->push_back(value);
        }
        ++rowsInLayer;
    }
    if (layers.empty()) {
        return fail("no layer");
    }
    // No "layer" line follows the last layer to test its rows, so that is done here.
    if (!layerComplete()) {
        return fail("the last layer has " + std::to_string(rowsInLayer) + " rows, not " + std::to_string(height));
    }
    return true;
}

// Writes a 20-byte header, then the cells layer by layer. The size field counts the cell bytes
// alone: 2 by 3 cells in 2 layers of 16 bits give 24.
std::string FieldMapText::fileBytes() const
{
    const uint32_t bytes = bitsPerCell / 8;
    const uint64_t cellBytes = uint64_t(width) * height * layers.size() * bytes;
    std::string out = "FMF_";
    putLittle(out, static_cast<uint32_t>(cellBytes), 4);
    putLittle(out, width, 4);
    putLittle(out, height, 4);
    out.push_back(static_cast<char>(chipWidth));
    out.push_back(static_cast<char>(chipHeight));
    out.push_back(static_cast<char>(layers.size()));
    out.push_back(static_cast<char>(bitsPerCell));
    for (const std::vector<uint32_t>& layer : layers) {
        for (uint32_t cell : layer) {
            putLittle(out, cell, bytes);
        }
    }
    return out;
}

// Puts the settings ahead of the layers, as parse demands. Cells come out in decimal, so one
// written as "." or in hexadecimal returns as a plain number of the same value.
std::string FieldMapText::text() const
{
    std::ostringstream out;
    out << "width " << width << "\nheight " << height << "\nchip " << chipWidth << ' ' << chipHeight << "\nbits "
        << bitsPerCell << '\n';
    for (const std::vector<uint32_t>& layer : layers) {
        out << "layer\n";
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                out << (x ? " " : "") << layer[size_t(y) * width + x];
            }
            out << '\n';
        }
    }
    return out.str();
}
