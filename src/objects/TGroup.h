#pragma once
// TGroup: binds objects of one label so that they are selected, moved and resized together. The
// label owns every object; the group only refers to its members and never deletes them. Each member's
// Group link points back at the group while it is a member.
//
// The group shows nothing of its own: a dotted frame in the design view, or its and its members'
// handles while it is moved or resized. Its record holds the member names only (no common object
// record); after a label is read, TLabel::RebuildGroups turns the names back into members.

#include "objects/TObject.h"

#include <vector>

class TGroup : public TObject {
public:
  TGroup(TLabel* label, int id);
  // The copy (undo records, the clipboard) holds the names of the members, not the members.
  TGroup(const TGroup& other);
  ~TGroup() override;

  TObject* Clone() const override { return new TGroup(*this); }

  void Show(TDC& dc, const TLRect& area) override;
  QString GetInfoString() override;
  // Selects or deselects the members with the group, in the label's selection too.
  void Select(int on) override;
  void SavePosition() override;
  // Resizes the group by a handle, then moves and resizes each member in proportion to its place in
  // the group, by the edge displacement the group really took.
  void ResizeBy(const TLSize& offset) override;
  // The group's rectangle becomes the union of its members'; its smallest size is the largest
  // member minimum scaled to the group.
  void Update() override;
  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  // On the screen the bitmap holds the members, except paragraphs, rectangles, ellipses, curved
  // texts and inverse areas; for print the group draws as any object.
  void ShowInBitmap(TDC& dc, bool forPrint) override;

  // Gives the group a new size and rotation at once: members are scaled from the group's anchor
  // point and turned about its centre by the quarter turns its RotateFlag allows. size receives the
  // size the group took.
  void UpdateAll(int rotation, TLSize& size);

  // Adds the object (once) and links it to the group; removing unlinks it.
  void AddMember(TObject& member);
  void RemoveMember(TObject& member);
  const std::vector<TObject*>& GetMembers() const { return Members; }
  // Rewrites a member name after a rename.
  void RenameMember(const QByteArray& from, const QByteArray& to);
  // Makes the members from MemberNames, skipping names the label lacks, objects already grouped
  // and groups that hold this one; false when fewer than two members result (the members found
  // are let go again).
  bool TakeMembersFromNames();
  // Groups hold groups at most this many levels deep, the outermost counting as one.
  static constexpr int kDeepestNesting = 32;
  // Throws TIOError when the groups among the objects, by their member names, nest deeper than
  // kDeepestNesting. Linear in the objects and names: a read label is checked before its groups
  // are rebuilt.
  static void CheckNesting(const std::vector<const TObject*>& objects);

  std::vector<QByteArray> MemberNames;

private:
  // Whether the object is this group or one of the groups that hold it.
  bool holdsGroupOf(const TObject& object) const;
  // The smallest width and height of the group, from the members' minimums.
  TLSize scaledMinimum() const;
  void showHandles(TDC& dc);
  void showLock(TDC& dc);
  // The quarter turns the RotateFlag allows towards rotation, from the current one.
  int allowedTurnsTo(int rotation) const;

  std::vector<TObject*> Members;
};
