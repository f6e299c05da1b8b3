// The expressions of a typical map script evaluated once per frame, with
// int() and flag() lookups in a variable store of 2 000 declared integers and
// 1 000 flags that are on, against the same lookups through std::unordered_map on the
// same names. Prints ns per evaluation and per frame, and the ratio.

#include "script/Expression.h"
#include "script/ScriptHost.h"

#include "database/Database.h"
#include "database/variables/VariableStore.h"
#include "foundation/Nml/TextSource.h"

#include "support/TimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Gives 2,000 numbered integers and as many flag names to a variable store and to a pair of hash
// containers, then times 16 conditions against each. Both benchmarks draw on one World, built at
// the first call of world(). Its constructor goes in a fixed order: declaration text, text source,
// store, values, then the compiled expressions and the names for the hash lookups. One benchmark
// iteration stands for one frame, so the reporter divides by the number of expressions to get the
// cost of one.
constexpr int32_t kVariables = 2000;

// The quotient by 20 picks the site and the remainder the value, so 613 gives site30.value13.
// Distinct indexes give distinct names.
std::string variableName(int32_t i)
{
    // Dotted per-site names, as the declarations make them.
    return "site" + std::to_string(i / 20) + ".value" + std::to_string(i % 20);
}

// Numbered like the integers but with another last part, so a flag and an integer of the same
// index never share a name.
std::string flagName(int32_t i)
{
    return "site" + std::to_string(i / 20) + ".event" + std::to_string(i % 20);
}

// Empty until World's constructor appends the declarations; a second World would append them all
// again.
std::string gHead;

// Serves the declarations from memory. Another path gets false, with text and size left as they
// were. The size handed back leaves out the terminating zero, for which the buffer is asked to
// hold one byte more.
bool readHead(const char* path, String& text, int32_t& size)
{
    if (std::string(path) != VariableStore::kDeclarationPath) {
        return false;
    }
    size = static_cast<int32_t>(gHead.size());
    text.reset(size + 1);
    text.assign(gHead.c_str());
    return true;
}

// A map script's conditions and values: the "if" branches of its events,
// spread over the store (early, middle and late names).
struct Condition {
    std::string text;
    // The same computed by hand: variable indexes, flag indexes.
    std::vector<int32_t> variables;
    std::vector<int32_t> flags;
};

// Makes four conditions of each of four shapes, chosen by k % 4. The multipliers scatter the
// indexes over the store: k = 1 takes integer 613 and flag 396, k = 2 takes integers 1226 and 377.
std::vector<Condition> mapScript()
{
    std::vector<Condition> out;
    for (int32_t k = 0; k < 16; ++k) {
        const int32_t v = (k * 613) % kVariables;
        // The parity of f is the opposite of k's, since 389 and 7 are odd and the modulus is even.
        // World turns on just the even flags, so the k % 4 == 0 conditions look up flags that are
        // off, such as 7 for k = 0.
        const int32_t f = (k * 389 + 7) % kVariables;
        const int32_t g = (k * 1187 + 3) % kVariables;
        Condition c;
        switch (k % 4) {
        case 0:
            c.text = "flag(" + flagName(f) + ")";
            c.flags = {f};
            break;
        case 1:
            c.text = "int(" + variableName(v) + ")>3&=flag(" + flagName(f) + ")";
            c.variables = {v};
            c.flags = {f};
            break;
        case 2:
            // The order counts: evaluateByHand doubles the second integer.
            c.text = "int(" + variableName(v) + ")+(int(" + variableName(g) + ")*2)=7";
            c.variables = {v, g};
            break;
        default:
            c.text = "!flag(" + flagName(f) + ")|flag(" + flagName(g) + ")";
            c.flags = {f, g};
            break;
        }
        out.push_back(c);
    }
    return out;
}

// The play state's parts that expressions do not read.
class NoScene : public ScriptHost::SceneSet {
public:
    void draw(int32_t) override {}
    void clear() override {}
};

class NoTalk : public ScriptHost::TalkWindow {
public:
    void draw() override {}
    bool update() override { return true; }
    void clear() override {}
    const char* speakerName() const override { return ""; }
};

class NoParty : public ScriptHost::Party {
public:
    const Member* memberByName(const char*) const override { return nullptr; }
    int32_t memberCount() const override { return 0; }
};

// Is both the sequence and its play state, so playState() returns the object itself. Apart from
// the variable store, it answers with empty parts, zeros and nulls.
class BenchGame : public ScriptHost::Sequence, public ScriptHost::PlayState {
public:
    ScriptHost::PlayState* playState() override { return this; }
    int32_t count() const override { return 0; }
    void requestTitle() override {}
    VariableStore& variables() override { return *store; }
    ScriptHost::SceneSet& sceneSet() override { return scene; }
    ScriptHost::TalkWindow& talkWindow() override { return talk; }
    bool updateMessages() override { return true; }
    int32_t toolCount(const Database::Tool&) const override { return 0; }
    int32_t totalToolCount(const Database::Tool&) const override { return 0; }
    const ScriptHost::Party& party() const override { return roster; }
    const ScriptHost::FieldSite* fieldSite() const override { return nullptr; }
    ScriptHost::Battle* battle() override { return nullptr; }

    // Null until World's constructor sets it; variables() dereferences it unchecked, so nothing
    // may ask for the variables earlier.
    std::unique_ptr<VariableStore> store;
    NoScene scene;
    NoTalk talk;
    NoParty roster;
};

struct World {
    World()
    {
        for (int32_t i = 0; i < kVariables; ++i) {
            gHead += "int " + variableName(i) + ";\n";
        }
        // Installed after gHead is complete and before the store is made, so a read of the
        // declarations during the store's construction finds every name.
        Nml::setTextSource(readHead);
        game.store = std::make_unique<VariableStore>();
        // Hands out the address of a member, so this World must stay in place while expressions
        // are evaluated.
        ScriptHost::setSequence(&game);
        for (int32_t i = 0; i < kVariables; ++i) {
            game.store->integer(variableName(i).c_str()) = i % 9;
            integers[variableName(i)] = i % 9;
            // Half the flags stay off, so lookups meet both present and absent names.
            if (i % 2 == 0) {
                game.store->flagOn(flagName(i).c_str());
                flags.insert(flagName(i));
            }
        }
        script = mapScript();
        for (const Condition& c : script) {
            expressions.emplace_back(std::make_unique<Expression>());
            // Compiled once here, which leaves only evaluation inside the timed loop.
            expressions.back()->compile(c.text.c_str(), '\0');
        }
        for (const Condition& c : script) {
            std::vector<std::string> v, f;
            for (int32_t i : c.variables) {
                v.push_back(variableName(i));
            }
            for (int32_t i : c.flags) {
                f.push_back(flagName(i));
            }
            // Pushed even when empty, so that index k means the same condition in script,
            // expressions and both name lists.
            variableNames.push_back(v);
            flagNames.push_back(f);
        }
    }

    // The same conditions through the hash maps, as the names stand in the
    // text (looked up per evaluation, as the store is).
    int32_t evaluateByHand(size_t k) const
    {
        const auto& v = variableNames[k];
        const auto& f = flagNames[k];
        // The cases must follow those of mapScript, which decide how many names each list holds.
        // For k = 2 the integers 1226 and 377 hold 2 and 8, so 2 + 8 * 2 = 18 is not 7 and the
        // result is 0.
        switch (k % 4) {
        case 0:
            return flags.count(f[0]) ? 1 : 0;
        case 1:
            // The flag is looked up only when the integer exceeds 3: k = 1 reads 1 and stops, k =
            // 9 reads 5 and goes on to the flag.
            return (integers.at(v[0]) > 3 && !flags.count(f[0])) ? 1 : 0;
        case 2:
            return (integers.at(v[0]) + integers.at(v[1]) * 2) == 7 ? 1 : 0;
        default:
            return (flags.count(f[0]) || flags.count(f[1])) ? 1 : 0;
        }
    }

    BenchGame game;
    std::vector<Condition> script;
    std::vector<std::unique_ptr<Expression>> expressions;
    std::unordered_map<std::string, int32_t> integers;
    std::unordered_set<std::string> flags;
    std::vector<std::vector<std::string>> variableNames;
    std::vector<std::vector<std::string>> flagNames;
};

World& world()
{
    // Built on first use and kept until exit, which keeps the registered sequence valid between
    // benchmarks.
    static World w;
    return w;
}

void BM_MapScriptExpressions(benchmark::State& state)
{
    // Fetched before the loop, so building the World is not timed.
    World& w = world();
    for (auto _ : state) {
        int32_t sum = 0;
        for (const auto& expression : w.expressions) {
            sum += expression->evaluate();
        }
        // Uses the sum, so the compiler cannot drop the evaluations as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.expressions.size()));
}
BENCHMARK(BM_MapScriptExpressions);

void BM_UnorderedMapReference(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        int32_t sum = 0;
        for (size_t k = 0; k < w.script.size(); ++k) {
            sum += w.evaluateByHand(k);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.script.size()));
}
BENCHMARK(BM_UnorderedMapReference);

// The console table, then ns per evaluation and per frame and the ratio.
class FrameReporter : public TimeReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double script = ns("BM_MapScriptExpressions");
        const double reference = ns("BM_UnorderedMapReference");
        // A time is per iteration, which covers all 16 expressions: 3200 ns per frame would print
        // as 200 ns per evaluation and 0.02% of 16 ms.
        const double perFrame = double(world().expressions.size());
        // The summary needs both times; this also keeps the ratio from dividing by zero.
        if (script <= 0.0 || reference <= 0.0) {
            return;
        }
        std::printf("%d variables and %d flags, %d expressions per frame\n", kVariables, kVariables / 2,
                    int(perFrame));
        std::printf("expressions:   %10.1f ns per evaluation, %10.1f ns per frame (%.4f%% of 16 ms)\n",
                    script / perFrame, script, script / 16e6 * 100.0);
        std::printf("unordered_map: %10.1f ns per evaluation, %10.1f ns per frame\n", reference / perFrame,
                    reference);
        std::printf("ratio: %.2f x the unordered_map reference\n", script / reference);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
