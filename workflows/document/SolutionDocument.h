#pragma once
// A solution file (.molvex): the solution (texts and constants), a title, free notes and the series
// defined on it. Results are never stored: opening a file recomputes them.

#include "constants/ConstantSet.h"
#include "document/Solution.h"
#include "fileio/AtomicFile.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molvex {

inline constexpr std::string_view kDocumentFormat = "molvex-solution";
// The newest version read: 2 holds added components. A solution without any is still
// written as version 1, byte for byte as before.
inline constexpr int kDocumentVersion = 2;
inline constexpr int kComponentsDocumentVersion = 2;

// The prefix of a series' "vary" that names an added component rather than a field:
// "ADD:BAPTA" varies BAPTA's total (or its free concentration, when that is given).
inline constexpr std::string_view kAddedPrefix = "ADD:";

// A series as the file keeps it: the field varied, its range, the table's columns and
// how the plot shows them. Read and checked by the series engine when it runs.
struct SavedSeries {
    std::string vary;                 // a field code, or ADD:NAME of an added component
    std::string range;                // FROM:TO:STEP or T1,T2,...
    std::vector<std::string> columns; // empty: the mode's default columns
    std::string plotX;                // a column name; empty: the varied field
    std::vector<std::string> plotY;   // empty: the columns
    bool logX = false;
    bool logY = false;
    bool stacked = false;
};

struct SolutionDocument {
    // The whole solution: its constants are written to the file when they are not the
    // built-in ones, and a file without them holds the built-in ones. Its added components
    // are written with the catalog's components and entries they use (and no others), so
    // that the file computes the same without the catalog.
    Solution solution;
    std::string title;
    std::string notes;
    std::optional<SavedSeries> series;
};

// Why a solution file cannot be read or written; what() is "FILE: PROBLEM".
class DocumentError : public std::runtime_error {
  public:
    DocumentError(std::string file, std::string problem)
        : std::runtime_error(file + ": " + problem), file_(std::move(file)),
          problem_(std::move(problem)) {}
    const std::string& file() const { return file_; }
    const std::string& problem() const { return problem_; }

  private:
    std::string file_;
    std::string problem_;
};

// Which text of the document is not UTF-8 (a file holds UTF-8 only, as its reader
// requires), as "the text of TM is not UTF-8: \"3\xff\"", or nullopt.
std::optional<std::string> NotUtf8Problem(const SolutionDocument& document);

// The file's text: JSON, two-space indented, ending in a line end.
std::string WriteDocumentText(const SolutionDocument& document);

// Reads a file's text; fileName only names it in errors. Throws DocumentError when the
// text is not JSON, has another format or a newer version, lacks a field, has a field
// of the wrong kind, holds a text that the panel of its mode would reject, or a
// components part that is not whole (an amount naming no component of its catalog, a bad
// entry of the catalog).
SolutionDocument ReadDocumentText(std::string_view text, const std::string& fileName);

// The file at path, read whole; throws DocumentError.
SolutionDocument OpenDocumentFile(const std::string& path);

// Saves the file whole or leaves the old one (WriteFileAtomically); the failure says why.
std::optional<WriteFailure> SaveDocumentFile(const std::string& path,
                                             const SolutionDocument& document);

} // namespace molvex
