// One grid cell: the atoms whose inflated-sphere box touches it, sorted by file index.
#pragma once
#include <atomic>

class Atom;

class AtomListNode {
public:
    Atom* atom = nullptr;
    AtomListNode* next = nullptr;
};

class AtomLinkedList {
public:
    AtomListNode* head = nullptr;
    std::atomic<bool> cellNeedsUpdate{true};
    // False for the cells of the protein's pool, whose nodes live in one array.
    bool ownsNodes = true;

    AtomLinkedList() = default;
    AtomLinkedList(const AtomLinkedList&) = delete;
    AtomLinkedList& operator=(const AtomLinkedList&) = delete;
    ~AtomLinkedList()
    {
        while (ownsNodes && head) {
            AtomListNode* next = head->next;
            delete head;
            head = next;
        }
    }

    void setUpdate(bool newState) { cellNeedsUpdate.store(newState); }
    bool checkUpdatedStatus() const { return cellNeedsUpdate.load(); }

    // --- surface (defined by the surface library) ---
    // Sorted insert by file index; false when that index is already listed.
    bool insert(Atom* aPtr);
};
