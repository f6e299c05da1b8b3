#pragma once

#include "foundation/text/String.h"
#include "database/Database.h"
#include "database/OwnedExpression.h"

#include <span>

namespace Nml {
class Element;
struct NumberDeclaration;
} // namespace Nml

// A chest or other container on a map cell, with its money, its tool and
// the condition under which it is there.
class Database::Container {
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // "position" is required; without "name" the container is named by the
    // last two digits of its position. A number that is none or lies past
    // its declaration's range stops the program, naming the record.
    void read(const Nml::Element& element);
    // The numbers read, declared once for the container list and for the
    // script command that makes a chest (field/site/FieldCommands.cpp).
    static std::span<const Nml::NumberDeclaration> numbers();

    String name;
    int32_t position = 0;
    int32_t money = 0;
    const Tool* tool = nullptr;
    OwnedExpression condition;
};
