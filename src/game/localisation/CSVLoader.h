// Reads the localisation table and builds the dictionary of one language's column.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mw {

class CSVLoader {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;
    using TextSource = std::function<std::optional<std::string>(std::string_view name)>;

    static constexpr std::string_view resourceName = "Localization";
    static constexpr char lineSeperator = '\n';
    static constexpr char surround = '"';
    static constexpr std::string_view fieldSeperator = "\", \"";

    CSVLoader() = default;
    // A reader over a table given as text; LoadCSV is then not needed.
    explicit CSVLoader(std::string text);

    // Loads the resource "Localization" through the current text source; logs when it is missing.
    void LoadCSV();
    // Key to text for the first header column containing `code`; empty when there is no such column.
    Dictionary GetDictionaryValues(std::string_view code) const;

    // Splits a data row at every comma followed by an even number of double quotes.
    static void SplitFields(std::string_view row, std::vector<std::string_view>& fields);
    // Drops leading spaces and double quotes and trailing double quotes.
    static std::string_view TrimField(std::string_view field);

    // Tests replace where LoadCSV takes the text from; an empty source restores the engine's resources.
    static void SetTextSource(TextSource source);

    std::string csvFile;
    bool loaded = false;

private:
    static TextSource& Source();
};

}  // namespace mw
