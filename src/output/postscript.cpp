// The Encapsulated PostScript snapshot: the PS group of the dialogue control
// file, the next free file name, the prologue with its drawing procedures and
// page transform, the colour definitions, the page background, the scene and
// the trailer. The settings changed here keep their values for the run.
#include "output/postscript.h"

#include <array>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "settings/colour_names.h"
#include "settings/namelist.h"
#include "output/fixed_fields.h"
#include "output/output_files.h"
#include "output/ps_colour_check.h"
#include "output/ps_colour_names.h"
#include "output/ps_scene.h"

namespace atomreel {
namespace {

constexpr float points_per_mm = 2.83465f;

// Prologue lines 3 to 66; "@op" stands for six blanks and the colour operator.
constexpr std::array<std::string_view, 64> prologue_body = {
    "%%DocumentFonts: Helvetica-Bold",
    "%%Title: Snapshot postscript file from Atomreel",
    "%%Pages: 1",
    "%%EndComments",
    "%%EndProlog",
    "%%Page: 1 1",
    " /mm { 2.83465 mul } def",
    " /doAAtom",
    "  { newpath",
    "      0 360 arc",
    "    gsave",
    "@op",
    "    fill",
    "    grestore",
    "      .0 setgray",
    "      setlinewidth",
    "    stroke } def",
    " /doALamp",
    "  { newpath",
    "      0 360 arc",
    "      1.0 setgray",
    "    fill } def",
    " /bondArcn",
    "  { newpath",
    "      arc } def",
    " /bondFill",
    "  {   lineto",
    "      lineto",
    "      closepath",
    "@op",
    "    fill } def",
    " /bondFillSimple",
    "  { newpath",
    "      moveto",
    "      lineto",
    "      lineto",
    "      lineto",
    "      closepath",
    "@op",
    "    fill } def",
    " /bondOtl",
    "  { newpath",
    "      moveto",
    "      lineto",
    "      moveto",
    "      lineto } def",
    " /bondWidt",
    "   {  .0 setgray",
    "      setlinewidth",
    "    stroke } def",
    " /showSymbol",
    "   { /Helvetica-Bold findfont",
    "     exch scalefont setfont",
    "     moveto",
    "     .0 setgray",
    "     1 -1 scale",
    "     show",
    "     1 -1 scale } def",
    "%",
    "% 595 0 translate",
    " 90 rotate",
    " 1 -1 scale",
    " 1 setlinejoin",
    "%",
};
static_assert(prologue_body.size() == 64, "prologue lines 3 to 66");

struct BoundingBox {
  int32_t llx, lly, urx, ury;
};

BoundingBox bounding_box(const Settings& s) {
  const float k = points_per_mm;
  const float W = s.PAGEWIDTH;
  const float H = s.PAGEHEIGHT;
  const float m = s.PSMARGIN;
  if (s.IPORTRAIT != 1) {
    return {trunc_to_int(W * m * k), trunc_to_int(H * m * k), trunc_to_int((1 - m) * W * k),
            trunc_to_int((1 - m) * H * k)};
  }
  const float h = (1 - m) * W * W / H;
  return {trunc_to_int(W * m * k), trunc_to_int((H / 2 - h / 2) * k), trunc_to_int((1 - m) * W * k),
          trunc_to_int((h / 2 + H / 2) * k)};
}

void append_name(std::string& line, std::string_view name) {
  line.append(name);
  if (name.size() < 11) line.append(11 - name.size(), ' ');
}

void write_portrait_lines(OutputFile& out, std::string& line, float W, float H) {
  const float k = points_per_mm;
  line.clear();
  append_i(line, trunc_to_int(H / 2 * k), 4);
  append_i(line, trunc_to_int(W / 2 * k), 4);
  out.write_line(line.append(" translate"));
  line.clear();
  append_i(line, 90, 4);
  out.write_line(line.append(" rotate"));
  line.clear();
  append_f(line, W / H, 5, 2);
  append_f(line, W / H, 5, 2);
  out.write_line(line.append(" scale"));
  line.clear();
  append_i(line, trunc_to_int(-H / 2 * k), 5);
  append_i(line, trunc_to_int(-W / 2 * k), 5);
  out.write_line(line.append(" translate"));
  out.write_line("%");
}

void write_ps_prologue(OutputFile& out, int32_t colour_on, int32_t portrait, float W, float H,
                       const BoundingBox& box) {
  const std::string_view op = colour_on == 1 ? "sethsbcolor" : "setgray    ";
  std::string line = "%%BoundingBox:";
  for (int32_t v : {box.llx, box.lly, box.urx, box.ury}) append_i(line, v, 4);
  out.write_line("%!PS-Adobe-2.0 EPSF");
  out.write_line(line);
  for (std::string_view text : prologue_body) {
    if (text == "@op") {
      line.assign("      ");
      out.write_line(line.append(op));
    } else {
      out.write_line(text);
    }
  }
  if (portrait == 1) write_portrait_lines(out, line, W, H);
}

void write_colour_definitions(OutputFile& out, const Settings& s) {
  std::string line;
  for (int n = 1; n <= 21; ++n) {
    line.assign(" /");
    append_name(line, colour_names[static_cast<std::size_t>(n - 1)].name);
    line.append(" { ");
    if (s.ICOLORONOFF == 1) {
      append_f(line, s.HUE(n), 5, 2);
      append_f(line, s.SAT(n), 5, 2);
      append_f(line, s.BRI(n), 5, 2);
    } else {
      const float grey = s.ISHADEONOFF == 1 ? s.SHADEDEF(n) : (n == 1 ? 0.0f : 1.0f);
      append_f(line, grey, 4, 2);
    }
    out.write_line(line.append(" } def"));
  }
}

void write_page_background(OutputFile& out, int32_t back_colour, float H, float W) {
  std::string line;
  out.write_line(" newpath");
  out.write_line("  0 mm 0 mm moveto");
  line.assign("  0 mm ");
  append_f(line, W, 7, 1);
  out.write_line(line.append(" mm rlineto"));
  line.assign("  ");
  append_f(line, H, 7, 1);
  out.write_line(line.append(" mm 0 mm rlineto"));
  line.assign("  0 mm ");
  append_f(line, -W, 7, 1);
  out.write_line(line.append(" mm rlineto"));
  out.write_line("  closepath");
  line.assign("  ");
  append_name(line, ps_colour_name(back_colour));
  out.write_line(line.append(" sethsbcolor fill"));
}

void write_ps_trailer(OutputFile& out) {
  out.write_line(" showpage");
  out.write_line("");
  out.write_line("%%Trailer");
}

int32_t switch_or(int32_t value, int32_t fallback) {
  return value == 0 || value == 1 ? value : fallback;
}

}  // namespace

std::string write_postscript(Settings& s, TextSource& control, const std::string& output_folder,
                             const Scene& scene) {
  if (s.IFIXSYMBOL == 1) s.IFIXPSSYMBOL = 1;
  // ps_colour_names is a fixed table: nothing to fill.
  if (control.is_open()) read_ps_group(control, s);

  s.ICOLORONOFF = switch_or(s.ICOLORONOFF, s.ICOLORPS);
  s.ISHADEONOFF = switch_or(s.ISHADEONOFF, s.ISHADEPS);
  check_ps_colour_fields(s);
  OutputFile out;
  out.open_series(output_folder, snapshot_names);

  PsScale scale;
  scale.mm_per_pixel = s.PAGEHEIGHT / scene.screen.screen_max_x;
  scale.cone_length = scene.view.screen_scale * s.CONEPAR * scale.mm_per_pixel;
  const BoundingBox box = bounding_box(s);

  write_ps_prologue(out, s.ICOLORONOFF, s.IPORTRAIT, s.PAGEWIDTH, s.PAGEHEIGHT, box);
  write_colour_definitions(out, s);
  if (s.ICOLORONOFF == 1) write_page_background(out, s.IBACKCOLOR, s.PAGEHEIGHT, s.PAGEWIDTH);
  write_ps_scene(scene, scale, out);
  write_ps_trailer(out);
  out.close();
  return out.path();
}

}  // namespace atomreel
