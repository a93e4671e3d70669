#pragma once

// Taking one question page apart into the thirteen values of a result line.

#include <string>
#include <string_view>
#include <vector>

#include "harvest/ResultFile.h"

namespace gleanory {

class TMyThread;

// "https://" + host + "/qa/question_detail/" + key.
std::string QuestionPageAddress(std::string_view questionHost, std::string_view key);

// The page text: the lines of every body block (from a line that starts
// with "<di" and holds id="root" up to, not including, a line starting with
// "<sc" or the file's last line), each trimmed and converted from UTF-8 to
// code page 932, joined with "[BR]".
// For a UTF-8 result file the lines are converted with UTF8ToCarriedAnsi
// instead, so that every character of the page reaches the file.
std::string AssemblePageText(const std::vector<std::string>& lines,
                             ResultEncoding encoding = ResultEncoding::kCodePage932);

// Columns 2 to 12 of the record taken out of `pageText`; ID and page
// address are left empty.
QuestionRecord ExtractQuestionValues(const std::string& pageText);

// Downloads the question page of `key`, takes its values and appends the
// line to the worker's result file (a page that cannot be fetched still
// gives a line with the key and the address), and notes RunResult 1. With
// the worker's stop request already set it does nothing; a request that
// comes later only shortens the pause after the download.
void ReadQuestionPage(TMyThread& worker, const std::string& key);

}  // namespace gleanory
