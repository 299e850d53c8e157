// A doubly linked list of characters, used by the start-up demonstration.
#pragma once

#include <ostream>

struct Node {
  char value;
  Node* next;
  Node* prev;
};

class LinkedList {
 public:
  LinkedList() = default;
  ~LinkedList();
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;

  void PushFront(char c);
  void PushBack(char c);
  // Removes the node at index i; false (and no change) when i >= count.
  bool RemoveAt(int i);
  void Clear();

  int count = 0;
  Node* head = nullptr;
  Node* tail = nullptr;
};

// Writes every value from head to tail, with nothing between them.
std::ostream& operator<<(std::ostream& out, const LinkedList& list);

// The start-up demonstration: edits `list`, prints "hi!", an empty line and "1", then
// runs "pause". The list keeps one node afterwards.
void RunListDemonstration(LinkedList& list, std::ostream& out);
