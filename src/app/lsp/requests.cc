// The requests about a place in a document (app/lsp/protocol.h): each
// finds the document's check and answers from it (app/lsp/navigation.h).
#include <string>
#include <vector>

#include "app/lsp/file_uri.h"
#include "app/lsp/navigation.h"
#include "app/lsp/protocol.h"

namespace {

// CompletionItemKind and SymbolKind of the protocol.
const int kFunctionItem = 3;
const int kConstantItem = 21;
const int kFunctionSymbol = 12;
const int kMethodSymbol = 6;

const char* const kTokenTypeNames[kTokenTypeCount] = {
    "comment", "function",   "string", "operator",
    "keyword", "enumMember", "macro"};

// at() throws when either field is missing, so a request with a malformed position does not get an
// answer from here.
Position positionIn(const Json& position) {
  Position p;
  p.line = position.at("line").get<int64_t>();
  p.column = position.at("character").get<int64_t>();
  return p;
}

}  // namespace

Json semanticLegend() {
  Json types = Json::array();
  for (const char* name : kTokenTypeNames) types.push_back(name);
  return Json{{"tokenTypes", types}, {"tokenModifiers", {"declaration"}}};
}

// Fills place step by step and returns false at the first step that fails: no analysis for the
// uri, no open document for it, or the document not among the analysis's files. Without a position
// the offset stays 0, and requests that pass none do not use it.
bool Protocol::placeOf(const Json& params, Clock::time_point now,
                       Place* place) {
  std::string uri = params.at("textDocument").at("uri").get<std::string>();
  place->analysis = workspace.analysisOf(uri, now, &place->map);
  const Document* document = workspace.find(uri);
  if (place->analysis == nullptr || document == nullptr) return false;
  place->file = place->analysis->fileOf(*document);
  if (place->file == nullptr) return false;
  if (params.contains("position")) {
    const AnalysedFile& file = *place->file;
    // Converts the line and column, counted in the client's column unit unit_, into a byte offset
    // within the file's bytes.
    size_t offset = file.lines.offsetOf(
        file.bytes.data(), static_cast<size_t>(file.bytes.length()),
        positionIn(params["position"]), unit_);
    place->offset = static_cast<int32_t>(offset);
  }
  return true;
}

// Null when there is nothing to go to. A target known only by its path, with no analysed file, is
// answered as the very start of that file.
Json Protocol::definition(const Json& params, Clock::time_point now) {
  Place place;
  Target target;
  if (!placeOf(params, now, &place) ||
      !definitionAt(*place.analysis, *place.map, *place.file, place.offset,
                    &target)) {
    return nullptr;
  }
  if (target.file != nullptr) return locationOf(*target.file, target.span);
  Json start{{"line", 0}, {"character", 0}};
  return Json{{"uri", uriOfPath(target.path)},
              {"range", {{"start", start}, {"end", start}}}};
}

Json Protocol::references(const Json& params, Clock::time_point now) {
  Place place;
  std::vector<WordSpan> places;
  // The client may leave out context; the declaration is then included.
  bool withDeclaration =
      params.value(Json::json_pointer("/context/includeDeclaration"), true);
  Json locations = Json::array();
  // Only a rules file has references. Any other file, and any failure, answers an empty array
  // rather than null.
  if (!placeOf(params, now, &place) ||
      place.file->kind != CheckedFile::kRules ||
      !referencesAt(*place.map, place.offset, withDeclaration, &places)) {
    return locations;
  }
  for (WordSpan span : places) {
    locations.push_back(locationOf(*place.file, span));
  }
  return locations;
}

Json Protocol::hover(const Json& params, Clock::time_point now) {
  Place place;
  WordSpan word;
  std::string text;
  if (!placeOf(params, now, &place) ||
      place.file->kind != CheckedFile::kRules ||
      !hoverAt(*place.map, place.offset, &word, &text)) {
    return nullptr;
  }
  return Json{{"contents", {{"kind", "plaintext"}, {"value", text}}},
              {"range", rangeOf(*place.file, word)}};
}

// Answers the state word's range and its present name as the placeholder. Null tells the client
// that nothing here can be renamed.
Json Protocol::prepareRename(const Json& params, Clock::time_point now) {
  Place place;
  WordSpan word;
  Text name;
  if (!placeOf(params, now, &place) ||
      place.file->kind != CheckedFile::kRules ||
      !stateAt(*place.map, place.offset, &word, &name)) {
    return nullptr;
  }
  return Json{{"range", rangeOf(*place.file, word)},
              {"placeholder",
               std::string(name.data(), static_cast<size_t>(name.length()))}};
}

// Unlike the other requests, this one fails with kRequestFailed instead of answering empty, so the
// client can show why. renameAt's reason is passed on as the message.
Json Protocol::rename(const Json& params, Clock::time_point now) {
  Place place;
  std::string newName = params.at("newName").get<std::string>();
  if (!placeOf(params, now, &place) ||
      place.file->kind != CheckedFile::kRules) {
    throw RequestError{kRequestFailed,
                       "only a state of a rules file can be "
                       "renamed"};
  }
  std::vector<WordSpan> places;
  std::string why;
  if (!renameAt(*place.map, place.offset, newName, &places, &why)) {
    throw RequestError{kRequestFailed, why};
  }
  Json edits = Json::array();
  for (WordSpan span : places) {
    edits.push_back(
        Json{{"range", rangeOf(*place.file, span)}, {"newText", newName}});
  }
  // Every edit is in the one rules file, keyed by that file's uri.
  return Json{{"changes", {{uriOf(*place.file), edits}}}};
}

Json Protocol::completion(const Json& params, Clock::time_point now) {
  Place place;
  Json items = Json::array();
  // Each item replaces the span that completionAt reports in replaced, so a partly typed name is
  // swapped for the whole label. States show as functions, everything else as constants.
  if (placeOf(params, now, &place) && place.file->kind == CheckedFile::kRules) {
    WordSpan replaced;
    for (const CompletionItem& item : completionAt(
             *place.map, place.analysis->checked(), place.offset, &replaced)) {
      items.push_back(Json{{"label", item.label},
                           {"kind", item.state ? kFunctionItem : kConstantItem},
                           {"detail", item.detail},
                           {"textEdit",
                            {{"range", rangeOf(*place.file, replaced)},
                             {"newText", item.label}}}});
    }
  }
  return Json{{"isIncomplete", false}, {"items", items}};
}

Json Protocol::documentSymbols(const Json& params, Clock::time_point now) {
  Place place;
  Json symbols = Json::array();
  if (!placeOf(params, now, &place) ||
      place.file->kind != CheckedFile::kRules) {
    return symbols;
  }
  const AnalysedFile& file = *place.file;
  for (const Symbol& state : stateSymbols(*place.map)) {
    // A client that does not take symbols as a tree gets a flat list of states with their
    // locations, and their rules are left out.
    if (!outline_) {
      symbols.push_back(Json{{"name", state.name},
                             {"kind", kFunctionSymbol},
                             {"location", locationOf(file, state.selection)}});
      continue;
    }
    // In the tree, each state carries its rules as children. range covers the whole item and
    // selectionRange covers its name.
    Json rules = Json::array();
    for (const Symbol& rule : state.children) {
      rules.push_back(Json{{"name", rule.name},
                           {"kind", kMethodSymbol},
                           {"range", rangeOf(file, rule.range)},
                           {"selectionRange", rangeOf(file, rule.selection)}});
    }
    symbols.push_back(Json{{"name", state.name},
                           {"detail", state.detail},
                           {"kind", kFunctionSymbol},
                           {"range", rangeOf(file, state.range)},
                           {"selectionRange", rangeOf(file, state.selection)},
                           {"children", rules}});
  }
  return symbols;
}

Json Protocol::semanticTokens(const Json& params, Clock::time_point now) {
  Place place;
  std::vector<int64_t> data;
  if (placeOf(params, now, &place) && place.file->kind == CheckedFile::kRules) {
    const AnalysedFile& file = *place.file;
    const char* bytes = file.bytes.data();
    size_t size = static_cast<size_t>(file.bytes.length());
    // Tokens are delta-encoded against the previous sent token's start, as LSP semantic tokens
    // require.
    Position last;
    for (const Token& token : ruleTokens(*place.map)) {
      Position start = file.lines.positionOf(
          bytes, size, static_cast<size_t>(token.begin), unit_);
      Position end = file.lines.positionOf(
          bytes, size, static_cast<size_t>(token.end), unit_);
      // A token may not cross a line in this encoding. Tokens that span lines, or come out empty,
      // are skipped and leave last unchanged.
      if (end.line != start.line || end.column <= start.column) continue;
      data.push_back(start.line - last.line);
      data.push_back(start.line == last.line ? start.column - last.column
                                             : start.column);
      data.push_back(end.column - start.column);
      data.push_back(static_cast<int64_t>(token.type));
      // The modifier bitset: bit 0 is "declaration", the legend's one modifier.
      data.push_back(token.declaration ? 1 : 0);
      last = start;
    }
  }
  return Json{{"data", data}};
}

Json Protocol::codeActions(const Json& params, Clock::time_point now) {
  Place place;
  Json actions = Json::array();
  if (!placeOf(params, now, &place)) return actions;
  const AnalysedFile& file = *place.file;
  const char* bytes = file.bytes.data();
  size_t size = static_cast<size_t>(file.bytes.length());
  const Json& range = params.at("range");
  // The findings on the lines of the range, as editors ask for the
  // fixes of a line's findings with the cursor anywhere on it.
  size_t from = file.lines.lineOf(
      file.lines.offsetOf(bytes, size, positionIn(range.at("start")), unit_));
  size_t to = file.lines.lineOf(
      file.lines.offsetOf(bytes, size, positionIn(range.at("end")), unit_));
  // A diagnostic counts when it is in this file, has fixes, and shares a line with the range. That
  // means it ends on or after the first line and begins on or before the last.
  for (const Diagnostic& diagnostic : place.analysis->diagnostics()) {
    // diagnostic.file is an index into files(), so the entry's address is compared with this
    // file's.
    if (&place.analysis->files()[diagnostic.file] != &file ||
        diagnostic.fixes.empty() ||
        file.lines.lineOf(static_cast<size_t>(diagnostic.about.end)) < from ||
        file.lines.lineOf(static_cast<size_t>(diagnostic.about.begin)) > to) {
      continue;
    }
    // Each fix becomes its own quick fix carrying its diagnostic. It is marked preferred only when
    // it is that diagnostic's only fix.
    for (const WarningFix& fix : diagnostic.fixes) {
      Json edit{{"range", rangeOf(file, fix.replaced)}, {"newText", fix.with}};
      actions.push_back(Json{{"title", fix.title},
                             {"kind", "quickfix"},
                             {"diagnostics", {diagnosticOf(file, diagnostic)}},
                             {"isPreferred", diagnostic.fixes.size() == 1},
                             {"edit", {{"changes", {{uriOf(file), {edit}}}}}}});
    }
  }
  return actions;
}
