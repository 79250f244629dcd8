// Reads the localisation table and builds the dictionary of one language's column.
#include "game/localisation/CSVLoader.h"

#include "engine/Log.h"
#include "engine/device/Resources.h"

#include <algorithm>
#include <utility>

namespace mw {

namespace {

// Empty parts are kept and there is at least one part, even for empty text. The parts are views,
// so `text` must outlive them. `separator` must not be empty, or the search would match the same
// spot for ever.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

// Text handed in counts as loaded, so LoadCSV is not needed first.
CSVLoader::CSVLoader(std::string text) : csvFile(std::move(text)), loaded(true) {}

// One source is shared by all loaders; the local static is built on first use, whatever the
// start-up order.
CSVLoader::TextSource& CSVLoader::Source() {
    static TextSource source;
    return source;
}

void CSVLoader::SetTextSource(TextSource source) { Source() = std::move(source); }

void CSVLoader::LoadCSV() {
    const TextSource& source = Source();
    // A source that is set replaces the resource lookup entirely: if it returns nothing, the
    // resource is not tried.
    std::optional<std::string> text = source ? source(resourceName) : Resources::LoadText(resourceName);
    if (!text) {
        Log::Warn("Localization: text resource \"Localization\" not found; every localised text will be empty");
        // Dropping the old text and flag keeps a failed reload from serving the previous table.
        csvFile.clear();
        loaded = false;
        return;
    }
    csvFile = std::move(*text);
    loaded = true;
}

// In a,"b,c",d the first comma has two quotes ahead and splits, the second has one and stays in
// its field, the third has none and splits. An empty row still gives one empty field.
void CSVLoader::SplitFields(std::string_view row, std::vector<std::string_view>& fields) {
    fields.clear();
    // One pass: a comma splits when the quotes still ahead of it are even in number.
    size_t quotesAhead = static_cast<size_t>(std::count(row.begin(), row.end(), surround));
    size_t start = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] == surround) {
            --quotesAhead;
        } else if (row[i] == ',' && quotesAhead % 2 == 0) {
            fields.push_back(row.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(row.substr(start));
}

// The front loses spaces and quotes, the back only `surround`, so a space before the closing quote
// survives.
std::string_view CSVLoader::TrimField(std::string_view field) {
    const size_t first = field.find_first_not_of(" \"");
    if (first == std::string_view::npos) return {};
    field.remove_prefix(first);
    const size_t last = field.find_last_not_of(surround);
    return field.substr(0, last + 1);
}

CSVLoader::Dictionary CSVLoader::GetDictionaryValues(std::string_view code) const {
    Dictionary dictionary;
    if (!loaded) return dictionary;

    // Rows are cut before quotes are considered, so a quoted field cannot span lines.
    std::vector<std::string_view> rows = SplitAt(csvFile, std::string_view(&lineSeperator, 1));
    // A table saved with CRLF line ends reads as one saved with LF: the CR is part of the line end.
    for (std::string_view& row : rows)
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    // rows.front() is valid even for an empty table, because SplitAt returns at least one part.
    const std::vector<std::string_view> header = SplitAt(rows.front(), fieldSeperator);
    // A cell matches when it contains `code` anywhere, and the leftmost match wins.
    const auto column = std::find_if(header.begin(), header.end(), [code](std::string_view cell) {
        return cell.find(code) != std::string_view::npos;
    });
    if (column == header.end()) {
        Log::Warn("Localization: no column for \"" + std::string(code) + "\" in the table header; its texts will be empty");
        return dictionary;
    }
    const size_t index = static_cast<size_t>(column - header.begin());

    dictionary.reserve(rows.size());
    std::vector<std::string_view> fields;
    for (size_t r = 1; r < rows.size(); ++r) {
        SplitFields(rows[r], fields);
        // Short rows are skipped; a blank last line has one field and drops out for any column
        // after the first.
        if (fields.size() <= index) continue;
        // The first field is the key. try_emplace leaves an existing entry alone, so the first of
        // two duplicate keys wins.
        dictionary.try_emplace(std::string(TrimField(fields[0])), TrimField(fields[index]));
    }
    return dictionary;
}

}  // namespace mw
