#pragma once

// Names compare without regard to letter case in every script, not only in
// ASCII: "Zoë" and "ZOË" are one name. The store's own NOCASE collation folds
// ASCII letters alone, so queries that compare names go through the SQL
// function below instead. It is registered on every connection the game
// opens and used only in queries, never in the schema: the file stays
// readable by any other SQLite tool.

#include <string>
#include <string_view>

struct sqlite3;

namespace slamvale::store {

// The SQL function: name_fold(text) is the text with its letter case folded.
inline constexpr const char* kNameFold = "name_fold";

// Folds the letter case of UTF-8 text, one character at a time (upper and
// title case to small letters, and the variant small forms such as the final
// sigma to their usual form). Bytes that are not valid UTF-8 are kept as they are.
std::string foldName(std::string_view utf8);

// Makes name_fold() available in the connection's queries.
void registerNameFolding(sqlite3* db);

} // namespace slamvale::store
