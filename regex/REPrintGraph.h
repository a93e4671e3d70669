#pragma once

// A readable text form of the state graph, for the engine's stage tests
// and the dump tool, not for the engine's users. One line a state, in
// state order: "3: t | t | ...", its transitions in the order they are
// tried, each as what it does and "-> target"; the link state of loops,
// sub-matches, conditions and calls follows in brackets. Items print as
// the code tree's printer prints them (REPrintCode.h).

#include <string>
#include <vector>

class TREStateList;

// states: the graph; markNames: the verb names, which verbs refer to by
// index.
std::string REPrintGraph(const TREStateList& states, const std::vector<std::u16string>& markNames);
