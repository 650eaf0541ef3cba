#pragma once
// Constant sets as JSON documents ("format": "molvex-constants", "version": 1). Every value
// is written in the shortest text that reads back to the same extended real, so a set
// written and read again holds the same bits.

#include "constants/ConstantSet.h"
#include "fileio/AtomicFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvex {

inline constexpr std::string_view kConstantSetFormat = "molvex-constants";
inline constexpr int kConstantSetVersion = 1;
// The version with added components; a set without any is still written as version 1.
inline constexpr int kComponentsVersion = 2;

struct ConstantSetError {
    std::string file;
    std::string message; // the entry or field and the problem
    std::string Describe() const { return file + ": " + message; }
};

struct ConstantSetOrError {
    ConstantSet set;
    std::optional<ConstantSetError> error;
    bool ok() const { return !error; }
};

// Reads a set from the text of the file named `file` (used in messages only). Entries the
// text does not give come from the built-in set and are marked so.
ConstantSetOrError ParseConstantSet(std::string_view text, const std::string& file);
ConstantSetOrError ReadConstantSetFile(const std::string& path);

// Adds the components and entries of `more` to `catalog`; a component it names again
// replaces the earlier one and every entry naming that (always nullopt).
std::optional<std::string> MergeCatalog(ComponentCatalog& catalog, const ComponentCatalog& more);

// The folder of the bundled catalog: MOLVEX_COMPONENTS_DIR when set, the installed one beside
// the program, or the one of the source tree the program was built from.
std::string BundledCatalogFolder();
// Every bundled catalog file, read and merged; the first bad file is the error.
ConstantSetOrError ReadBundledCatalog();
// Reads the catalog file `text` (named `path` in messages) and merges its components, named
// as from the file `name`, into `out`'s catalog; false with out.error set when it is bad.
// What ReadBundledCatalog does with each file, for a program that holds their texts.
bool MergeCatalogText(ConstantSetOrError& out, const std::string& path, const std::string& name,
                      std::string_view text);

// A set held as the member `member` of another JSON document's top-level object (a solution
// file keeps its constants so); nullopt when the document has no such member. The messages
// name the member: "constants: constants[2] ...". A dotted name ("components.catalog") is a
// member of a member.
std::optional<ConstantSetOrError> ParseConstantSetMember(std::string_view documentText,
                                                         const std::string& member,
                                                         const std::string& file);

// The document of a set; entries taken from the built-in set are left out, absent entries
// are written with a null log_k. `indent` blanks go before every line but the first.
std::string ConstantSetText(const ConstantSet& set, int indent = 0);

// Saves the document whole or leaves what was there (WriteFileAtomically).
std::optional<WriteFailure> SaveConstantSetFile(const std::string& path, const ConstantSet& set);

// The shortest text that reads back, by strtold, to exactly x (finite x).
std::string ExactNumberText(long double x);

} // namespace molvex
