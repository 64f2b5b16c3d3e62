/*
 * Reads a strip-nesting instance from JSON into a NestInstance and draws a nesting result as SVG.
 * ReadNestInstance loads the whole file and hands the text to ParseNestInstance. ParseNestInstance
 * checks each field as it reads it and throws std::runtime_error on the first problem, naming the
 * item and field. JSON syntax errors are rethrown with a "not JSON: " prefix. NestSvg uses only
 * the parsed shapes, placing each one by its placement's angle, mirroring and offset.
 */
#include "cli/NestInstance.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "cli/JsonReader.h"
#include "cli/ToolJson.h"

namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error(what); }

const JsonValue& Member(const JsonValue& object, const std::string& name, const std::string& where) {
  const JsonValue* v = object.Find(name);
  if (!v) Bad(where + " has no \"" + name + "\"");
  return *v;
}

// Only the kind is checked. Numbers are already finite, because the parser refuses non-finite
// values.
double FiniteNumber(const JsonValue& v, const std::string& what) {
  if (!v.IsNumber()) Bad(what + " is not a number");
  return v.Number();
}

NestRing ReadRing(const JsonValue& data, const std::string& where) {
  if (!data.IsArray()) Bad(where + ": \"data\" is not a list of points");
  NestRing ring;
  for (const JsonValue& point : data.Items()) {
    if (!point.IsArray() || point.Items().size() != 2) Bad(where + ": a point is not [x, y]");
    ring.push_back({FiniteNumber(point.Items()[0], where + ": x"), FiniteNumber(point.Items()[1], where + ": y")});
  }
  // A ring closed by repeating its first point loses the repeat, so a square given with five
  // points keeps four.
  if (ring.size() > 1 && ring.front().X == ring.back().X && ring.front().Y == ring.back().Y) ring.pop_back();
  if (ring.size() < 3) Bad(where + ": a polygon needs at least three points");
  // The absolute value accepts either orientation. The negated test also refuses an area that is
  // not a number.
  if (!(std::abs(RingArea(ring)) > 0.0)) Bad(where + ": the polygon has no area");
  return ring;
}

}  // namespace

NestInstance ParseNestInstance(const std::string& text) {
  JsonValue root;
  try {
    root = JsonValue::Parse(text);
  } catch (const std::runtime_error& e) {
    Bad(std::string("not JSON: ") + e.what());
  }
  if (!root.IsObject()) Bad("the instance is not a JSON object");
  NestInstance instance;
  // The name is optional; a non-string name is ignored.
  if (const JsonValue* name = root.Find("name"); name && name->IsString()) instance.Name = name->Text();
  instance.StripHeight = FiniteNumber(Member(root, "strip_height", "the instance"), "\"strip_height\"");
  if (!(instance.StripHeight > 0.0)) Bad("\"strip_height\" must be positive");
  const JsonValue& items = Member(root, "items", "the instance");
  if (!items.IsArray() || items.Items().empty()) Bad("\"items\" is not a list of items");
  for (size_t i = 0; i < items.Items().size(); ++i) {
    const JsonValue& item = items.Items()[i];
    const std::string where = "item " + std::to_string(i);
    if (!item.IsObject()) Bad(where + " is not an object");
    NestItem nest;
    // Ids and Items grow together, so Ids[i] belongs to Items[i]. Any failure throws before an
    // instance is returned.
    instance.Ids.push_back(FiniteNumber(Member(item, "id", where), where + ": \"id\""));
    const double demand = FiniteNumber(Member(item, "demand", where), where + ": \"demand\"");
    // Demand must be a whole number from 0 to 1e6: 2.5 or -1 fail, and 0 passes.
    if (demand < 0.0 || demand != std::floor(demand) || demand > 1e6) Bad(where + ": \"demand\" is not a count");
    nest.Copies = static_cast<int>(demand);
    if (const JsonValue* turns = item.Find("allowed_orientations")) {
      if (!turns->IsArray() || turns->Items().empty()) Bad(where + ": \"allowed_orientations\" is not a list of angles");
      for (const JsonValue& a : turns->Items()) nest.Angles.push_back(FiniteNumber(a, where + ": an orientation"));
    } else {
      // Without allowed orientations, the item is placed only unturned.
      nest.Angles = {0.0};
    }
    const JsonValue& shape = Member(item, "shape", where);
    if (!shape.IsObject()) Bad(where + ": \"shape\" is not an object");
    const JsonValue& type = Member(shape, "type", where + ": \"shape\"");
    if (!type.IsString() || type.Text() != "simple_polygon") Bad(where + ": only \"simple_polygon\" shapes are read");
    nest.Shape.Outer = ReadRing(Member(shape, "data", where + ": \"shape\""), where);
    instance.Items.push_back(std::move(nest));
  }
  return instance;
}

NestInstance ReadNestInstance(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Bad("cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  // Checked after the copy, because the read itself does not throw.
  if (in.bad()) Bad("cannot read the file");
  return ParseNestInstance(text.str());
}

// Uses sheetLength when it is positive, else the result's length, with at least one sheet. The gap
// is 5% of the width. For example, width 100 with 3 sheets gives gap 5, a height of 3*100 + 2*5 =
// 310 and a viewBox of "-5 -5 length+10 320".
std::string NestSvg(const NestInstance& instance, const NestResult& result, double sheetLength) {
  const double width = instance.StripHeight;
  const double length = sheetLength > 0.0 ? sheetLength : result.Length;
  const int sheets = std::max(1, result.Sheets);
  const double gap = 0.05 * width;
  const double height = sheets * width + (sheets - 1) * gap;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << JsonNumber(-gap) << ' ' << JsonNumber(-gap) << ' '
      << JsonNumber(length + 2 * gap) << ' ' << JsonNumber(height + 2 * gap) << "\">\n";
  // Sheets stacked downwards; Y grows upwards on the material, so each sheet is flipped.
  auto top = [&](int sheet) { return sheet * (width + gap); };
  for (int s = 0; s < sheets; ++s)
    svg << "<rect x=\"0\" y=\"" << JsonNumber(top(s)) << "\" width=\"" << JsonNumber(length) << "\" height=\""
        << JsonNumber(width) << "\" fill=\"none\" stroke=\"black\" stroke-width=\"" << JsonNumber(width / 400) << "\"/>\n";
  for (const NestPlacement& p : result.Placements) {
    // Placement angles are in degrees.
    const double radians = p.Angle * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    svg << "<polygon fill=\"#9cc3e6\" stroke=\"#1f4e79\" stroke-width=\"" << JsonNumber(width / 800) << "\" points=\"";
    for (const NestPoint& q : instance.Items[p.Item].Shape.Outer) {
      // Mirrors x first, then rotates about the shape's origin, then moves by the placement
      // offset.
      const double x = p.Mirrored ? -q.X : q.X;
      const double px = c * x - s * q.Y + p.X, py = s * x + c * q.Y + p.Y;
      // Flips y inside the sheet, so material y = 0 lands on the sheet's lower edge at top(sheet)
      // + width.
      svg << JsonNumber(px) << ',' << JsonNumber(top(p.Sheet) + width - py) << ' ';
    }
    svg << "\"/>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}
