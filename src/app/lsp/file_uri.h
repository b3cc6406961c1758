// File URIs as editors send them ("file:///home/a/rules.txt",
// "file:///c%3A/task/rules.txt") and the paths they stand for, and the
// lexical form of a path by which two names of one file compare equal:
// absolute, '/' between its parts, no "." or "..", and on Windows in
// lower case (its file names are not case-sensitive).
#ifndef MULTITAPE_APP_LSP_FILE_URI_H_
#define MULTITAPE_APP_LSP_FILE_URI_H_

#include <string>

// The native path of a file URI; false for another scheme (an unsaved
// "untitled:" buffer), a host other than none or "localhost" (on POSIX),
// or a path that does not decode.
bool pathOfUri(const std::string& uri, std::string* path);
// The file URI of an absolute native path.
std::string uriOfPath(const std::string& path);

// The lexical form of an absolute path: separators as '/' (on POSIX a
// backslash is a name's byte), "." and empty parts dropped, ".." taking
// the part before it away. Empty when path is not absolute.
std::string normalPath(const std::string& path);
// The directory of a normal path ("/a/b" -> "/a", "/a" -> "/").
std::string parentPath(const std::string& path);
// A task file's name (backslashes between its parts, as a run reads it)
// taken relative to the directory dir (a normal path): a normal path, or
// empty when the name is itself absolute in a way the run would read
// from elsewhere (a drive, a leading separator).
std::string pathInDirectory(const std::string& dir, const std::string& name);

#endif  // MULTITAPE_APP_LSP_FILE_URI_H_
