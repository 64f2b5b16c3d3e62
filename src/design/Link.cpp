/*
 * Link nodes own their links, node sets own their nodes, and representation sets own their items.
 * AddLink sets each link's back-pointer, and a node set copies and renumbers its links' targets. A
 * representation set keeps 1-based indices and signals each change.
 */
#include "design/Link.h"

#include <algorithm>

Linktyp& LinkNodetyp::AddLink(std::unique_ptr<Linktyp> link) {
  link->FNode = this;
  FLinks.push_back(std::move(link));
  return *FLinks.back();
}

void LinkNodetyp::DeleteLink(const Linktyp& link) {
  // Links are matched by address; one that is not in this node leaves the list unchanged.
  std::erase_if(FLinks, [&](const std::unique_ptr<Linktyp>& l) { return l.get() == &link; });
}

LinkNodetyp& LinkNodeSetyp::AddNode(std::unique_ptr<LinkNodetyp> node) {
  FNodes.push_back(std::move(node));
  return *FNodes.back();
}

void LinkNodeSetyp::Renumber(int32_t offset) {
  for (auto& node : FNodes)
    for (int i = 0; i < node->LinkCount(); ++i) {
      Linktyp& link = node->Link(i);
      // Identity 0 stays as it is, so with offset 100 a link to 5 becomes 105.
      if (link.TargetID() != 0) link.SetTargetID(link.TargetID() + offset);
    }
}

void LinkNodeSetyp::DetachLinks() {
  for (auto& node : FNodes) node->DeleteAllLinks();
}

void LinkNodeSetyp::Assign(const LinkNodeSetyp& other) {
  // The existing nodes and their links are freed first. AddLink points each copied link at its new
  // node.
  FNodes.clear();
  for (const auto& node : other.FNodes) {
    LinkNodetyp& copy = AddNode(std::make_unique<LinkNodetyp>(node->First(), node->Second(), node->Entity()));
    for (int i = 0; i < node->LinkCount(); ++i)
      copy.AddLink(std::make_unique<Linktyp>(node->Link(i).TargetID(), node->Link(i).Value()));
  }
}

int RepresentSetyp::Add(std::unique_ptr<Representyp> item) {
  FItems.push_back(std::move(item));
  // Later additions leave the indices alone, and the return is the new item's 1-based index.
  if (Count() == 1) FCurrent = FShown = 1;
  Changed();
  return Count();
}

void RepresentSetyp::SetCurrent(int index) {
  if (!Valid(index)) return;
  FCurrent = index;
  Changed();
}

void RepresentSetyp::SetShown(int index) {
  if (!Valid(index)) return;
  FShown = index;
  Changed();
}

void RepresentSetyp::SetAlternate(int index) {
  if (!Valid(index)) return;
  FAlternate = index;
  Changed();
}
