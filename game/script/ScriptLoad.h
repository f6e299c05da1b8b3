#pragma once

#include "database/Database.h"
#include "foundation/text/LineBound.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Nml {
class Attribute;
class Element;
struct NumberDeclaration;
} // namespace Nml
namespace ScriptHost {
class PlayState;
}


// Reports of what a script document holds that the commands cannot read: an
// unknown keyword, a missing file, a missing attribute, a name the game does
// not know. They are logged when the script loads, naming the document and
// the element's path in it.
namespace ScriptLoad {

// Names the document that reports made while it lives refer to; nested
// scopes restore the outer name. The log gets the document's first reports
// and, as the scope ends, one line counting the rest (a collector gets all).
class DocumentScope {
public:
    explicit DocumentScope(const char* name);
    ~DocumentScope();
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;

private:
    std::string mPrevious;
    LineBound mPreviousLines;
};

// Lives while a block loads. The outermost one checks, as it ends, every
// name that the block's commands and expressions read against the game they
// were loaded for, and reports those it does not know: a command may create
// an integer later in the same document, so the check waits for the whole.
class BlockScope {
public:
    explicit BlockScope(ScriptHost::PlayState& state);
    ~BlockScope();
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

private:
    bool mOutermost;
};

// Lives while the command of an element is made, so that the expressions it
// compiles report and note their names at that element.
class ElementScope {
public:
    explicit ElementScope(const Nml::Element& element);
    ~ElementScope();
    ElementScope(const ElementScope&) = delete;
    ElementScope& operator=(const ElementScope&) = delete;

private:
    const Nml::Element* mPrevious;
};

// Gathers the reports made while it lives (the log gets them as bounded), for a
// checker that lists what a loaded script holds wrong.
class Collector {
public:
    Collector();
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    const std::vector<std::string>& lines() const { return mLines; }
    // What each report made while the collector is the innermost one adds.
    void add(const std::string& line) { mLines.push_back(line); }

private:
    Collector* mOuter;
    std::vector<std::string> mLines;
};

// Gathers, while it lives, what the data makes of the language: the keyword
// of every command made, the name of every built-in function compiled (in a
// script or in a database record) and the file of every "run", which loads
// only when it first runs. For a checker that lists what no document uses.
class UseRecorder {
public:
    UseRecorder();
    ~UseRecorder();
    UseRecorder(const UseRecorder&) = delete;
    UseRecorder& operator=(const UseRecorder&) = delete;

    const std::set<std::string>& commands() const { return mCommands; }
    const std::set<std::string>& functions() const { return mFunctions; }
    const std::vector<std::string>& runFiles() const { return mRunFiles; }
    // What a script names that the game reads only when the command runs:
    // the name or path, and the element that names it.
    struct Named {
        std::string name;
        std::string where;
    };
    // The picture documents of "sceneAddContainer".
    const std::vector<Named>& pictures() const { return mPictures; }
    // The music tracks of "changeBGM".
    const std::vector<Named>& tracks() const { return mTracks; }

    void addCommand(const char* keyword) { mCommands.insert(keyword); }
    void addFunction(const char* name) { mFunctions.insert(name); }
    void addRunFile(const char* path);
    void addPicture(const Named& named) { mPictures.push_back(named); }
    void addTrack(const Named& named) { mTracks.push_back(named); }

private:
    UseRecorder* mOuter;
    std::set<std::string> mCommands;
    std::set<std::string> mFunctions;
    std::vector<std::string> mRunFiles;
    std::vector<Named> mPictures;
    std::vector<Named> mTracks;
};

// What the factory made, a call compiled and a "run" names, for the
// innermost recorder; nothing without one.
void noteCommand(const char* keyword);
void noteFunction(const char* name);
void noteRunFile(const char* path);
// The picture document or the music track that the element being loaded
// names.
void notePicture(const char* path);
void noteTrack(const char* name);

enum class Name {
    // An integer variable: let, increase, progress, int().
    kInteger,
    // A named function of the declarations: func().
    kFunction,
    // A tool of the tool table: tool(), totalTool().
    kTool,
};

// A name that the element being loaded reads, checked when the outermost
// block ends; outside a script load nothing is checked.
void useName(Name kind, const char* name);
// An integer that a command of the load creates (createInteger): reading it
// is then no fault.
void noteCreatedInteger(const char* name);

// "<document> <root/.../element>": where an element stands.
std::string describe(const Nml::Element& element);
// "Script : <where>: <problem> "<name>"".
void report(const std::string& where, const char* problem, const char* name);
// The same for the element.
void report(const Nml::Element& element, const char* problem, const char* name);
// A problem of what the element being loaded compiles; outside a script
// load "Expression : <problem>".
void reportHere(const char* problem);
// An expression whose text the syntax cannot read whole, with the text:
// reported at the element while a script loads, and otherwise as a problem
// of the data record being read (which a checker refuses).
void reportExpression(const char* problem, const char* text);
// The tool of the name, for a command of the element. A name the tool table
// lacks stops the program as every such lookup does, its text naming the
// document and the element's path; an empty or null name gives null.
const Database::Tool* findTool(const Nml::Element& element, const char* name);
// The first value of an attribute the command cannot do without; null,
// reported, when the element has no such attribute or it has no value.
const char* requiredText(const Nml::Element& element, const char* key);

// The element's number by its declaration (foundation/Nml/NumberTable.h,
// script/CommandNumbers.h), through the checked reader. A text that is no
// number the reader holds ("1.5", "1e9", "99999999999") is reported, naming
// the key and the text, and gives the declared fallback, as a missing
// attribute does without a word; a number past the declared range is
// reported, naming the range and what the number stands for, and gives the
// range's nearer end.
int32_t declaredInt(const Nml::Element& element, const Nml::NumberDeclaration& number);
// The same for one of several attributes of the key (a dialog's lines).
int32_t declaredInt(const Nml::Element& element, const Nml::Attribute* attribute,
                    const Nml::NumberDeclaration& number);
// The same as a float, for a number a command keeps as one (degrees,
// frames, a percentage): a computed spelling keeps its fraction ("10/4").
float declaredFloat(const Nml::Element& element, const Nml::NumberDeclaration& number);
// A switch, declared 0 to 1: on where the number is not 0, as the commands
// read it, so that a number past the range is reported and still reads as
// written (a 5 is on, not kept at 1 as a count would be; -1 is on too).
bool declaredSwitch(const Nml::Element& element, const Nml::Attribute* attribute,
                    const Nml::NumberDeclaration& number);
bool declaredSwitch(const Nml::Element& element, const Nml::NumberDeclaration& number);
// The number when it lies in its range, the fallback when the attribute is
// missing, and nothing, reported as declaredInt reports it, when it is no
// number or lies past the range: for a command whose values past the range
// mean none of those in it (an "over" of result 5 ends nothing).
std::optional<int32_t> declaredWithin(const Nml::Element& element, const Nml::NumberDeclaration& number);

} // namespace ScriptLoad
