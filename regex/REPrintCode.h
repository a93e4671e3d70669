#pragma once

// A readable text form of the code tree and of its items, for the
// engine's stage tests and the dump tool, not for the engine's users.
// One node per line, two spaces of indentation per level of nesting;
// chains of one operator (a sequence, an alternation) print as one node
// with every operand beneath it. Items print in a form close to the
// pattern syntax: char 'a', literal "ab", any, ^, \b, class [a-z\d], with
// the options that change how they match after a slash (i, w, k: case,
// width and kana folding; m multi-line; s single line; L the legacy
// definitions of "\w", "\d", "\s" and "\b").

#include <string>
#include <vector>

#include "regex/RETypes.h"

class TRECode;

// The tree under root, one line a node, each ending in a line feed.
// markNames: the verb names, which verb nodes refer to by index.
std::string REPrintCodeTree(const TRECode* root, const std::vector<std::u16string>& markNames);

// One leaf item on one line, without a line feed.
std::string REPrintItem(const TRECode& item);

// A repetition's kind: "greedy", "lazy", "lazy-run" (a lazy run of one
// item that the optimiser lets run as one step), "possessive", "any" (".*"),
// "combining" ("\X*").
std::string REPrintLoopKind(TRELoopKind kind);

// A repetition's bounds and kind: "{2,5} greedy", "{1,} lazy".
std::string REPrintRepeat(int min, int max, TRELoopKind kind);

// A verb with its name, as written: "(*PRUNE)", "(*MARK:x)". verb counts
// from (*FAIL) in the order the verb operators and transition kinds share:
// FAIL, PRUNE, SKIP, MARK, THEN, COMMIT, ACCEPT.
std::string REPrintVerb(int verb, int nameIndex, const std::vector<std::u16string>& markNames);

static_assert(opAccept - opFail == 6 && nkAccept - nkFail == 6 &&
                  opThen - opFail == nkThen - nkFail,
              "the verbs of the code tree and of the state graph stand in one order");
