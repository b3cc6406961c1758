/*
 * Converts between file URIs and native paths, and puts absolute paths into one lexical form so
 * that two names for the same file compare equal. kWindows, fixed when compiling, switches between
 * POSIX rules and Windows rules (drives, UNC hosts, backslashes, case-folding). normalPath is the
 * common end point: pathInDirectory uses it, and parentPath expects its output.
 */
#include "app/lsp/file_uri.h"

#include <vector>

namespace {

#ifdef _WIN32
const bool kWindows = true;
#else
const bool kWindows = false;
#endif

bool isSeparator(char c) {
  return c == '/' || (kWindows && c == '\\');
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes text from index from. It fails on an escape cut off at the end, on a non-hex
// digit, or on a NUL byte, whether literal or decoded. For example, "a%41" gives "aA".
bool decode(const std::string& text, size_t from, std::string* out) {
  out->clear();
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // An escape needs two more characters, so "%4" at the end of the text fails.
      if (i + 2 >= text.size()) return false;
      int high = hexValue(text[i + 1]);
      int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return false;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (c == '\0') return false;
    *out += c;
  }
  return true;
}

// Only the text is lower-cased, so prefix must be written in lower case.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

// The length of the root of an absolute path ("/", "c:/", "//host/"), 0
// when it is not absolute.
size_t rootLength(const std::string& path) {
  // UNC example: for "//host/share", the host scan stops at the '/' at index 6, so the root is 7
  // bytes ("//host/"). "//host" with no separator after it is not absolute.
  if (!kWindows) return !path.empty() && path[0] == '/' ? 1 : 0;
  if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' &&
      isSeparator(path[2])) {
    return 3;
  }
  if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) &&
      !isSeparator(path[2])) {
    size_t host = 2;
    while (host < path.size() && !isSeparator(path[host])) ++host;
    return host < path.size() ? host + 1 : 0;
  }
  return 0;
}

std::string lowerOnWindows(std::string text) {
  if (kWindows) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
  }
  return text;
}

}  // namespace

std::string normalPath(const std::string& path) {
  size_t root = rootLength(path);
  if (root == 0) return std::string();
  std::string out;
  // The root is copied with its separators turned into '/', so "c:\" becomes "c:/".
  for (size_t i = 0; i < root; ++i) out += isSeparator(path[i]) ? '/' : path[i];
  std::vector<std::string> parts;
  std::string part;
  // Running to i == size flushes the last part, which has no separator after it.
  for (size_t i = root; i <= path.size(); ++i) {
    if (i < path.size() && !isSeparator(path[i])) {
      part += path[i];
      continue;
    }
    if (part == "..") {
      // A ".." at the root has nothing to remove and is dropped: "/a/./b/../c" gives "/a/c", and
      // "/../x" gives "/x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  // On Windows the whole result, root and host included, is lower-cased.
  return lowerOnWindows(out);
}

// If the last '/' belongs to the root, the root itself is the parent: for "/a", last 0 is below
// root 1, so the result is "/".
std::string parentPath(const std::string& path) {
  size_t root = rootLength(path);
  size_t last = path.rfind('/');
  if (last == std::string::npos || last < root) return path.substr(0, root);
  return path.substr(0, last);
}

std::string pathInDirectory(const std::string& dir, const std::string& name) {
  std::string mapped = name;
  // Backslashes become '/' on every platform, because task files name their paths with
  // backslashes.
  for (char& c : mapped) {
    if (c == '\\') c = '/';
  }
  if (kWindows) {
    // A drive without a separator after it ("c:x") is relative to that drive's current directory,
    // which cannot be resolved, so the result is empty.
    if (mapped.size() >= 2 && isLetter(mapped[0]) && mapped[1] == ':') {
      return mapped.size() >= 3 && mapped[2] == '/' ? normalPath(mapped)
                                                    : std::string();
    }
    if (!mapped.empty() && mapped[0] == '/') {
      if (mapped.size() >= 2 && mapped[1] == '/') return normalPath(mapped);
      // A name with a leading '/' takes its first two characters from dir, which is the drive of a
      // drive-rooted dir ("c:/task" gives "c:/x").
      return normalPath(dir.substr(0, 2) + mapped);
    }
  } else if (!mapped.empty() && mapped[0] == '/') {
    return normalPath(mapped);
  }
  return normalPath(dir + "/" + mapped);
}

bool pathOfUri(const std::string& uri, std::string* path) {
  if (!startsWithIgnoringCase(uri, "file://")) return false;
  size_t slash = uri.find('/', 7);
  if (slash == std::string::npos) return false;
  std::string host;
  if (!decode(uri.substr(7, slash - 7), 0, &host)) return false;
  std::string decoded;
  if (!decode(uri, slash, &decoded)) return false;
  if (kWindows) {
    if (!host.empty() && host != "localhost") {
      *path = "//" + host + decoded;
      return true;
    }
    if (decoded.size() >= 3 && isLetter(decoded[1]) && decoded[2] == ':') {
      decoded.erase(0, 1);
    }
    *path = decoded;
    return true;
  }
  if (!host.empty() && host != "localhost") return false;
  *path = decoded;
  return true;
}

std::string uriOfPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  std::string rest = path;
  if (kWindows) {
    for (char& c : rest) {
      if (c == '\\') c = '/';
    }
    if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
      rest.erase(0, 2);  // the host follows file://
    } else {
      rest.insert(0, "/");
    }
  }
  for (char c : rest) {
    unsigned char u = static_cast<unsigned char>(c);
    // Letters, digits, "-._~" and '/' are kept. Every other byte is percent-encoded with
    // upper-case hex, so ':' gives "%3A" and a space gives "%20".
    if (isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[u >> 4];
      uri += kHex[u & 15];
    }
  }
  return uri;
}
