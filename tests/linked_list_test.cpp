// The character list's removal rules and the start-up demonstration's output.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/linked_list.h"
#include "support/virtual_console_test.h"

namespace {
// Builds small character lists and reads them in both directions, through the stream operator and
// through the prev links from the tail, expecting the same text. A link broken on one side alone
// therefore shows as a difference. The demonstration runs on the virtual console, because it waits
// for a key.
std::string Contents(const LinkedList& list) {
  std::ostringstream out;
  out << list;
  return out.str();
}
// Walks the list backwards, checking that every prev link mirrors a next link.
std::string Backwards(const LinkedList& list) {
  std::string s;
  for (const Node* n = list.tail; n != nullptr; n = n->prev) s.insert(s.begin(), n->value);
  return s;
}
}  // namespace

TEST(LinkedList, RemoveAtCases) {
  // Index 3 of "abc" is one past the end and is refused. Index 2 of "abcd" is an inner node, so
  // both its neighbours need relinking.
  const struct {
    const char* start;
    int index;
    bool removed;
    const char* after;
  } cases[] = {
      {"abc", 3, false, "abc"}, {"abc", 9, false, "abc"}, {"a", 0, true, ""},
      {"abc", 0, true, "bc"},   {"abc", 2, true, "ab"},   {"abcd", 2, true, "abd"},
  };
  for (const auto& c : cases) {
    LinkedList list;
    for (const char* p = c.start; *p != '\0'; ++p) list.PushBack(*p);
    EXPECT_EQ(list.RemoveAt(c.index), c.removed) << c.start << " " << c.index;
    EXPECT_EQ(Contents(list), c.after);
    EXPECT_EQ(Backwards(list), c.after);
    EXPECT_EQ(list.count, static_cast<int>(std::string(c.after).size()));
    // Removing the single node of "a" must reset both ends, not just one.
    EXPECT_EQ(list.head == nullptr, list.tail == nullptr);
  }
}

TEST(LinkedList, PushFrontAndBackBuildBothEnds) {
  LinkedList list;
  EXPECT_EQ(Contents(list), "");
  list.PushBack('i');
  list.PushFront('h');
  list.PushBack('!');
  EXPECT_EQ(Contents(list), "hi!");
  EXPECT_EQ(Backwards(list), "hi!");
  list.Clear();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.head, nullptr);
}

class ListDemonstrationTest : public VirtualConsoleTest {};

TEST_F(ListDemonstrationTest, PrintsHiBangThenOneAndPausesLeavingOneNode) {
  // Scripted before the call, since the demonstration does not return until its pause gets a key.
  Platform().TypeOnWait("x");
  LinkedList list;
  std::ostringstream text;
  RunListDemonstration(list, text);
  EXPECT_EQ(text.str(), "hi!\n\n1");
  EXPECT_EQ(Contents(list), "!");
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(TextAt(0, 0, 5), "Press");  // the prompt, at the cursor of the console
}
