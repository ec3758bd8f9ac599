// The help overlay's texts and colours, the atom-number labels, and the tune.
#include "driver/screen_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/jingle.h"
#include "driver/key_table.h"

namespace atomreel {
namespace {

TEST(HelpOverlay, TenLinesAtTheirRowsThenTheFrameNumber) {
  auto s = std::make_unique<Settings>();
  set_default_settings(*s);
  const auto items = help_overlay_items(*s, 7);
  const char* texts[] = {
      "Esc = Exit,   P = Postscript,   T = display labels",
      "F = step Forward,  B = step Backward,   N = Normal",
      "ARROWS = rotate x y,   + or -  = rotate around z",
      "CTRL-ARROWS = translate, CTRL-+ or - = zoom in out",
      "h j k l = translate,   i o = zoom in or out",
      "/ or *  = decrease or increase rotation stepsize",
      "CTRL-/ or CTRL-* (also [ or ]) = ditto for transl.",
      "< or >  = decrease or increase speed of animation",
      "R = toggle continuous Rotation on/off",
      "U = Undo rotations,   SPACEBAR = halt or continue",
  };
  const float ys[] = {0.95f, 0.90f, 0.85f, 0.80f, 0.75f, 0.70f, 0.65f, 0.60f, 0.55f, 0.50f};
  for (int i = 0; i < help_line_count; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(items[i].text.str(), TextLine(texts[i]).str());
    EXPECT_EQ(items[i].x, 0.05f);
    EXPECT_EQ(items[i].y, ys[i]);
    EXPECT_EQ(items[i].size, 10);
  }
  const ScreenTextItem& number = items[help_line_count];
  EXPECT_EQ(number.text.str(), TextLine("    7").str());
  EXPECT_EQ(number.x, 0.85f);
  EXPECT_EQ(number.y, 0.95f);
  EXPECT_EQ(number.size, 10);
}

// Every one-character key the overlay names before an "=" is a key that acts
// when typed exactly so: a capital where only the lower case acts is a fault.
TEST(HelpOverlay, EverySingleKeyItNamesActsAsWritten) {
  auto s = std::make_unique<Settings>();
  set_default_settings(*s);
  int keys_named = 0;
  for (const ScreenTextItem& item : help_overlay_items(*s, 1)) {
    std::string line = item.text.str();
    for (std::size_t from = 0; from < line.size();) {
      const std::size_t comma = std::min(line.find(',', from), line.size());
      const std::string segment = line.substr(from, comma - from);
      from = comma + 1;
      const std::size_t equals = segment.find(" = ");
      if (equals == std::string::npos) continue;
      std::istringstream words(segment.substr(0, equals));
      for (std::string word; words >> word;) {
        if (word.size() != 1) continue;
        SCOPED_TRACE(line + ": " + word);
        ++keys_named;
        EXPECT_TRUE(continues_dispatch(static_cast<unsigned char>(word[0])));
      }
    }
  }
  EXPECT_GE(keys_named, 20);
}

TEST(HelpOverlay, ColoursFollowTheScreenKind) {
  struct Case {
    const char* name;
    int monochrome;
    int back;
    int text_colour;
    int number_colour;
  };
  const Case cases[] = {
      {"colour screen, white background", 0, 15, 0, 1},
      {"colour screen, black background", 0, 0, 0, 1},
      {"monochrome white on black", 1, 0, 15, 1},
      {"monochrome black on white", 1, 7, 0, 0},
  };
  auto s = std::make_unique<Settings>();
  set_default_settings(*s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->IMONOCHROME = c.monochrome;
    s->IBACKCOLOR = c.back;
    const auto items = help_overlay_items(*s, 1);
    for (int i = 0; i < help_line_count; ++i) EXPECT_EQ(items[i].colour, c.text_colour);
    EXPECT_EQ(items[help_line_count].colour, c.number_colour);
  }
}

TEST(HelpOverlay, FrameNumbersFillFiveColumns) {
  auto s = std::make_unique<Settings>();
  set_default_settings(*s);
  struct Case {
    int32_t frame;
    const char* field;
  };
  const Case cases[] = {{7, "    7"}, {12345, "12345"}, {100000, "*****"}, {0, "    0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(help_overlay_items(*s, c.frame)[help_line_count].text.str(), TextLine(c.field).str());
  }
}

TEST(NumberLabels, NumbersMoveToTheLeftOfTheFourColumns) {
  auto number = std::make_unique<SizedTable<int32_t>>(default_atom_capacity);
  auto label = std::make_unique<SizedTable<Label>>(default_atom_capacity);
  const int32_t numbers[] = {5, 42, 999, 1234, 1600, 10};
  const char* expected[] = {"5   ", "42  ", "999 ", "1234", "1600", "10  "};
  for (int i = 1; i <= 6; ++i) {
    (*number)(i) = numbers[i - 1];
    (*label)(i) = Label("O1");
  }
  (*label)(7) = Label("keep");
  make_number_labels(6, *number, *label);
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*label)(i).view(), std::string_view(expected[i - 1]));
  }
  EXPECT_EQ((*label)(7).view(), "keep");
}

class RecordingSpeaker : public Speaker {
 public:
  void tone(int32_t frequency, int32_t duration) override {
    tones.push_back({frequency, duration});
  }
  std::vector<Tone> tones;
};

TEST(Jingle, NotesAreComputedFromTheSemitoneRatio) {
  const Tone expected[] = {{392, 15}, {523, 30}, {698, 15}, {659, 45}, {523, 45}};
  const auto notes = jingle_notes();
  int total = 0;
  for (int i = 0; i < jingle_length; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes[i].frequency, expected[i].frequency);
    EXPECT_EQ(notes[i].duration, expected[i].duration);
    total += notes[i].duration;
  }
  EXPECT_EQ(total, 150);  // 1.5 seconds
}

TEST(Jingle, PlaysTheNotesInOrderOnTheSpeaker) {
  RecordingSpeaker speaker;
  play_jingle(&speaker);
  ASSERT_EQ(speaker.tones.size(), 5u);
  EXPECT_EQ(speaker.tones[0].frequency, 392);
  EXPECT_EQ(speaker.tones[4].frequency, 523);
  EXPECT_EQ(speaker.tones[3].duration, 45);
  play_jingle(nullptr);  // no speaker: nothing happens, nothing breaks
}

}  // namespace
}  // namespace atomreel
