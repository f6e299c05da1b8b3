#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Nml {

class Element;

// One number of a document, declared once beside its reader, with the range
// of what it stands for. The reader reads it through NumberCheck by this
// declaration, data-check and the save's writer take the same range from it,
// and the extremes test plays the game at both of its ends.
struct NumberDeclaration {
    // The attribute's key; kEveryOtherKey stands for every attribute of the
    // record that no other declaration of its table names (a bag's counts,
    // keyed by the tools' names), and a key that begins with '.' for every
    // key that ends with it (".レベル": each site's level).
    const char* key;
    // Which value of the attribute.
    int32_t index;
    int32_t low;
    int32_t high;
    // What a missing attribute or value reads as; outside low..high, the
    // number must be written.
    int32_t fallback;
    // What the number stands for, in a few words ("a story stage").
    const char* meaning;
    // Bounded further by another value of the record or of the game (a cell
    // by the map's size, a queue's place by its length), which the reader
    // checks after the range: such a number can lie at its range's end and
    // still be refused.
    bool joined = false;

    static constexpr const char* kEveryOtherKey = "*";

    bool holds(int64_t value) const { return value >= low && value <= high; }
    // The value brought within the range: what a setter stores.
    int32_t clamped(int64_t value) const;
};

// The numbers of one kind of record of one kind of document, which it
// registers for as long as it lives. A reader declares its numbers as a
// static table in its own source file, beside the code that reads them:
//
//     constexpr Nml::NumberDeclaration kSymbolNumbers[] = {
//         {"money", 0, 0, TableBounds::kMoney, 0, "money a symbol hands over"},
//         {"angle", 0, -3600, 3600, 0, "a facing in tenths of a degree, ten turns either way"},
//     };
//     const Nml::NumberTable kSymbolTable("save", "field.symbol", kSymbolNumbers);
//
// and reads each as check.read(element, kSymbolTable.at("money")). The
// extremes test walks every registered table, so a number declared later is
// played at its bounds without a row of its own.
class NumberTable {
public:
    // document: the file as the game opens it ("src/data/enemy.txt"), a
    // folder ending in '/' for every document below it ("src/data/map/"),
    // or "save"; record: the element's path within it, its children's names
    // joined by '.' ("party.ghost"; "" for the root), or "*." and a path
    // for one that begins at any depth (a script command: "*.setAngle").
    // Past its first name, a "*" stands for a child of any name (a curve's
    // keys: "*.animation.*.*"), and a name may end with the values its
    // element's attribute must begin with ("batch[type=star|prism]": a
    // batch whose "type" is "star" or "prism").
    NumberTable(const char* document, const char* record, std::span<const NumberDeclaration> numbers);
    ~NumberTable();
    NumberTable(const NumberTable&) = delete;
    NumberTable& operator=(const NumberTable&) = delete;

    const char* document() const { return mDocument; }
    const char* record() const { return mRecord; }
    std::span<const NumberDeclaration> numbers() const { return mNumbers; }

    // The declaration of the key's value index: the key's own, else the
    // first whose '.' ending the key has, else the kEveryOtherKey one. Null
    // when none stands.
    const NumberDeclaration* find(const char* key, int32_t index = 0) const;
    // The same, for a number the reader knows is declared: stops the
    // program, naming table and key, when it is not.
    const NumberDeclaration& at(const char* key, int32_t index = 0) const;
    // The elements of the document whose root is given that the record
    // path names, in document order.
    std::vector<Element*> records(Element& root) const;

    // Every table of the program's readers, in the order they registered.
    static std::span<const NumberTable* const> all();

private:
    const char* mDocument;
    const char* mRecord;
    std::span<const NumberDeclaration> mNumbers;
};

} // namespace Nml
