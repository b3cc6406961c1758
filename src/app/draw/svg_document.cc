/*
 * Builds an SVG file as text. The free helpers format numbers and escape XML, and each SvgDocument
 * drawing method appends one element line to body_ in call order, so later elements are painted
 * over earlier ones. finish wraps body_ in the XML prologue, the svg root, a title and a white
 * background. openGroup and closeGroup only append tags, so the caller must pair them.
 */
#include "app/draw/svg_document.h"

#include <cmath>
#include <cstdio>

std::string svgNumber(double value) {
  // Rounds to three decimals before formatting, so 1.23456 becomes 1.235 and -0.0004 becomes -0.
  // The next line turns that -0 into +0, because -0 compares equal to 0.
  double rounded = std::round(value * 1000) / 1000;
  if (rounded == 0) rounded = 0;  // no "-0"
  char digits[48];
  // "%.3f" never uses an exponent, so the text is always plain digits with exactly three decimals,
  // such as "2.500" or "0.000".
  std::snprintf(digits, sizeof digits, "%.3f", rounded);
  std::string text = digits;
  while (text.back() == '0') text.pop_back();
  // Trimming stops at the point: "2.500" becomes "2.5", and "3.000" becomes "3." and then "3".
  // "0.000" ends as "0".
  if (text.back() == '.') text.pop_back();
  return text;
}

// Escapes all five XML special characters, so the result fits both character data and attribute
// values in either kind of quote. Every other byte is copied unchanged.
std::string xmlEscaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

namespace {

std::string withAttributes(const std::string& attributes) {
  // Adds the space that separates the caller's attributes from the ones written before them. Empty
  // attributes add nothing, giving "<g>" rather than "<g >".
  return attributes.empty() ? "" : " " + attributes;
}

}  // namespace

void SvgDocument::text(double x, double y, const std::string& content,
                       const std::string& attributes) {
  // Coordinates go through svgNumber and content is escaped. attributes is inserted as given, so
  // it must already be well-formed attribute text.
  body_ += "<text x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y) + "\"" +
           withAttributes(attributes) + ">" + xmlEscaped(content) + "</text>\n";
}

void SvgDocument::rect(double x, double y, double width, double height,
                       const std::string& attributes) {
  body_ += "<rect x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y) +
           "\" width=\"" + svgNumber(width) + "\" height=\"" +
           svgNumber(height) + "\"" + withAttributes(attributes) + "/>\n";
}

void SvgDocument::line(double x1, double y1, double x2, double y2,
                       const std::string& attributes) {
  body_ += "<line x1=\"" + svgNumber(x1) + "\" y1=\"" + svgNumber(y1) +
           "\" x2=\"" + svgNumber(x2) + "\" y2=\"" + svgNumber(y2) + "\"" +
           withAttributes(attributes) + "/>\n";
}

void SvgDocument::circle(double x, double y, double radius,
                         const std::string& attributes) {
  body_ += "<circle cx=\"" + svgNumber(x) + "\" cy=\"" + svgNumber(y) +
           "\" r=\"" + svgNumber(radius) + "\"" + withAttributes(attributes) +
           "/>\n";
}

void SvgDocument::path(const std::string& d, const std::string& attributes) {
  // d and attributes are both copied as given, with no escaping.
  body_ += "<path d=\"" + d + "\"" + withAttributes(attributes) + "/>\n";
}

void SvgDocument::openGroup(const std::string& attributes) {
  body_ += "<g" + withAttributes(attributes) + ">\n";
}

void SvgDocument::closeGroup() {
  body_ += "</g>\n";
}

std::string SvgDocument::finish(double width, double height,
                                const std::string& title) const {
  // Rounding up keeps content that ends at a fraction of a pixel inside the canvas: a width of
  // 100.2 becomes "101".
  std::string w = svgNumber(std::ceil(width));
  std::string h = svgNumber(std::ceil(height));
  // The viewBox is the same size as the canvas, so one user unit is one pixel. The white rect
  // comes before body_ so it is painted under every added element.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"monospace\" font-size=\"" + svgNumber(kFontSize) +
         "\">\n<title>" + xmlEscaped(title) +
         "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
         body_ + "</svg>\n";
}
