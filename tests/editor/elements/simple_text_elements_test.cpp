// SPDX-License-Identifier: MIT
// Tests of number fields, date-time masks, descriptions and titled text containers.
#include "editor/elements/simple_text_elements.h"

#include <gtest/gtest.h>

#include "editor/elements/date_time_mask.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/elements/titled_elements.h"
#include "editor/elements/titled_text_elements.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {

// An element with a number field and a mask field as parts, keys "Amount" and "Mask".
class TElement_TestFieldOwner : public TPanelElement {
  CORVINA_ELEMENT(TElement_TestFieldOwner)
 public:
  // The constructor creates both parts but gives them no visual parent; Place must run before
  // either field is shown or typed into.
  explicit TElement_TestFieldOwner(const TElementInit &Init) : TPanelElement(Init) {
    Amount = TElement::NewPart<TNumberField>(this, nullptr);
    Mask = TElement::NewPart<TDateTimeMaskField>(this, nullptr);
  }
  // The names given here are the keys under which each part's value is saved in the owner's knot
  // and read back on load. Any other part falls through to the panel's own naming.
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override {
    if (Part == Amount)
      Name = QStringLiteral("Amount");
    else if (Part == Mask)
      Name = QStringLiteral("Mask");
    else
      TPanelElement::GetPartName(Part, Filer, Name);
  }
  // Amount keeps whatever bounds it has. Mask is moved to top 40 and keeps its own width, height
  // and descent, so the two fields stand apart in the test sheets.
  void Place() {
    Amount->SetVisualParent(this);
    Mask->SetVisualParent(this);
    Mask->SetBounds(0, 40, Mask->Width(), Mask->Height(), Mask->Descent());
  }
  TNumberField *Amount;
  TDateTimeMaskField *Mask;
};
// Registers the test element under the panel kind, so that Top and the knot loader can create it
// by class.
CORVINA_DEFINE_ELEMENT(TElement_TestFieldOwner, TPanelElement)

// A titled element whose content is a titled text container, with a label before it.
class TElement_TestFrame : public TTitledElementWithContent {
  CORVINA_ELEMENT(TElement_TestFrame)
 public:
  // The expand button must exist before AddControlled, and Content must exist before it is passed
  // there, so these three calls keep this order.
  explicit TElement_TestFrame(const TElementInit &Init) : TTitledElementWithContent(Init) {
    CreateExpandButton(true);
    CreateContent();
    ExpandButton()->AddControlled(Content());
  }
  // The base title is written first, then a "Frame" label ending its row. The content container is
  // added only while expanded, which is why collapsing hides the content in the container test.
  void WriteTitle(TTitleWriter &Writer) override {
    TTitledElementWithContent::WriteTitle(Writer);
    Writer.AddLabel(QStringLiteral("Frame"));
    Writer.EndRow();
    if (IsExpanded()) Writer.AddContainer(Content());
  }
};
CORVINA_DEFINE_ELEMENT(TElement_TestFrame, TTitledElementWithContent)

namespace {

class TextParts : public SheetFixture {
 protected:
  // The undo history is installed here so that SetValueUndoable, the drop-down choice and the Undo
  // calls in these tests record and reverse steps.
  TextParts() { scheme.SetUndoRedo(std::make_unique<TUndoRedo>()); }

  // Each call makes a new top-level owner, shows it and places its parts. The round-trip test
  // calls it twice to get a separate element to load into.
  TElement_TestFieldOwner *Owner() {
    auto *owner = Top<TElement_TestFieldOwner>();
    Show(owner);
    owner->Place();
    return owner;
  }
  // Characters go to the element's KeyPress one by one, bypassing the sheet. Each call gets its
  // own local copy of the character.
  static void Type(TVisualElement *Element, const QString &Text) {
    for (QChar c : Text) {
      QChar typed = c;
      Element->KeyPress(typed);
    }
  }
  // An element without a message list counts as zero messages, so a null Messages() reads as
  // valid.
  static int InvalidMessages(TElement *Element) {
    TElementMessages *messages = Element->Messages();
    return messages ? messages->Count() : 0;
  }
};

TEST_F(TextParts, FieldsTakeTheirTextOptions) {
  auto *owner = Owner();
  EXPECT_EQ(owner->Amount->TextFlags(), 0x20820u);
  EXPECT_EQ(owner->Amount->InputFlags(), 0x42u);
  EXPECT_TRUE(owner->Amount->KindFlags() & ekInOwnerKnot);
  EXPECT_EQ(owner->Mask->TextFlags(), 0x20820u);
  EXPECT_EQ(owner->Mask->InputFlags(), 0x4Fu);
  EXPECT_TRUE(owner->Mask->Options() & voDropDown);
  EXPECT_TRUE(owner->Mask->Options() & voExactListMatch);
  EXPECT_TRUE(owner->Mask->KindFlags() & ekInOwnerKnot);
}

// Each part's value must appear as a parameter under its GetPartName key. No "Value" parameter may
// appear at the owner level, and a fresh owner must read both values back.
TEST_F(TextParts, ValuesAreStoredUnderTheirKeysInTheOwnersKnot) {
  auto *owner = Owner();
  owner->Amount->SetText(QStringLiteral("12.5"));
  owner->Mask->SetText(QStringLiteral("dd.mm.yy"));
  TKnot knot(QStringLiteral("TestFieldOwner"));
  owner->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  EXPECT_EQ(knot.ReadString(u"Amount"), QStringLiteral("12.5"));
  EXPECT_EQ(knot.ReadString(u"Mask"), QStringLiteral("dd.mm.yy"));
  EXPECT_EQ(knot.FindParam(u"Value"), nullptr);

  auto *copy = Owner();
  copy->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  EXPECT_EQ(copy->Amount->Text(), QStringLiteral("12.5"));
  EXPECT_EQ(copy->Mask->Text(), QStringLiteral("dd.mm.yy"));
}

// Name becomes the test's suffix, Typed is fed key by key, and Valid says whether Check must leave
// no messages.
struct TypedCase {
  const char *Name;
  const char *Typed;
  bool Valid;
};

class NumberTyping : public TextParts, public ::testing::WithParamInterface<TypedCase> {};

// The field keeps every typed character, even invalid ones; only Check decides validity. For
// example, "12abc" stays as typed and then gets at least one message.
TEST_P(NumberTyping, TypedTextIsCheckedAgainstTheNumberClasses) {
  const TypedCase &c = GetParam();
  auto *owner = Owner();
  owner->Amount->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  Type(owner->Amount, QString::fromUtf8(c.Typed));
  EXPECT_EQ(owner->Amount->Text(), QString::fromUtf8(c.Typed));
  owner->Amount->Check();
  EXPECT_EQ(InvalidMessages(owner->Amount) == 0, c.Valid) << c.Typed;
}

// The lambda turns each case's Name into the generated test name, e.g.
// NumberTyping.TypedTextIsCheckedAgainstTheNumberClasses/Letters.
INSTANTIATE_TEST_SUITE_P(Table, NumberTyping,
                         ::testing::Values(TypedCase{"Digits", "1250", true},
                                           TypedCase{"Decimal", "12.50", true},
                                           TypedCase{"Signed", "-3", true},
                                           TypedCase{"Letters", "12abc", false},
                                           TypedCase{"Space", "1 2", false}),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// InitNew fills the mask with its full default. Return is consumed, with the key set to 0, and
// opens the sheet's drop-down of nine masks with the current one selected.
TEST_F(TextParts, NewMaskStartsWithTheFullMaskAndItsListOffersNine) {
  auto *owner = Owner();
  owner->Mask->InitNew();
  EXPECT_EQ(owner->Mask->Text(), QStringLiteral("yyyy.mm.dd hh:nn:ss"));
  int key = Qt::Key_Return;
  owner->Mask->KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(key, 0);
  TDropDownList *list = sheet.DropDown();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ShownItems().size(), 9u);
  ASSERT_NE(list->SelectedItem(), nullptr);
  EXPECT_EQ(list->SelectedItem()->Caption, QStringLiteral("yyyy.mm.dd hh:nn:ss"));

  // Choosing item 6 and closing with true commits it as the field's text. Formatting 7 March 2024
  // at 09:00 with that mask gives "07.03.2024". The choice is a single undo step back to the
  // default mask.
  list->SetSelectedItem(list->ShownItems().at(6));
  sheet.CloseDropDown(true);
  EXPECT_EQ(owner->Mask->Text(), QStringLiteral("dd.mm.yyyy"));
  EXPECT_EQ(FormatWithMask(*owner->Mask, QDateTime(QDate(2024, 3, 7), QTime(9, 0))),
            QStringLiteral("07.03.2024"));
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(owner->Mask->Text(), QStringLiteral("yyyy.mm.dd hh:nn:ss"));
}

TEST_F(TextParts, AMaskThatIsNoListItemSelectsNothing) {
  auto *owner = Owner();
  // The mask differs from the list's entries only in letter case.
  owner->Mask->SetText(QStringLiteral("YYYY.MM.DD"));
  owner->Mask->OpenDropDown();
  ASSERT_NE(sheet.DropDown(), nullptr);
  // Exact matching: the first item is selected only because nothing matched.
  EXPECT_EQ(sheet.DropDown()->SelectedItem(), sheet.DropDown()->FirstItem());
}

// --- Descriptions and text containers ---

TEST_F(TextParts, DescriptionShowsWithTextOrFocusAndFollowsItsOwner) {
  // A description field is created on the frame but stays hidden until the Description command
  // runs. Once it holds text it stays visible after the focus leaves. Its disabled state follows
  // the frame's.
  auto *frame = Top<TElement_TestFrame>();
  Show(frame);
  auto *note = dynamic_cast<TDescriptionField *>(frame->CreateDescription());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->TextFlags() & 0x40000u, 0x40000u);
  EXPECT_EQ(note->TextFlags() & 0x8005u, 0x8005u);
  EXPECT_TRUE(note->KindFlags() & ekComment);
  EXPECT_FALSE(note->IsVisible());
  EXPECT_TRUE(frame->ExecuteCommand(frame, TitledPalette().Description, false));
  EXPECT_TRUE(note->IsVisible());
  Type(note, QStringLiteral("A note"));
  sheet.SetFocus(nullptr);
  EXPECT_TRUE(note->IsVisible());
  frame->SetDisabled(true);
  EXPECT_TRUE(note->IsDisabledEffective());
  frame->SetDisabled(false);
  EXPECT_FALSE(note->IsDisabledEffective());
  SavePng(PaintAll(), QStringLiteral("titled_with_description.png"));

  TKnot knot(QStringLiteral("TestFrame"));
  // The description's text is saved with the frame, and loading into a new frame recreates the
  // description field holding "A note".
  frame->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  auto *copy = Top<TElement_TestFrame>();
  copy->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  ASSERT_NE(copy->DescriptionField(), nullptr);
  EXPECT_EQ(static_cast<TTextorElement *>(copy->DescriptionField())->Text(),
            QStringLiteral("A note"));
}

TEST_F(TextParts, ContentContainerFillsItsRowAndShrinksBack) {
  // Typing a long line widens the frame, and the content takes exactly its natural width. Clearing
  // the value returns the frame to its first width.
  auto *frame = Top<TElement_TestFrame>();
  Show(frame);
  auto *content = static_cast<TTitledTextContainer *>(frame->Content());
  ASSERT_NE(content, nullptr);
  const int width = frame->Width();
  content->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  Type(content, QStringLiteral("A much longer line of text in the frame"));
  EXPECT_GT(frame->Width(), width);
  EXPECT_EQ(content->NaturalSize().width(), content->Width());
  SavePng(PaintAll(), QStringLiteral("titled_with_content.png"));
  content->SetValueUndoable(QString());
  EXPECT_EQ(frame->Width(), width);

  // A minimum height goes to the content.
  const int height = frame->Height();
  const int contentHeight = content->Height();
  // Raising the frame's minimum height by 40 adds all 40 to the content's height, e.g. 30 becomes
  // 70 if the content was 30.
  frame->SetMinSize(0, height + 40);
  EXPECT_EQ(content->Height(), contentHeight + 40);
  frame->SetExpanded(false);
  EXPECT_FALSE(content->IsVisible());
}

}  // namespace
}  // namespace corvina
