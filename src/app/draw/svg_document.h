// SvgDocument: an SVG picture written as text, element by element, with
// what the pictures need: text, rectangles, lines, paths and groups. Every
// text passes through xmlEscaped, and the pictures give it escaped bytes
// (escaped_bytes.h), so the document is plain ASCII and well-formed XML
// whatever the user's files hold. Coordinates are pixels unless a group
// scales them.
#ifndef MULTITAPE_APP_DRAW_SVG_DOCUMENT_H_
#define MULTITAPE_APP_DRAW_SVG_DOCUMENT_H_

#include <string>

// A number as SVG takes it: at most three decimals, no trailing zeros, no
// exponent ("12", "0.5", "-3.25").
std::string svgNumber(double value);

// Text for XML character data and attribute values: '&', '<', '>', '"'
// and '\'' as entities.
std::string xmlEscaped(const std::string& text);

// The font of every picture's text: a monospace face, so widths can be
// estimated (kCharWidth per character at kFontSize).
constexpr double kFontSize = 12;
constexpr double kCharWidth = 7.2;

class SvgDocument {
 public:
  SvgDocument() = default;
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // Text whose baseline starts at (x, y); attributes are added to the
  // element as they are (e.g. "text-anchor=\"end\"").
  void text(double x, double y, const std::string& content,
            const std::string& attributes = "");
  void rect(double x, double y, double width, double height,
            const std::string& attributes);
  void line(double x1, double y1, double x2, double y2,
            const std::string& attributes);
  void circle(double x, double y, double radius, const std::string& attributes);
  // A path of the data d, which the caller builds with svgNumber.
  void path(const std::string& d, const std::string& attributes);
  void openGroup(const std::string& attributes);
  void closeGroup();

  // The whole document, width by height pixels on a white ground, with a
  // title (shown as a tooltip) and what was added.
  std::string finish(double width, double height,
                     const std::string& title) const;

 private:
  std::string body_;
};

#endif  // MULTITAPE_APP_DRAW_SVG_DOCUMENT_H_
