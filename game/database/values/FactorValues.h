#pragma once

#include "database/values/ValueCells.h"

namespace Nml {
class Attribute;
class Element;
class NumberTable;
} // namespace Nml

// Eighteen factor values, or factor flags (0 / 1), by use. The first four
// factors share the names of the skill schools but are entries of their own.
class FactorValues : public ValueCells<18> {
public:
    FactorValues();
    FactorValues(const FactorValues& q);
    FactorValues& operator=(const FactorValues& q);

    // Clears, then takes each factor name present as an attribute, each by
    // the table's declaration of its name (a data table's record).
    void read(const Nml::Element& element, const Nml::NumberTable& table);
    // Clears, then sets the cell of each factor the values name; "全" sets
    // all of them and ends the reading. Any other value that names no factor
    // is a data error.
    void readFlags(const Nml::Attribute& attribute);

    void setAll(int32_t value);
    // Some index in [from, to) is non-zero in both sets.
    bool anyShared(const FactorValues& q, int32_t from, int32_t to) const;
    bool anyShared(const FactorValues& q) const { return anyShared(q, 0, kCount); }
    // The product of (100 - q) / 100 over this set's non-zero cells; 1 when none.
    float passRate(const FactorValues& q) const;

    int32_t& magic;        // 魔法
    int32_t& sorcery;      // 妖術
    int32_t& divine;       // 神法
    int32_t& machine;      // 機械
    int32_t& charm;        // 符
    int32_t& shooting;     // 射
    int32_t& art;          // 術
    int32_t& nothing;      // 無
    int32_t& water;        // 水
    int32_t& groundAttack; // 地上攻撃
    int32_t& sound;        // 音
    int32_t& contact;      // 接触
    int32_t& absorb;       // 吸収
    int32_t& medicine;     // 薬
    int32_t& mindAttack;   // 精神攻撃
    int32_t& reflect;      // 反射
    int32_t& youth;        // 若者
    int32_t& laser;        // レーザー
};
