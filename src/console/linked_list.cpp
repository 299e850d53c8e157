// The character list and the start-up demonstration that prints with it.
#include "console/linked_list.h"

#include "platform/system.h"

LinkedList::~LinkedList() { Clear(); }

void LinkedList::PushFront(char c) {
  // The old head becomes the new node's successor; on an empty list that is null, and the node is
  // the tail as well.
  Node* node = new Node{c, head, nullptr};
  if (head == nullptr) {
    tail = node;
  } else {
    head->prev = node;
  }
  head = node;
  ++count;
}

void LinkedList::PushBack(char c) {
  Node* node = new Node{c, nullptr, tail};
  if (tail == nullptr) {
    head = node;
  } else {
    tail->next = node;
  }
  tail = node;
  ++count;
}

bool LinkedList::RemoveAt(int i) {
  if (i >= count) return false;
  // A lone node leaves no neighbour to take over as head or tail, so the branches below would
  // write through null. Clear already sets count to 0, hence the return before the decrement.
  if (count == 1) {
    Clear();
    return true;
  }
  if (i == 0) {
    Node* old = head;
    head = head->next;
    head->prev = nullptr;
    delete old;
  } else if (i == count - 1) {
    Node* old = tail;
    tail = tail->prev;
    tail->next = nullptr;
    delete old;
  } else {
    Node* node = head;
    for (int step = 0; step < i; ++step) node = node->next;
    // An inner node has a neighbour on both sides, so relinking needs no null test, and head and
    // tail stay as they are.
    node->prev->next = node->next;
    node->next->prev = node->prev;
    delete node;
  }
  --count;
  return true;
}

void LinkedList::Clear() {
  Node* node = head;
  while (node != nullptr) {
    // The link is read before the delete, since the node's memory is gone afterwards.
    Node* next = node->next;
    delete node;
    node = next;
  }
  head = nullptr;
  tail = nullptr;
  count = 0;
}

std::ostream& operator<<(std::ostream& out, const LinkedList& list) {
  for (const Node* node = list.head; node != nullptr; node = node->next) out << node->value;
  return out;
}

void RunListDemonstration(LinkedList& list, std::ostream& out) {
  list.PushBack('#');
  list.PushBack('@');
  list.Clear();
  list.PushBack('i');
  list.PushFront('r');
  list.PushFront('h');
  list.PushBack('s');
  list.PushFront('t');
  // The list is t, h, r, i, s here. Removing index 2, then 0, then 2 again takes out r, t and s,
  // which leaves "hi".
  list.RemoveAt(2);
  list.RemoveAt(0);
  list.RemoveAt(2);
  out << list;
  list.RemoveAt(0);
  list.RemoveAt(0);
  list.PushFront('!');
  list.PushBack('"');
  list.RemoveAt(1);
  out << list;
  out << "\n" << std::flush;
  out << std::endl;
  out << 1u;
  platform::SystemCommand("pause");
}
