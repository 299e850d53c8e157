// The key decoder fed bytes: kitty reports, legacy sequences, split reads, timeouts, linger.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/virtual_keys.h"

namespace platform {

std::ostream& operator<<(std::ostream& out, const KeyEvent& e) {
  static const char* const kinds[] = {"Press", "Release", "Interrupt", "Suspend", "FocusLost"};
  return out << kinds[static_cast<int>(e.kind)] << "(vk 0x" << std::hex << e.vk << std::dec
             << ", ch " << e.ch << ")";
}

namespace {

using Events = std::vector<KeyEvent>;

KeyEvent Press(int vk, int ch = -1) { return {KeyEvent::Kind::Press, vk, ch}; }
KeyEvent Repeat(int vk, int ch = -1) { return {KeyEvent::Kind::Repeat, vk, ch}; }
KeyEvent TapOver(int vk) { return {KeyEvent::Kind::TapOver, vk, -1}; }
KeyEvent Release(int vk) { return {KeyEvent::Kind::Release, vk, -1}; }
const KeyEvent kInterrupt{KeyEvent::Kind::Interrupt, 0, -1};
const KeyEvent kSuspend{KeyEvent::Kind::Suspend, 0, -1};
const KeyEvent kFocusLost{KeyEvent::Kind::FocusLost, 0, -1};

struct Case {
  const char* name;
  std::string bytes;
  Events expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

Events Decode(bool kitty, const std::string& bytes) {
  KeyDecoder decoder(kitty);
  decoder.Feed(bytes, 0);
  return decoder.TakeEvents();
}

class KittyReportTest : public ::testing::TestWithParam<Case> {};

TEST_P(KittyReportTest, Decodes) { EXPECT_EQ(Decode(true, GetParam().bytes), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Reports, KittyReportTest,
    ::testing::Values(
        Case{"letter", "\x1b[97;;97u", {Press('A', 'a')}},
        Case{"shifted_letter_types_its_text", "\x1b[97;2;65u", {Press('A', 'A')}},
        Case{"shifted_digit_types_its_text", "\x1b[49;2;33u", {Press('1', '!')}},
        Case{"repeat", "\x1b[97;1:2;97u", {Repeat('A', 'a')}},
        Case{"release_types_nothing", "\x1b[97;1:3u", {Release('A')}},
        Case{"letter_without_text_field", "\x1b[119u", {Press('W', 'w')}},
        Case{"space", "\x1b[32;;32u", {Press(VK_SPACE, ' ')}},
        Case{"enter", "\x1b[13u\x1b[13;1:3u", {Press(VK_RETURN, '\n'), Release(VK_RETURN)}},
        Case{"escape", "\x1b[27u", {Press(VK_ESCAPE, 0x1B)}},
        Case{"backspace", "\x1b[127u", {Press(VK_BACK, 0x08)}},
        Case{"arrow_press_repeat_release", "\x1b[A\x1b[1;1:2A\x1b[1;1:3A",
             {Press(VK_UP), Repeat(VK_UP), Release(VK_UP)}},
        Case{"left_arrow_with_shift", "\x1b[1;2D", {Press(VK_LEFT)}},
        Case{"f1_letter_form", "\x1b[P", {Press(VK_F1)}},
        Case{"f2_tilde_form", "\x1b[12~", {Press(VK_F2)}},
        Case{"f3_letter_form", "\x1b[R\x1b[1;1:3R", {Press(VK_F3), Release(VK_F3)}},
        Case{"f3_tilde_form", "\x1b[13~\x1b[13;1:3~", {Press(VK_F3), Release(VK_F3)}},
        Case{"focus_out_is_reported_focus_in_is_no_key", "\x1b[97;;97u\x1b[I\x1b[O",
             {Press('A', 'a'), kFocusLost}},
        Case{"keypad_digit_numlock_on", "\x1b[57407;129;56u\x1b[57407;129:3u",
             {Press(VK_NUMPAD8, '8'), Release(VK_NUMPAD8)}},
        Case{"keypad_digit_without_text", "\x1b[57401u", {Press(VK_NUMPAD2, '2')}},
        Case{"keypad_0_and_9_numlock_on", "\x1b[57399;129;48u\x1b[57408;129;57u",
             {Press(VK_NUMPAD0, '0'), Press(VK_NUMPAD9, '9')}},
        Case{"keypad_0_and_9_without_text", "\x1b[57399u\x1b[57408u",
             {Press(VK_NUMPAD0, '0'), Press(VK_NUMPAD9, '9')}},
        Case{"keypad_up_numlock_off", "\x1b[57419u", {Press(VK_NUMPAD8)}},
        Case{"keypad_down", "\x1b[57420;1:3u", {Release(VK_NUMPAD2)}},
        Case{"keypad_left", "\x1b[57417u", {Press(VK_NUMPAD4)}},
        Case{"keypad_home", "\x1b[57423u", {Press(VK_NUMPAD7)}},
        Case{"keypad_page_up", "\x1b[57421u", {Press(VK_NUMPAD9)}},
        Case{"keypad_begin", "\x1b[57427u", {Press(VK_NUMPAD5)}},
        Case{"keypad_5_numlock_off", "\x1b[E\x1b[1;1:3E", {Press(VK_NUMPAD5), Release(VK_NUMPAD5)}},
        Case{"caps_lock_bit_ignored", "\x1b[97;65;65u", {Press('A', 'A')}},
        Case{"num_lock_bit_ignored_for_ctrl_c", "\x1b[99;133u", {kInterrupt}},
        Case{"ctrl_c", "\x1b[99;5u", {kInterrupt}},
        Case{"ctrl_c_release", "\x1b[99;5:3u", {Release('C')}},
        Case{"ctrl_z", "\x1b[122;5u", {kSuspend}},
        Case{"ctrl_letter_types_nothing", "\x1b[119;5u", {Press('W')}},
        Case{"left_shift", "\x1b[57441;2u\x1b[57441;1:3u", {Press(VK_SHIFT), Release(VK_SHIFT)}},
        Case{"non_ascii_text_in_code_page", "\x1b[233;;233u", {Press(VK_OEM_OTHER, 0x82)}},
        Case{"unknown_functional_key", "\x1b[57376u", {}},
        Case{"query_answers_are_no_keys", "\x1b[?27u\x1b[?62;22c", {}},
        Case{"plain_byte_is_a_tap", "x", {Press('X', 'x'), Release('X')}}),
    [](const auto& info) { return std::string(info.param.name); });

class LegacySequenceTest : public ::testing::TestWithParam<Case> {};

TEST_P(LegacySequenceTest, Decodes) {
  EXPECT_EQ(Decode(false, GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LegacySequenceTest,
    ::testing::Values(
        Case{"lower_case", "w", {Press('W', 'w')}},
        Case{"upper_case", "W", {Press('W', 'W')}},
        Case{"digit_presses_its_keypad_key_too", "7", {Press('7', '7'), Press(VK_NUMPAD7)}},
        Case{"punctuation", "!", {Press(VK_OEM_OTHER, '!')}},
        Case{"carriage_return", "\r", {Press(VK_RETURN, '\n')}},
        Case{"delete_is_backspace", "\x7f", {Press(VK_BACK, 0x08)}},
        Case{"space", " ", {Press(VK_SPACE, ' ')}},
        Case{"csi_arrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
             {Press(VK_UP), Press(VK_DOWN), Press(VK_RIGHT), Press(VK_LEFT)}},
        Case{"ss3_arrows", "\x1bOA\x1bOD", {Press(VK_UP), Press(VK_LEFT)}},
        Case{"modified_arrow", "\x1b[1;5C", {Press(VK_RIGHT)}},
        Case{"ss3_function_keys", "\x1bOP\x1bOQ\x1bOR", {Press(VK_F1), Press(VK_F2), Press(VK_F3)}},
        Case{"csi_function_keys", "\x1b[11~\x1b[12~\x1b[13~",
             {Press(VK_F1), Press(VK_F2), Press(VK_F3)}},
        Case{"application_keypad", "\x1bOp\x1bOt\x1bOy",
             {Press(VK_NUMPAD0, '0'), Press(VK_NUMPAD4, '4'), Press(VK_NUMPAD9, '9')}},
        // A key pressed again at once is let go and pressed again.
        Case{"keypad_5_without_numlock", "\x1bOE\x1b[E",
             {Press(VK_NUMPAD5), Release(VK_NUMPAD5), Press(VK_NUMPAD5)}},
        Case{"keypad_home_end_without_numlock", "\x1b[H\x1b[F\x1bOH\x1bOF",
             {Press(VK_NUMPAD7), Press(VK_NUMPAD0 + 1), Release(VK_NUMPAD7), Press(VK_NUMPAD7),
              Release(VK_NUMPAD0 + 1), Press(VK_NUMPAD0 + 1)}},
        Case{"keypad_home_end_tilde_forms_without_numlock", "\x1b[1~\x1b[4~",
             {Press(VK_NUMPAD7), Press(VK_NUMPAD0 + 1)}},
        Case{"keypad_pages_and_insert_without_numlock", "\x1b[5~\x1b[6~\x1b[2~",
             {Press(VK_NUMPAD9), Press(VK_NUMPAD0 + 3), Press(VK_NUMPAD0)}},
        // Keypad 8, 4, 6, 2 without NumLock send the arrows' bytes and cannot be told apart.
        Case{"keypad_arrows_without_numlock_are_arrows", "\x1bOA\x1b[D", {Press(VK_UP), Press(VK_LEFT)}},
        Case{"keypad_enter", "\x1bOM", {Press(VK_RETURN, '\n')}},
        Case{"utf8_letter_in_code_page", "\xc3\xa9", {Press(VK_OEM_OTHER, 0x82)}},
        Case{"utf8_letter_outside_the_code_page_types_the_substitute", "\xe6\x97\xa5",
             {Press(VK_OEM_OTHER, 0x1A)}},
        Case{"alt_letter_is_the_letter_typing_nothing", "\x1bq", {Press('Q')}},
        Case{"alt_digit", "\x1b" "8", {Press('8'), Press(VK_NUMPAD8)}},
        Case{"alt_enter_ends_no_line", "\x1b\r", {Press(VK_RETURN)}},
        Case{"alt_non_ascii_letter", "\x1b\xc3\xa9", {Press(VK_OEM_OTHER)}},
        Case{"alt_arrow_of_rxvt", "\x1b\x1b[A", {Press(VK_UP)}},
        Case{"alt_applies_to_one_key_only", "\x1b" "ab", {Press('A'), Press('B', 'b')}},
        Case{"other_csi_ignored", "\x1b[3~\x1b[200~", {}},
        Case{"control_bytes_ignored", "\x01\x02", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderTest, SequencesSplitAcrossReadsAreJoined) {
  struct Split {
    bool kitty;
    std::vector<std::string> parts;
    Events expected;
  };
  const std::vector<Split> splits = {
      {false, {"\x1b", "[A"}, {Press(VK_UP)}},
      {false, {"\x1b[", "1;5", "C"}, {Press(VK_RIGHT)}},
      {false, {"\x1bO", "R"}, {Press(VK_F3)}},
      {false, {"\xc3", "\xa9"}, {Press(VK_OEM_OTHER, 0x82)}},
      {true, {"\x1b[97;1", ":3u"}, {Release('A')}},
      {true, {"\x1b[57399;129;4", "8u"}, {Press(VK_NUMPAD0, '0')}},
      // Longer than any key: dropped to its end however it arrives, and what follows is kept.
      {false, {"\x1b[" + std::string(70, '1') + "A" "b"}, {Press('B', 'b')}},
      {false, {"\x1b[" + std::string(40, '1'), std::string(40, '2'), "A" "b"}, {Press('B', 'b')}},
      {false, {"\x1b[" + std::string(70, '1'), "!!", "2"}, {Press('2', '2'), Press(VK_NUMPAD2)}},
  };
  for (const Split& split : splits) {
    KeyDecoder decoder(split.kitty);
    std::int64_t now = 0;
    std::string joined;
    for (const std::string& part : split.parts) {
      decoder.Feed(part, now);
      decoder.Advance(now);
      now += 20;  // each part comes in well inside the ESC timeout
      joined += part;
    }
    EXPECT_EQ(decoder.TakeEvents(), split.expected) << testing::PrintToString(joined);
  }
}

TEST(KeyDecoderTest, RestOfASequenceReadLateStillCompletesIt) {
  // The game slept for a second between the two reads: the bytes belong together.
  KeyDecoder decoder(false);
  decoder.Feed("\x1b", 0);
  decoder.Feed("[B", 1000);
  EXPECT_EQ(decoder.TakeEvents(), Events{Press(VK_DOWN)});
}

TEST(KeyDecoderTest, LoneEscapeIsTheEscapeKeyAfter50Ms) {
  KeyDecoder decoder(false);
  decoder.Feed("\x1b", 100);
  EXPECT_EQ(decoder.NextDeadline(), 150);
  decoder.Advance(149);
  EXPECT_TRUE(decoder.TakeEvents().empty());
  decoder.Advance(150);
  EXPECT_EQ(decoder.TakeEvents(), Events{Press(VK_ESCAPE, 0x1B)});
}

TEST(KeyDecoderTest, UnfinishedItemsTimeOutWithoutSwallowingLaterKeys) {
  const std::vector<Case> cases = {
      // ESC with '[' or 'O' and nothing more is Alt with that key, not Escape.
      {"alt_bracket", "\x1b[", {Press(VK_OEM_OTHER)}},
      {"alt_o", "\x1bO", {Press('O')}},
      {"sequence_cut_short", "\x1b[1;5", {}},
      {"utf8_cut_short", "\xe2\x82", {}},
      // Alt+Esc, or Esc twice at once: one Escape, typing nothing.
      {"escape_twice", "\x1b\x1b", {Press(VK_ESCAPE)}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(false);
    decoder.Feed(c.bytes, 0);
    decoder.Advance(50);
    decoder.Feed("a", 60);
    Events expected = c.expected;
    expected.push_back(Press('A', 'a'));
    // The presses (a key pressed after another lets go of it, which is not looked at here).
    Events presses;
    for (const KeyEvent& e : decoder.TakeEvents()) {
      if (e.kind == KeyEvent::Kind::Press) presses.push_back(e);
    }
    EXPECT_EQ(presses, expected) << c.name;
    EXPECT_EQ(decoder.PendingBytes(), 0u) << c.name;
  }
}

// Control strings (DCS, OSC, APC, PM, SOS) are a terminal's replies and reports, never keys:
// each is skipped to its terminator, whole or in pieces, and bounded in length and time.
TEST(KeyDecoderTest, ControlStringsAreSkippedToTheirEnd) {
  const std::string overlong = "\x1bP" + std::string(KeyDecoder::kMaxStringBytes, 'a');
  const std::vector<Case> cases = {
      {"dcs", "\x1bP1$r0m\x1b\\x", {}},
      {"osc_ended_by_bel", "\x1b]11;rgb:0000/0000/0000\x07x", {}},
      {"osc_ended_by_st", "\x1b]4;1;rgb:aa/00/00\x1b\\x", {}},
      {"apc", "\x1b_Gi=31;OK\x1b\\x", {}},
      {"pm", "\x1b^private\x1b\\x", {}},
      {"sos", "\x1bXstring\x1b\\x", {}},
      // An ESC that is no terminator ends the string and begins a sequence of its own.
      {"escape_inside_begins_a_key", "\x1b]0;title\x1b[A", {Press(VK_UP)}},
      // Beyond its bound, what follows is decoded again.
      {"overlong_string_ends_at_its_bound", overlong + "x", {}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{3}}) {
      KeyDecoder decoder(false);
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) decoder.Feed(c.bytes.substr(at, piece), 0);
      Events expected = c.expected;
      if (c.bytes.back() == 'x') expected.push_back(Press('X', 'x'));
      EXPECT_EQ(decoder.TakeEvents(), expected) << c.name << " in pieces of " << piece;
      EXPECT_LE(decoder.PendingBytes(), KeyDecoder::kMaxPendingBytes) << c.name;
    }
  }
  // An unterminated string ends when the input pauses.
  KeyDecoder decoder(false);
  decoder.Feed("\x1b]11;rgb:00", 0);
  decoder.Advance(KeyDecoder::kEscapeTimeoutMs);
  decoder.Feed("x", 60);
  EXPECT_EQ(decoder.TakeEvents(), Events{Press('X', 'x')});
}

// The answer to the start-up query may come after the session stopped waiting for it, and
// in pieces: while it is owed, its ESC is not the Escape key and its bytes type nothing.
// Once it has come, or has been waited for long enough, a lone ESC is Escape again.
TEST(KeyDecoderTest, AnswerOwedToTheStartUpQueryIsNoKeyEvenInSlowPieces) {
  KeyDecoder decoder(false);
  decoder.ExpectReply(0);
  decoder.Feed("\x1b", 10);
  decoder.Advance(200);
  decoder.Feed("[?62", 400);
  decoder.Advance(600);
  decoder.Feed(";22c", 800);
  decoder.Advance(900);
  EXPECT_EQ(decoder.TakeEvents(), Events{});
  decoder.Feed("\x1b", 1000);
  decoder.Advance(1000 + KeyDecoder::kEscapeTimeoutMs);
  EXPECT_EQ(decoder.TakeEvents(), Events{Press(VK_ESCAPE, 0x1B)});

  KeyDecoder neverAnswered(false);
  neverAnswered.ExpectReply(0);
  neverAnswered.Feed("\x1b", 10);
  neverAnswered.Advance(KeyDecoder::kReplyWaitMs - 1);
  EXPECT_EQ(neverAnswered.TakeEvents(), Events{});
  neverAnswered.Advance(KeyDecoder::kReplyWaitMs);
  EXPECT_EQ(neverAnswered.TakeEvents(), Events{Press(VK_ESCAPE, 0x1B)});
}

TEST(KeyDecoderTest, LegacyTapIsDown150MsAndHeldWhileItsFirstRepeatMayCome) {
  KeyDecoder decoder(false);
  decoder.Feed("d", 1000);
  EXPECT_EQ(decoder.TakeEvents(), Events{Press('D', 'd')});
  EXPECT_EQ(decoder.NextDeadline(), 1150);
  decoder.Advance(1149);
  EXPECT_TRUE(decoder.TakeEvents().empty());
  decoder.Advance(1150);
  EXPECT_EQ(decoder.TakeEvents(), Events{TapOver('D')});
  EXPECT_EQ(decoder.NextDeadline(), 1780);
  decoder.Advance(1780);
  EXPECT_EQ(decoder.TakeEvents(), Events{Release('D')});
  EXPECT_EQ(decoder.NextDeadline(), std::nullopt);
}

TEST(KeyDecoderTest, ANewKeyLetsGoOfTheOneBefore) {
  // Once A is pressed, D is up, and A reads as let go and pressed again.
  KeyDecoder decoder(false);
  Events events;
  std::vector<std::int64_t> times;
  for (std::int64_t t = 1000; t <= 2000; ++t) {
    if (t == 1000) decoder.Feed("d", t);
    if (t == 1100) decoder.Feed("a", t);
    decoder.Advance(t);
    for (const KeyEvent& e : decoder.TakeEvents()) {
      events.push_back(e);
      times.push_back(t);
    }
  }
  EXPECT_EQ(events, (Events{Press('D', 'd'), Release('D'), Release('A'), Press('A', 'a'),
                            TapOver('A'), Release('A')}));
  EXPECT_EQ(times, (std::vector<std::int64_t>{1000, 1100, 1100, 1100, 1250, 1880}));
}

TEST(KeyDecoderTest, FocusLossEndsEveryLingerAtOnce) {
  KeyDecoder decoder(false);
  decoder.Feed("d\x1b[O", 1000);
  EXPECT_EQ(decoder.TakeEvents(), (Events{Press('D', 'd'), kFocusLost}));
  EXPECT_EQ(decoder.NextDeadline(), std::nullopt);
  decoder.Advance(1200);
  EXPECT_TRUE(decoder.TakeEvents().empty());
}

TEST(KeyDecoderTest, HeldKeyStaysDownThroughAutoRepeatAndLetsGoSoonAfter) {
  KeyDecoder decoder(false);
  decoder.Feed("d", 0);
  decoder.Advance(150);  // the repeat delay is longer than the first linger
  EXPECT_EQ(decoder.TakeEvents(), (Events{Press('D', 'd'), TapOver('D')}));
  // Auto-repeat every 30 ms from 500 ms on: no release in between, and the key lets go
  // 2.5 x 30 ms after the last repeat.
  Events held;
  for (std::int64_t t = 500; t <= 800; t += 30) {
    decoder.Feed("d", t);
    decoder.Advance(t + 29);
    for (const KeyEvent& e : decoder.TakeEvents()) held.push_back(e);
  }
  EXPECT_EQ(held, Events(11, Repeat('D', 'd')));
  decoder.Advance(800 + 74);
  EXPECT_TRUE(decoder.TakeEvents().empty());
  decoder.Advance(800 + 75);
  EXPECT_EQ(decoder.TakeEvents(), Events{Release('D')});
}

// Takes the decoder's events into the key state as the terminal backend does.
void Apply(KeyDecoder& decoder, Keyboard& keys) {
  for (const KeyEvent& e : decoder.TakeEvents()) {
    if (e.kind == KeyEvent::Kind::Press) keys.Press(e.vk, e.ch);
    if (e.kind == KeyEvent::Kind::Repeat) keys.Repeat(e.vk, e.ch);
    if (e.kind == KeyEvent::Kind::TapOver) keys.EndTap(e.vk);
    if (e.kind == KeyEvent::Kind::Release) keys.Release(e.vk);
  }
}

std::string TakeTyped(Keyboard& keys) {
  std::string typed;
  while (keys.CharWaiting()) typed += static_cast<char>(keys.PopChar());
  return typed;
}

// What xterm and VTE send for the keypad, taken into the key state: during play the keypad keys read as down; in a text prompt each character is
// queued once.
TEST(KeyDecoderTest, XtermKeypadBytesFireTheKeypadAndTypeTheirDigitOnce) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<int> down;  // keys a poll right after the bytes finds down
    std::string typed;      // the character queue's contents
  };
  const std::vector<Row> rows = {
      {"play_keypad_8_numlock_on", "8", {VK_NUMPAD8, '8'}, "8"},
      {"play_keypad_4_numlock_on", "4", {VK_NUMPAD4, '4'}, "4"},
      {"play_keypad_9_numlock_on", "9", {VK_NUMPAD9, '9'}, "9"},
      {"play_keypad_9_numlock_off", "\x1b[5~", {VK_NUMPAD9}, ""},
      {"play_keypad_7_numlock_off", "\x1b[H", {VK_NUMPAD7}, ""},
      {"play_keypad_5_numlock_off", "\x1b[E", {VK_NUMPAD5}, ""},
      {"prompt_call_sign_with_digits", "ace42\r", {'A', 'C', 'E', '4', '2', VK_NUMPAD4, VK_NUMPAD2, VK_RETURN},
       "ace42\n"},
      {"prompt_export_count", "10\r", {'1', VK_NUMPAD0 + 1, '0', VK_NUMPAD0, VK_RETURN}, "10\n"},
  };
  for (const Row& row : rows) {
    KeyDecoder decoder(false);
    Keyboard keys;
    decoder.Feed(row.bytes, 0);
    Apply(decoder, keys);
    std::vector<int> down;
    for (int vk = 0; vk < 256; ++vk) {
      if (keys.IsDown(vk)) down.push_back(vk);
    }
    std::vector<int> expected = row.down;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(down, expected) << row.name;
    EXPECT_EQ(TakeTyped(keys), row.typed) << row.name;
  }
}

// Nothing reads the character queue during play: a paste there keeps its first characters
// up to the bound, and a prompt afterwards still takes what is typed.
TEST(KeyDecoderTest, PasteDuringPlayFillsTheCharacterQueueOnlyToItsBound) {
  std::string paste;
  for (int i = 0; paste.size() < (1u << 20); ++i) paste += std::to_string(i % 10) + "abcdefg";
  KeyDecoder decoder(false);
  Keyboard keys;
  decoder.Feed(paste, 0);
  Apply(decoder, keys);
  EXPECT_EQ(TakeTyped(keys), paste.substr(0, Keyboard::kMaxQueuedChars));

  decoder.Feed("ace\r", 1000);
  Apply(decoder, keys);
  EXPECT_EQ(TakeTyped(keys), "ace\n");
}

// A megabyte pasted at once, and the same bytes split at awkward points: the same keys, and
// never more than a sequence's worth of bytes held back. (Its speed is measured by
// bench/key_decoder_bench.)
TEST(KeyDecoderTest, LargePasteDecodesTheSameWholeOrSplit) {
  const std::string unit = "call sign 42\r\x1b[A\x1bOx\xc3\xa9\x1bq";
  std::string paste;
  while (paste.size() < (1u << 20)) paste += unit;
  for (const bool kitty : {false, true}) {
    KeyDecoder whole(kitty);
    whole.Feed(paste, 0);
    const Events expected = whole.TakeEvents();
    ASSERT_GT(expected.size(), paste.size() / unit.size());

    KeyDecoder split(kitty);
    Events got;
    for (std::size_t at = 0, step = 1; at < paste.size(); at += step, step = step % 7 + 1) {
      split.Feed(std::string_view(paste).substr(at, step), 0);
      EXPECT_LE(split.PendingBytes(), KeyDecoder::kMaxPendingBytes);
      for (const KeyEvent& e : split.TakeEvents()) got.push_back(e);
    }
    EXPECT_EQ(got, expected) << (kitty ? "kitty" : "legacy");
  }
}

TEST(KeyDecoderTest, KittyKeysWaitForTheirRealRelease) {
  KeyDecoder decoder(true);
  decoder.Feed("\x1b[100;;100u", 0);
  decoder.Advance(10'000);
  EXPECT_EQ(decoder.TakeEvents(), Events{Press('D', 'd')});
  EXPECT_EQ(decoder.NextDeadline(), std::nullopt);
}

}  // namespace
}  // namespace platform
