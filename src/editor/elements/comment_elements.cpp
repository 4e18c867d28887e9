// SPDX-License-Identifier: MIT
// The comment element and the start-up registration of comments, logic frames and signs.
#include "editor/elements/comment_elements.h"

#include "editor/elements/frame_elements.h"
#include "editor/elements/sign_elements.h"
#include "model/classes.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TElement_Comment, TCustomCommentElement)

TElement_Comment::TElement_Comment(const TElementInit &Init) : TCustomCommentElement(Init) {
  // voCanDisable is added to the options the base sets, which lets the user disable a comment.
  SetOptions(Options() | voCanDisable);
}

// Returns steComment, so comments are painted with the comment theme element.
int TElement_Comment::ThemeElement() { return steComment; }

const TCommonElementsPalette &CommonElementsPalette() {
  // A function-local static, initialized once. The items are created and the class groups
  // registered only on the first call, and later calls return the same struct.
  static const TCommonElementsPalette palette = [] {
    const TFrameworkPalette &f = FrameworkPalette();
    TCommonElementsPalette p{};
    p.Comment = new TElementPaletteItem(f.Additional, 1000, &TElement_Comment::StaticClass(), 2820,
                                        2821, CommonElementsImage(ciComment), 0);
    p.LogicFrame =
        new TElementPaletteItem(f.Additional, 900, &TElement_LogicFrame::StaticClass(), 2822, 2823,
                                CommonElementsImage(ciLogicFrame), pfBreaksParagraph);
    p.LogicFrame->SetShortcut(QStringLiteral("L"));
    // The Signs group is created directly under the palette root, not inside Additional.
    p.Signs = new TPaletteGroup(&Palette(), 1500, 2825);
    // Each sign uses Caption + 1 as its second string id (Star: 2826 and 2827) and is shown as an
    // image only.
    auto sign = [&](int Order, const TElementClass &Kind, int Caption, int Picture) {
      return new TElementPaletteItem(p.Signs, Order, &Kind, Caption, Caption + 1,
                                     CommonElementsImage(Picture), pfImageOnly);
    };
    p.Information = sign(40, TElement_Information::StaticClass(), 2828, ciInformation);
    p.Question = sign(35, TElement_Question::StaticClass(), 2830, ciQuestion);
    p.Star = sign(32, TElement_Star::StaticClass(), 2826, ciStar);
    p.Important = sign(30, TElement_Important::StaticClass(), 2832, ciImportant);
    p.Stop = sign(20, TElement_Stop::StaticClass(), 2834, ciStop);
    p.Ready = sign(10, TElement_Ready::StaticClass(), 2836, ciReady);

    // Joined in this order: what texts hold, what comments hold, then the signs alone.
    TClassesGroups &groups = ClassesGroups();
    groups.Register(cgTextLevel, &TElement_Comment::StaticClass());
    groups.Register(cgTextLevel, &TElement_LogicFrame::StaticClass());
    const TElementClass *signs[] = {
        &TElement_Star::StaticClass(),     &TElement_Information::StaticClass(),
        &TElement_Question::StaticClass(), &TElement_Important::StaticClass(),
        &TElement_Stop::StaticClass(),     &TElement_Ready::StaticClass()};
    // The logic frame is registered in both cgTextLevel and cgCommentContent.
    groups.Register(cgCommentContent, &TElement_LogicFrame::StaticClass());
    for (const TElementClass *kind : signs) groups.Register(cgCommentContent, kind);
    // AddGroup returns the id of a new class group. The six signs join it in the order of the
    // signs array, which starts with Star, not in the palette order.
    p.SignGroup = groups.AddGroup();
    for (const TElementClass *kind : signs) groups.Register(p.SignGroup, kind);
    return p;
  }();
  return palette;
}

}  // namespace corvina
