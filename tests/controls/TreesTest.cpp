// The navigation trees tree_ex and tree built from structure files: content loading, links,
// the accordion, next and previous, check boxes, history and the actions their events run.
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "ControlsFixture.h"
#include "platform/Registry.h"
#include "controls/skSpeedButton.h"
#include "controls/skTreeView.h"
#include "controls/skTreeViewEx.h"
#include "platform/CodePage.h"
#include "structure/skPopMenu.h"

namespace {

// Stands for the html view: records the trees it is told to follow.
class TFakeHtml : public QWidget, public ISkLinkedView {
 public:
  // The same kind the "html" type is registered under in SetUpTestSuite, so a look-up by this kind
  // can find the fake.
  static constexpr Kind kKind = Kind::Html;
  using QWidget::QWidget;
  void SetLinkTreeEx(QObject* tree) override { linkedEx = tree; }
  void SetLinkTree(QObject* tree) override { linked = tree; }
  void SetTitleLabel(QLabel*) override {}
  // QPointer turns null when the tree it follows is deleted, so after a window is rebuilt the fake
  // holds no dangling pointer.
  QPointer<QObject> linkedEx;
  QPointer<QObject> linked;
};

// Works on the record lists of both trees, whose elements need just the members item and link.
template <class Records>
QHash<const QTreeWidgetItem*, QString> LinksOf(const Records& records) {
  QHash<const QTreeWidgetItem*, QString> links;
  // A second record for the same item would overwrite the first here. LinkOrder works on the list
  // itself, so it would still show both.
  for (const auto& record : records) links.insert(record.item, record.link);
  return links;
}

// Keeps the records' own order, which the hash from LinksOf loses.
template <class Records>
QStringList LinkOrder(const Records& records) {
  QStringList links;
  for (const auto& record : records) links << record.link;
  return links;
}

// Items as caption[link](children), siblings joined by ", "; an empty caption shows as <>.
QString Shape(const QTreeWidgetItem* parent, const QHash<const QTreeWidgetItem*, QString>& links) {
  // The parent itself is not written, just what lies below it, so passing the invisible root gives
  // the whole tree. An A with link a.htm and the children B (b.htm) and C, followed by D (d.htm),
  // comes out as "A[a.htm](B[b.htm], C), D[d.htm]".
  QStringList parts;
  for (int i = 0; i < parent->childCount(); ++i) {
    const QTreeWidgetItem* item = parent->child(i);
    QString part = item->text(0).isEmpty() ? QStringLiteral("<>") : item->text(0);
    // Tests for a record, not for a non-empty link: an item recorded with an empty link would show
    // as "[]" and fail the comparison.
    if (links.contains(item)) part += u'[' + links.value(item) + u']';
    if (item->childCount() > 0) part += u'(' + Shape(item, links) + u')';
    parts << part;
  }
  return parts.join(QStringLiteral(", "));
}

// Searches all levels, case-sensitively, and expects the caption to occur exactly once. The check
// is not fatal: with no match the test goes on with nullptr, so callers pass captions that their
// content file contains.
QTreeWidgetItem* ItemByCaption(const QTreeWidget& tree, const QString& caption) {
  const QList<QTreeWidgetItem*> found = tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  EXPECT_EQ(found.size(), 1) << caption.toStdString();
  return found.value(0);
}

// The check box an item shows: none, checked or unchecked.
QString CheckBoxOf(const QTreeWidgetItem* item) {
  // An invalid value means the item holds no check state and draws no box.
  // QTreeWidgetItem::checkState would return Unchecked for that as well, so the raw role is read
  // to tell the two apart.
  const QVariant state = item->data(0, Qt::CheckStateRole);
  if (!state.isValid()) return QStringLiteral("none");
  return state.toInt() == Qt::Checked ? QStringLiteral("checked") : QStringLiteral("unchecked");
}

// Adds to ControlsFixture the building of a one-tree window, mouse input aimed at items, and
// running an action with a clean record. Most tests follow the same path: BuildTree, perhaps Show,
// then input or Run, then a look at the tree and at OwnerActions.
class TreesTest : public ControlsFixture {
 protected:
  static void SetUpTestSuite() {
    // Favourites are kept in the user's registry file: a fresh one for this run.
    static QTemporaryDir config;
    // Set before the base set-up, so that whatever looks for the user's configuration from there
    // on finds the temporary directory. The directory is static and so outlives every test of the
    // suite.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ControlsFixture::SetUpTestSuite();
    // A stand-in for the html view.
    RegisterKind(RKindInfo{QStringLiteral("html"), Kind::Html, false,
                           [](TSkStract&, QWidget* master, const QString&) -> QWidget* {
                             // The view becomes a Qt child of master and is deleted with it.
                             return new TFakeHtml(master);
                           }},
                 Registration::Replace);
  }

  // The four-line example: two top-level items, the first with two children, the second child without a link.
  static QStringList Example() { return {"A;a.htm", "\tB;b.htm", "\tC", "D;d.htm"}; }

  // A window with one tree of the kind at 0,0 sized 300x300, its content file c.txt and the given keys.
  template <class Tree>
  Tree* BuildTree(const QStringList& content, const QStringList& keys) {
    // Written before Build, because a load key reads the file while the window is being built.
    WriteFile(QStringLiteral("c.txt"), content);
    // The caller's keys come after the fixed ones and keep their order, which matters to tests
    // such as the one on check and load. A key may repeat a fixed one, as width=200 does in the
    // colour test.
    Build(QStringList{QStringLiteral("[t]"), QStringLiteral("type=") + KindName<Tree>(),
                      QStringLiteral("left=0"), QStringLiteral("top=0"), QStringLiteral("width=300"),
                      QStringLiteral("height=300")} +
          keys);
    // Drops what was recorded while building, so OwnerActions shows just what the test itself
    // causes.
    owner_.clear();
    return Get<Tree>(QStringLiteral("t"));
  }
  template <class Tree>
  static QString KindName() {
    // Any type other than TSkTreeEx is taken for the plain tree.
    return std::is_same_v<Tree, TSkTreeEx> ? QStringLiteral("tree_ex") : QStringLiteral("tree");
  }

  // Shown windows lay out their trees, so rows have places to click.
  void Show() {
    form_->resize(800, 600);
    form_->show();
    // A fatal assertion in a helper leaves the helper alone; the calling test carries on after the
    // failure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  void Click(QTreeWidget* tree, QTreeWidgetItem* item) {
    // visualItemRect gives viewport coordinates, so the event goes to the viewport and not to the
    // tree. An item inside a closed branch has an empty rectangle and cannot be hit this way.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }
  // QTest's double click alone sends no first click.
  void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Taken once, before the first click, so both events land on the same point even if that click
    // changes the layout.
    const QPoint centre = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
  }

  void Run(const QString& action) {
    // Cleared before the action, so OwnerActions afterwards lists what this one action string
    // caused, without the effects of selecting items beforehand.
    owner_.clear();
    stract_->RunAction(action);
  }
};

// The overloads of Links and ShapeOfTree hide that the extended tree lists its links in LinkList
// and the plain one in NodeRecords, so both can be held against one expected value.
QStringList Links(const TSkTreeEx& tree) { return LinkOrder(tree.LinkList()); }
QStringList Links(const TSkTree& tree) { return LinkOrder(tree.NodeRecords()); }
QString ShapeOfTree(const TSkTreeEx& tree) {
  return Shape(tree.invisibleRootItem(), LinksOf(tree.LinkList()));
}
QString ShapeOfTree(const TSkTree& tree) {
  return Shape(tree.invisibleRootItem(), LinksOf(tree.NodeRecords()));
}

// ---- content files

struct RContentCase {
  const char* name;
  QStringList lines;
  // As written by Shape, with links in brackets and children in parentheses.
  QString shape;
  QStringList links;  // in file order
};

// The number of leading tabs or spaces is a line's level, and an item may lie at most one level
// below the item before it. A deeper line makes no item: its link, if it has one, goes to the item
// before, and its caption is dropped. In "\t\tA;a", "\t\tB;b", "C;c" the first line is put at
// level 0, so the second, at level 2, is too deep and turns A's link into b. The first ";" ends
// the caption, and "B;" gives no link at all.
const RContentCase kContentCases[] = {
    {"four-line example",
     {"A;a.htm", "\tB;b.htm", "\tC", "D;d.htm"},
     "A[a.htm](B[b.htm], C), D[d.htm]",
     {"a.htm", "b.htm", "d.htm"}},
    {"over-indented line replaces the link before",
     {"A;a.htm", "\t\tB;b.htm", "C"},
     "A[b.htm], C",
     {"b.htm"}},
    {"over-indented line without a link changes nothing",
     {"A;a.htm", "\tB", "\t\t\tX", "C"},
     "A[a.htm](B), C",
     {"a.htm"}},
    {"over-indented link gives an unlinked item its link",
     {"A", "\tB", "\t\t\tX;x.htm"},
     "A(B[x.htm])",
     {"x.htm"}},
    {"first line is top-level whatever its indentation",
     {"\t\tA;a", "\t\tB;b", "C;c"},
     "A[b], C[c]",
     {"b", "c"}},
    {"empty lines are items with empty captions", {"A", "", "\tB"}, "A, <>(B)", {}},
    {"links keep their own ;", {"A;x.htm;y", "B;"}, "A[x.htm;y], B", {"x.htm;y"}},
    {"back up several levels", {"A", "\tB", "\t\tC", "\tE", "F"}, "A(B(C), E), F", {}},
    {"tabs and spaces count one level each", {"A", " B", "\t C", " D"}, "A(B(C), D)", {}},
};

TEST_F(TreesTest, ContentFileBuildsTheSameItemsInBothTrees) {
  // Each case is built twice, once per kind of tree, against the same expected shape and links, so
  // a change to the format in one tree alone fails here.
  for (const RContentCase& c : kContentCases) {
    SCOPED_TRACE(c.name);
    TSkTreeEx* extended = BuildTree<TSkTreeEx>(c.lines, {"load=c.txt"});
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(ShapeOfTree(*extended), c.shape);
    EXPECT_EQ(Links(*extended), c.links);
    TSkTree* plain = BuildTree<TSkTree>(c.lines, {"load=c.txt"});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ShapeOfTree(*plain), c.shape);
    EXPECT_EQ(Links(*plain), c.links);
    EXPECT_EQ(plain->ContentFile, "c.txt");
    EXPECT_TRUE(plain->updatesEnabled())
        << "loaded while the window was built, it paints once the window does";
  }
  // Checked after all cases: odd indentation and empty lines are accepted without a message.
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
}

TEST_F(TreesTest, MissingContentFileGivesThePackMessageAndAnEmptyTree) {
  for (const QString& kind : {QStringLiteral("tree_ex"), QStringLiteral("tree")}) {
    // Without this the second kind would be compared against the messages of both windows.
    messages_.Clear();
    Build({"[t]", "type=" + kind, "load=none.txt"});
    auto* tree =
        qobject_cast<QTreeWidget*>(stract_->GetComponent("t", kind == u"tree" ? Kind::Tree : Kind::TreeEx));
    // The control exists in spite of the failed load; it merely has no items.
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Не найден файл \r\nnone.txt")});
  }
}

TEST_F(TreesTest, Windows1251ContentIsDecoded) {
  // Written as encoded bytes with \r\n line ends. The expected shape shows that the text is
  // decoded and that no \r stays in a link.
  dir_.Write("c.txt", platform::EncodeCp1251(u"Глава 1;гл1.htm\r\n\tПараграф;п.htm\r\n"));
  Build({"[t]", "type=tree_ex", "load=c.txt"});
  auto* tree = Get<TSkTreeEx>("t");
  EXPECT_EQ(ShapeOfTree(*tree), QStringLiteral("Глава 1[гл1.htm](Параграф[п.htm])"));
  // Ignoring case must work for Cyrillic letters too: ГЛ1.HTM finds гл1.htm.
  EXPECT_EQ(tree->FindByLink(QStringLiteral("ГЛ1.HTM")), tree->topLevelItem(0));
}

TEST_F(TreesTest, ReloadingAPlainTreeReplacesItsNodesAndEmptiesItsHistory) {
  TSkTree* tree = BuildTree<TSkTree>(Example(), {"load=c.txt"});
  tree->SelectLink("a.htm");
  tree->SelectLink("d.htm");
  ASSERT_EQ(tree->HistoryCount(), 2);
  WriteFile("c.txt", {"X;x.htm"});
  // Loading again replaces the nodes instead of adding to them. The history hands out node
  // pointers through HistoryNode, so entries kept from before would refer to nodes that are gone
  // from the tree.
  tree->LoadContent("c.txt");
  EXPECT_EQ(ShapeOfTree(*tree), "X[x.htm]");
  EXPECT_EQ(tree->HistoryCount(), 0);
  EXPECT_TRUE(tree->HistoryCaptions().isEmpty());
  EXPECT_EQ(tree->HistoryNode(0), nullptr);
}

// ---- links

struct RFindCase {
  // The text passed to FindByLink, not a caption: "D" finds nothing although an item has that
  // caption.
  const char* text;
  const char* caption;  // of the item found; empty: none
};

TEST_F(TreesTest, FindByLinkIgnoresCaseAndSeparatorsAndTakesTheFirstInFileOrder) {
  // B and C have links that differ in case alone. B must win because its line comes first,
  // although it lies a level deeper than C.
  const QStringList content{"A;Ch1/Page.htm", "\tB;dup.htm", "C;DUP.htm", "D", "E;content\\ch2.htm"};
  // The whole link is compared, so page.htm does not find Ch1/Page.htm. An empty text finds
  // nothing, not even D, which has no link. Slash and backslash are interchangeable in either
  // direction: ch1\page.htm finds A, whose link has a slash, and content/ch2.htm finds E, whose
  // link has a backslash.
  const RFindCase cases[] = {{"ch1/page.HTM", "A"}, {"dup.htm", "B"},       {"Dup.Htm", "B"},
                             {"page.htm", ""},      {"", ""},              {"D", ""},
                             {"ch1\\page.htm", "A"}, {"content/ch2.htm", "E"}, {"content\\ch2.htm", "E"}};
  WriteFile("c.txt", content);
  Build({"[x]", "type=tree_ex", "load=c.txt", "[p]", "type=tree", "load=c.txt"});
  auto* extended = Get<TSkTreeEx>("x");
  auto* plain = Get<TSkTree>("p");
  ASSERT_TRUE(extended && plain);
  for (const RFindCase& c : cases) {
    SCOPED_TRACE(c.text);
    // With nothing found the left side is a null QString, which compares equal to the empty
    // caption expected.
    for (const QTreeWidgetItem* found : {extended->FindByLink(c.text), plain->FindByLink(c.text)})
      EXPECT_EQ(found ? found->text(0) : QString(), QString::fromUtf8(c.caption));
  }
  WriteFile("empty.txt", {});
  // The look-up must be emptied along with the nodes, or it would return an item of the content
  // before.
  plain->LoadContent("empty.txt");
  EXPECT_EQ(plain->FindByLink("dup.htm"), nullptr);
}

TEST_F(TreesTest, HtmlViewNamedByLinkHtmlIsToldToFollowTheTree) {
  Build(
      {"[view]", "type=html", "[x]", "type=tree_ex", "link_html=VIEW", "[p]", "type=tree", "link_html=view"});
  auto* view = Get<TFakeHtml>("view");
  ASSERT_NE(view, nullptr);
  // The view is found whether link_html spells its name VIEW or view. An extended tree must arrive
  // through SetLinkTreeEx and a plain one through SetLinkTree, since the view keeps them apart.
  EXPECT_EQ(view->linkedEx, stract_->GetControl("x")) << "an extended tree as the view's extended tree";
  EXPECT_EQ(view->linked, stract_->GetControl("p"));
  // The view receives a plain QObject pointer and reaches the tree's link functions by a cast
  // across to ISkLinkedTree. A null pointer here also means that the tree was never handed over.
  EXPECT_NE(dynamic_cast<ISkLinkedTree*>(view->linkedEx.data()), nullptr);
  EXPECT_NE(dynamic_cast<ISkLinkedTree*>(view->linked.data()), nullptr);
  messages_.Clear();
  // A name that matches no control gives exactly one message.
  Build({"[t]", "type=tree", "link_html=nowhere"});
  EXPECT_EQ(messages_.Texts(), QStringList{StructureError("GetComponent. Не найден контрол: nowhere")});
}

// ---- the extended tree

TEST_F(TreesTest, SelectingAnItemRunsItsLinkThroughTheAction) {
  struct RCase {
    const char* action;
    const char* caption;
    QStringList expected;
  };
  // Without the word insert the link goes after the action, with one star between them whether or
  // not the action already ends in one: "open" and "open*" both give "open*" plus the link. With
  // insert, every occurrence is replaced and nothing is appended, so "show*insert*insert" on D
  // gives "show*d.htm*d.htm".
  const RCase cases[] = {
      {"open", "A", {"open*a.htm"}},
      {"open*", "B", {"open*b.htm"}},
      {"show*insert*insert", "D", {"show*d.htm*d.htm"}},
      {"open", "C", {}},  // no link: no action
      {"", "A", {}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.action);
    TSkTreeEx* tree = BuildTree<TSkTreeEx>(Example(), {QStringLiteral("action=") + c.action, "load=c.txt"});
    // Set from code, without a mouse event, so the action can come from the change of selection
    // alone. The tree is built anew for each case, so the item is not selected beforehand.
    tree->setCurrentItem(ItemByCaption(*tree, c.caption));
    EXPECT_EQ(OwnerActions(), c.expected);
  }
}

TEST_F(TreesTest, ClickOnTheSelectedItemRunsTheActionAgain) {
  TSkTreeEx* tree = BuildTree<TSkTreeEx>(Example(), {"action=open", "load=c.txt"});
  Show();
  QTreeWidgetItem* d = ItemByCaption(*tree, "D");
  // D was not selected, so one click runs the action twice. The second click below changes no
  // selection and runs it once.
  Click(tree, d);
  EXPECT_EQ(OwnerActions(), (QStringList{"open*d.htm", "open*d.htm"})) << "selection change, then the click";
  owner_.clear();
  Click(tree, d);
  EXPECT_EQ(OwnerActions(), QStringList{"open*d.htm"}) << "a click without a change";
}

TEST_F(TreesTest, ExpandingATopLevelBranchClosesTheOthers) {
  TSkTreeEx* tree = BuildTree<TSkTreeEx>({"A", "\tA1", "\t\tA11", "B", "\tB1", "\t\tB11"}, {"load=c.txt"});
  QTreeWidgetItem* a = ItemByCaption(*tree, "A");
  QTreeWidgetItem* a1 = ItemByCaption(*tree, "A1");
  QTreeWidgetItem* b = ItemByCaption(*tree, "B");
  QTreeWidgetItem* b1 = ItemByCaption(*tree, "B1");
  a->setExpanded(true);
  a1->setExpanded(true);
  // B is still closed here. Its child B1 can be marked as expanded all the same, and as it is no
  // top-level item, A stays open.
  b1->setExpanded(true);
  EXPECT_TRUE(a->isExpanded() && a1->isExpanded() && b1->isExpanded()) << "inner branches open freely";
  // Opening a top-level branch first collapses all items, those inside B included, and then leaves
  // B alone open. That is why B1 loses its state although it lies in the branch being opened.
  b->setExpanded(true);
  EXPECT_TRUE(b->isExpanded());
  EXPECT_FALSE(a->isExpanded());
  EXPECT_FALSE(a1->isExpanded());
  EXPECT_FALSE(b1->isExpanded()) << "every item was collapsed before the expansion";
  // Selecting opens the item, and that expansion follows the same rule: A opens and B closes.
  tree->setCurrentItem(a);
  EXPECT_TRUE(a->isExpanded()) << "the selected item opens by itself";
  EXPECT_FALSE(b->isExpanded());
}

// Shared by the stepping tests of both trees. The extended test selects start by its caption,
// while the plain test turns the caption into a link, A into a.htm.
struct RStepCase {
  const char* name;
  const char* start;  // caption of the focused item; empty: none
  bool next;
  const char* end;  // caption of the focused item afterwards; empty: none
  QStringList actions;
};

TEST_F(TreesTest, ExtendedTreeStepsThroughVisibleItemsOnly) {
  // B is open, D is closed.
  const QStringList content{"A;a.htm", "B;b.htm", "\tB1;b1.htm", "\tB2", "D;d.htm", "\tD1;d1.htm", "E;e.htm"};
  // With B open and D closed the visible rows are A, B, B1, B2, D, E. Next from B2 therefore
  // leaves the branch for D, and previous from E lands on D and not on the hidden D1. At either
  // end the focused item stays and its action is not run again.
  const RStepCase cases[] = {
      {"next into an open branch", "B", true, "B1", {"open*b1.htm"}},
      {"next onto an item without a link", "B1", true, "B2", {}},
      {"next out of a branch", "B2", true, "D", {"open*d.htm"}},
      {"next on the last visible item", "E", true, "E", {}},
      {"previous", "B1", false, "B", {"open*b.htm"}},
      {"previous over a closed branch", "E", false, "D", {"open*d.htm"}},
      {"previous on the first item", "A", false, "A", {}},
      {"no focused item", "", true, "", {}},
  };
  for (const RStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSkTreeEx* tree = BuildTree<TSkTreeEx>(content, {"action=open", "load=c.txt"});
    if (*c.start) {
      // Opened explicitly, so that B1 and B2 are visible rows whichever item the case starts from.
      ItemByCaption(*tree, "B")->setExpanded(true);
      tree->setCurrentItem(ItemByCaption(*tree, c.start));
    }
    Run(c.next ? "treeex_next*t" : "treeex_prev*t");
    EXPECT_EQ(tree->currentItem() ? tree->currentItem()->text(0) : QString(), QString::fromUtf8(c.end));
    EXPECT_EQ(OwnerActions(), c.actions);
    // Two of the cases land on D. Selecting it in the ordinary way would open it, so stepping has
    // to hold back the automatic opening and, as the next check shows, turn it on again
    // afterwards.
    EXPECT_FALSE(ItemByCaption(*tree, "D")->isExpanded()) << "stepping onto an item does not open it";
    EXPECT_TRUE(tree->AutoExpand());
  }
}

TEST_F(TreesTest, GoToLinkOpensTheWayToTheItemAndRunsItsAction) {
  TSkTreeEx* tree = BuildTree<TSkTreeEx>({"A;a.htm", "\tA1", "\t\tA11;a11.htm", "B;b.htm", "\tB1;b1.htm"},
                                         {"action=open", "load=c.txt"});
  // Selecting B opens it, so the jump has to close one top-level branch as well as open the two
  // levels above A11.
  tree->setCurrentItem(ItemByCaption(*tree, "B"));
  Run("treeex_go*t*A11.HTM");
  QTreeWidgetItem* a11 = ItemByCaption(*tree, "A11");
  EXPECT_EQ(tree->currentItem(), a11);
  EXPECT_TRUE(a11->isSelected());
  EXPECT_TRUE(ItemByCaption(*tree, "A")->isExpanded());
  EXPECT_TRUE(ItemByCaption(*tree, "A1")->isExpanded());
  EXPECT_FALSE(ItemByCaption(*tree, "B")->isExpanded());
  // The link was asked for in capitals, but the action carries it as the content file spells it.
  EXPECT_EQ(OwnerActions(), QStringList{"open*a11.htm"});
  EXPECT_EQ(tree->CurrentLink(), "a11.htm");

  // An unknown link takes away both the current item and the selection, and runs nothing.
  Run("treeex_go*t*nothing.htm");
  EXPECT_EQ(tree->currentItem(), nullptr);
  EXPECT_TRUE(tree->selectedItems().isEmpty());
  EXPECT_TRUE(OwnerActions().isEmpty());
  EXPECT_TRUE(tree->SelectedLink().isEmpty());

  tree->SelectLink("b1.htm");  // as the html view does
  EXPECT_EQ(tree->currentItem(), ItemByCaption(*tree, "B1"));
  EXPECT_EQ(OwnerActions(), QStringList{"open*b1.htm"});
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

struct RCheckCase {
  const char* name;
  QStringList keys;
  bool boxes;
};

TEST_F(TreesTest, CheckKeyBeforeLoadGivesLinkedItemsCheckBoxes) {
  // Boxes are given while the content loads, so the position of check relative to load decides: a
  // check=1 that comes after load leaves the items already made without boxes.
  const RCheckCase cases[] = {
      {"check before load", {"check=1", "load=c.txt"}, true},
      {"empty check means on", {"check=", "load=c.txt"}, true},
      {"check after load", {"load=c.txt", "check=1"}, false},
      {"check off", {"check=0", "load=c.txt"}, false},
      {"no check key", {"load=c.txt"}, false},
  };
  for (const RCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSkTreeEx* tree = BuildTree<TSkTreeEx>(Example(), c.keys);
    const auto boxes = [tree] {
      QStringList states;
      for (const char* caption : {"A", "B", "C", "D"}) states << CheckBoxOf(ItemByCaption(*tree, caption));
      return states;
    };
    const QString linked = c.boxes ? "unchecked" : "none";
    EXPECT_EQ(boxes(), (QStringList{linked, linked, "none", linked}))
        << "an item without a link never shows one";
    // Check all touches just the items that have a box. It must not give one to C, nor to any item
    // of a tree loaded without check.
    Run("treeex_check_all*t");
    const QString checked = c.boxes ? "checked" : "none";
    EXPECT_EQ(boxes(), (QStringList{checked, checked, "none", checked})) << "B is checked though collapsed";
    Run("treeex_un_check_all*t");
    EXPECT_EQ(boxes(), (QStringList{linked, linked, "none", linked}));
  }
}

TEST_F(TreesTest, SpaceAndDoubleClickFlipTheFocusedCheckBox) {
  TSkTreeEx* tree = BuildTree<TSkTreeEx>(Example(), {"check=1", "load=c.txt"});
  Show();
  QTreeWidgetItem* d = ItemByCaption(*tree, "D");
  tree->setCurrentItem(d);
  // Qt's item views can flip a checkable item on Space by themselves. If the tree and the view
  // both reacted, the two flips would cancel out and the box would still be unchecked.
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(d->checkState(0), Qt::Checked) << "flipped once, not twice";
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(d->checkState(0), Qt::Unchecked);
  // A whole double click, first click included, counts as one flip: D goes from unchecked to
  // checked. The clicks land in the middle of the row.
  DoubleClick(tree, d);
  EXPECT_EQ(d->checkState(0), Qt::Checked);

  QTreeWidgetItem* c = ItemByCaption(*tree, "C");
  tree->setCurrentItem(c);
  QTest::keyClick(tree, Qt::Key_Space);
  DoubleClick(tree, c);
  // Setting any check state on C would make a box appear, so the role must still hold no value at
  // all.
  EXPECT_FALSE(c->data(0, Qt::CheckStateRole).isValid());
  EXPECT_EQ(d->checkState(0), Qt::Checked) << "only the focused item flips";
}

TEST_F(TreesTest, ExtendedTreeShowOrHideFlipsVisibility) {
  TSkTreeEx* tree = BuildTree<TSkTreeEx>(Example(), {"load=c.txt"});
  Show();
  // A child widget is not visible while its window is hidden, so the window has to be shown before
  // the flips mean anything.
  ASSERT_TRUE(tree->isVisible());
  Run("treeex_show_or_hide*t");
  EXPECT_FALSE(tree->isVisible());
  Run("treeex_show_or_hide*t");
  EXPECT_TRUE(tree->isVisible());
}

// Styles shade their fills and smooth their glyphs a little.
bool Near(const QColor& a, const QColor& b) {
  // Allowed difference for each channel on its own. (255,0,0) and (230,20,20) are near, with
  // differences of 25, 20 and 20; yellow and white are not, as blue differs by 255.
  constexpr int kTolerance = 40;
  return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance &&
         std::abs(a.blue() - b.blue()) <= kTolerance;
}

// One near pixel is enough, so thin glyph strokes count. An empty picture gives false.
bool HasColour(const QImage& picture, const QColor& colour) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (Near(picture.pixelColor(x, y), colour)) return true;
  return false;
}

TEST_F(TreesTest, ExtendedTreeColoursReachTheScreen) {
  // Any two of these differ by 255 in at least one channel, so the tolerance in Near cannot take
  // one for another.
  const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0), cyan(0, 255, 255);
  TSkTreeEx* tree = BuildTree<TSkTreeEx>(Example(), {"color_bg=#FF0000", "color_scroll=#00FF00",
                                                     "color_text=#0000FF", "color_bg_select=#FFFF00",
                                                     "color_track=#00FFFF", "load=c.txt", "bordur=0"});
  // Four rows fit into the tree, so the bar would otherwise not be shown and its colour could not
  // be checked.
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Show();
  EXPECT_EQ(tree->frameShape(), QFrame::NoFrame);
  const QImage shot = tree->grab().toImage();
  // A point close to the lower left corner, below the last row. The fill is plain there, so it is
  // compared exactly.
  EXPECT_EQ(shot.pixelColor(5, shot.height() - 5), red) << "empty area";
  // Leaves out the rightmost 20 of the 300 columns, where the scroll bar lies.
  EXPECT_FALSE(HasColour(shot.copy(0, 0, 280, 300), green)) << "the scroll bar's colour stays on it";
  EXPECT_TRUE(HasColour(tree->verticalScrollBar()->grab().toImage(), green));
  const QRect rowA = tree->visualItemRect(ItemByCaption(*tree, "A"));
  EXPECT_TRUE(HasColour(shot.copy(rowA), blue)) << "the caption's colour";

  QTreeWidgetItem* d = ItemByCaption(*tree, "D");
  tree->setCurrentItem(d);
  const QRect rowD = tree->visualItemRect(d);
  const auto rowColour = [tree, rowD] {
    // Sampled near the right end of the row, clear of the short caption. A new picture is taken at
    // each call, because the focus changes between calls.
    return tree->viewport()->grab().toImage().pixelColor(rowD.right() - 2, rowD.center().y());
  };
  form_->activateWindow();
  // A widget gets keyboard focus only in the active window, and the selection colour checked next
  // depends on that focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  tree->setFocus();
  ASSERT_TRUE(tree->hasFocus());
  EXPECT_TRUE(Near(rowColour(), yellow));
  tree->clearFocus();
  EXPECT_FALSE(Near(rowColour(), yellow)) << "the colour of a focused tree only";

  // A is not the selected item, so its cyan can come from the mouse position alone.
  QTest::mouseMove(tree->viewport(), rowA.center());
  EXPECT_TRUE(Near(tree->viewport()->grab().toImage().pixelColor(rowA.right() - 2, rowA.center().y()), cyan))
      << "hot track";
}

TEST_F(TreesTest, ExtendedTreeDumpsItemCountAndSelectedLink) {
  TSkTreeEx* tree = BuildTree<TSkTreeEx>(Example(), {"load=c.txt"});
  tree->setCurrentItem(ItemByCaption(*tree, "B"));
  const QVariantMap facts = tree->DumpFacts();
  // Nested items and items without a link count too: A, B, C and D.
  EXPECT_EQ(facts.value("items").toInt(), 4);
  EXPECT_EQ(facts.value("selectedLink").toString(), "b.htm");
  EXPECT_EQ(tree->DisplayText(), "B");
}

// ---- the plain tree

TEST_F(TreesTest, PlainTreeRunsItsActionOnClickAndKeyReleaseOnly) {
  TSkTree* tree = BuildTree<TSkTree>(Example(), {"action=open", "load=c.txt"});
  Show();
  // Going to B opens A, which is closed after loading. The key steps below need that: they go up
  // from D to C and then to B.
  Run("tree_go*t*B.HTM");
  EXPECT_EQ(tree->SelectedNode(), ItemByCaption(*tree, "B"));
  EXPECT_TRUE(OwnerActions().isEmpty()) << "go to link only selects";
  Click(tree, ItemByCaption(*tree, "D"));
  EXPECT_EQ(OwnerActions(), QStringList{"open*d.htm"});
  owner_.clear();
  tree->setFocus();
  // keyClick sends a press, which moves the selection, and a release, which runs the action of the
  // node now selected. C has no link, so nothing runs.
  QTest::keyClick(tree, Qt::Key_Up);  // onto C, which has no link
  EXPECT_EQ(tree->SelectedNode(), ItemByCaption(*tree, "C"));
  EXPECT_TRUE(OwnerActions().isEmpty());
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_EQ(OwnerActions(), QStringList{"open*b.htm"}) << "the key release runs the action";

  // An unknown link clears the selection, and no message is given.
  Run("tree_go*t*missing.htm");
  EXPECT_EQ(tree->SelectedNode(), nullptr);
  EXPECT_TRUE(OwnerActions().isEmpty());
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(TreesTest, PlainTreeStepsAndRunsTheActionItself) {
  const QStringList content{"A;a.htm", "\tA1;a1.htm", "B;b.htm"};
  // A is closed, so A1 is passed over in both directions. Selecting from code runs no action in
  // this tree, as tree_go shows, so the step commands have to run it themselves, and they do so
  // just when the selection really moves.
  const RStepCase cases[] = {
      {"next over a closed branch", "A", true, "B", {"open*b.htm"}},
      {"next on the last node", "B", true, "B", {}},
      {"previous", "B", false, "A", {"open*a.htm"}},
      {"previous on the first node", "A", false, "A", {}},
      {"nothing selected", "", true, "", {}},
  };
  for (const RStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSkTree* tree = BuildTree<TSkTree>(content, {"action=open", "load=c.txt"});
    if (*c.start) tree->SelectLink(QString::fromUtf8(c.start).toLower() + ".htm");
    Run(c.next ? "tree_next*t" : "tree_prev*t");
    EXPECT_EQ(tree->SelectedNode() ? tree->SelectedNode()->text(0) : QString(), QString::fromUtf8(c.end));
    EXPECT_EQ(OwnerActions(), c.actions);
  }
}

TEST_F(TreesTest, PlainTreeKeepsTheLastTwentyVisits) {
  QStringList content;
  // Both %1 take the same number: 3 gives "N3;n3.htm".
  for (int i = 1; i <= 25; ++i) content << QStringLiteral("N%1;n%1.htm").arg(i);
  TSkTree* tree = BuildTree<TSkTree>(content, {"action=open", "load=c.txt"});
  for (int i = 1; i <= 25; ++i) tree->SelectLink(QStringLiteral("n%1.htm").arg(i));
  // 25 visits against a limit of 20 push out the five oldest. Entry 0 is the newest, N25, and
  // entry 19 is N6.
  ASSERT_EQ(tree->HistoryCount(), TSkTree::kHistoryLimit);
  EXPECT_EQ(tree->HistoryCaptions().size(), TSkTree::kHistoryLimit);
  EXPECT_EQ(tree->HistoryCaptions().first(), "N25");
  EXPECT_EQ(tree->HistoryCaptions().last(), "N6");
  for (int n = 0; n < tree->HistoryCount(); ++n)
    EXPECT_EQ(tree->HistoryNode(n)->text(0), tree->HistoryCaptions()[n]) << n;
  // Positions run from 0 to 19; on either side of that HistoryNode gives nullptr.
  EXPECT_EQ(tree->HistoryNode(20), nullptr);
  EXPECT_EQ(tree->HistoryNode(-1), nullptr);
  EXPECT_EQ(tree->HistoryPos(), 0);

  Run("tree_forward*t");
  EXPECT_TRUE(OwnerActions().isEmpty()) << "nothing newer than the newest";
  EXPECT_EQ(tree->SelectedNode()->text(0), "N25");

  // Back means towards older entries and so raises the position: 0 to 1, N25 to N24. Unlike a
  // visit it also runs the action.
  Run("tree_back*t");
  EXPECT_EQ(tree->SelectedNode()->text(0), "N24");
  EXPECT_EQ(tree->HistoryPos(), 1);
  EXPECT_EQ(tree->HistoryCount(), 20) << "going back records nothing";
  EXPECT_EQ(OwnerActions(), QStringList{"open*n24.htm"});
  // Moving within the history is not recorded, but recording has to be on again afterwards, or the
  // visit to N1 further down would be lost.
  EXPECT_TRUE(tree->Recording());

  // From position 1 to 2 and back to 1, so it ends on N24 again.
  Run("tree_back*t");
  Run("tree_forward*t");
  EXPECT_EQ(tree->SelectedNode()->text(0), "N24");
  EXPECT_EQ(tree->HistoryPos(), 1);

  // The number is a position and not a count of steps: 25 - 19 = 6, so position 19 is N6.
  Run("tree_go_history*t*19");
  EXPECT_EQ(tree->SelectedNode()->text(0), "N6");
  Run("tree_back*t");
  EXPECT_TRUE(OwnerActions().isEmpty()) << "nothing older than the oldest";
  EXPECT_EQ(tree->HistoryPos(), 19);

  // Position 1 is N24. The visit to N1 then goes in at the front and resets the position to 0
  // without cutting off N25, which was newer than the current entry. The list becomes N1, N25 down
  // to N7, and N6 drops out to keep 20.
  Run("tree_go_history*t*1");
  tree->SelectLink("n1.htm");  // a new visit after going back
  EXPECT_EQ(tree->HistoryPos(), 0);
  EXPECT_EQ(tree->HistoryCount(), 20);
  EXPECT_EQ(tree->HistoryCaptions().mid(0, 3), (QStringList{"N1", "N25", "N24"}))
      << "the newer entries stay behind the new one";
  EXPECT_EQ(tree->HistoryCaptions().last(), "N7");
}

TEST_F(TreesTest, HistoryCommandsWithBadNumbersChangeNothing) {
  TSkTree* tree = BuildTree<TSkTree>(Example(), {"action=open", "load=c.txt"});
  tree->SelectLink("a.htm");
  // The history has one entry, so 5 lies past its end and -1 before its start. Both are ignored
  // without a message.
  Run("tree_go_history*t*5");
  Run("tree_go_history*t*-1");
  EXPECT_TRUE(OwnerActions().isEmpty());
  // Text that is no number gives a message and ends the whole action string, so the test2 after //
  // is not run.
  Run("tree_go_history*t*x//test2");
  EXPECT_EQ(messages_.Texts().value(0), "\"x\" — не целое число");
  EXPECT_TRUE(OwnerActions().isEmpty()) << "the rest of the string does not run";
  EXPECT_EQ(tree->HistoryPos(), 0);
}

struct RButtonsCase {
  const char* name;
  // The structure of the whole window. The link between tree and buttons can be made from either
  // side, and the order of the sections shows which control exists first.
  QStringList sections;
};

TEST_F(TreesTest, NavButtonsFollowTheSelectedNode) {
  WriteFile("c.txt", {"A;a.htm", "\tA1;a1.htm", "B;b.htm", "C;c.htm"});
  const RButtonsCase cases[] = {
      {"named by the tree",
       {"[next]", "type=sp_button", "[prev]", "type=sp_button", "[t]", "type=tree", "load=c.txt",
        "but_next=next", "but_prev=prev"}},
      {"claimed by buttons built after the tree",
       {"[t]", "type=tree", "load=c.txt", "[next]", "type=sp_button", "but_next_tree=T", "[prev]",
        "type=sp_button", "but_prev_tree=t"}},
  };
  for (const RButtonsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.sections);
    auto* tree = Get<TSkTree>("t");
    auto* next = Get<TSkSpeedButton>("next");
    auto* prev = Get<TSkSpeedButton>("prev");
    ASSERT_TRUE(tree && next && prev);
    // A is the first node, so previous is disabled; C below is the last, so next is.
    tree->SelectLink("a.htm");
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(prev->isEnabled());
    tree->SelectLink("c.htm");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    // This clears the selection. The buttons keep the state they got for C, next off and previous
    // on, instead of both going off.
    tree->SelectLink("nothing");
    EXPECT_FALSE(next->isEnabled()) << "no node selected: the buttons stay as they are";
    EXPECT_TRUE(prev->isEnabled());
    ItemByCaption(*tree, "A")->setExpanded(true);
    // With A open, A1 has A above it and B below, so both directions are possible.
    tree->SelectLink("a1.htm");
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
  }
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
}

TEST_F(TreesTest, OpenBlockShowsEveryNodeOpenWithoutButtons) {
  const QStringList content{"A", "\tA1", "\t\tA11", "B", "\tB1"};
  // Unlike check in the extended tree, open_block works on either side of load: nodes already
  // loaded are opened as well.
  for (const QStringList& keys :
       {QStringList{"open_block=1", "load=c.txt"}, QStringList{"load=c.txt", "open_block=TRUE"}}) {
    SCOPED_TRACE(keys.join(u' ').toStdString());
    TSkTree* tree = BuildTree<TSkTree>(content, keys);
    // Just the nodes with children; A11 and B1 have nothing to open.
    for (const char* caption : {"A", "A1", "B"})
      EXPECT_TRUE(ItemByCaption(*tree, caption)->isExpanded()) << caption;
    EXPECT_TRUE(tree->OpenBlock());
    EXPECT_FALSE(tree->ExpandButtonsShown());
    EXPECT_FALSE(tree->rootIsDecorated());
  }
  TSkTree* tree = BuildTree<TSkTree>(content, {"load=c.txt", "open_block=0"});
  EXPECT_FALSE(ItemByCaption(*tree, "A")->isExpanded());
  EXPECT_TRUE(tree->ExpandButtonsShown());
}

TEST_F(TreesTest, ExpandAndCollapseAllKeepTheTreeWhereItIs) {
  TSkTree* tree = BuildTree<TSkTree>({"A", "\tA1", "\t\tA11;a11.htm", "B", "\tB1"}, {"load=c.txt"});
  Show();
  Run("tree_expand*t");
  for (const char* caption : {"A", "A1", "B"})
    EXPECT_TRUE(ItemByCaption(*tree, caption)->isExpanded()) << caption;
  Run("tree_collapse*t");
  for (const char* caption : {"A", "A1", "B"})
    EXPECT_FALSE(ItemByCaption(*tree, caption)->isExpanded()) << caption;
  EXPECT_TRUE(tree->isVisible());
  // Hides the tree, so the expansion that follows must take effect on a hidden tree without
  // showing it.
  Run("tree_show_or_hide*t");
  Run("tree_expand*t");
  EXPECT_TRUE(ItemByCaption(*tree, "A")->isExpanded());
  EXPECT_FALSE(tree->isVisible()) << "a hidden tree stays hidden";
}

TEST_F(TreesTest, PlainTreeShowOrHideRestoresItsPlace) {
  TSkTree* tree = BuildTree<TSkTree>(Example(), {});
  Show();
  // Hiding keeps this place. The move to 0,0 while the tree is hidden must not count: showing the
  // tree puts it back at 30,40.
  tree->move(30, 40);
  Run("tree_show_or_hide*t");
  EXPECT_FALSE(tree->isVisible());
  tree->move(0, 0);
  Run("tree_show_or_hide*t");
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(tree->pos(), QPoint(30, 40));
}

TEST_F(TreesTest, DoubleClickOpensAndClosesTheSelectedNode) {
  TSkTree* tree = BuildTree<TSkTree>(Example(), {"action=open", "load=c.txt"});
  Show();
  QTreeWidgetItem* a = ItemByCaption(*tree, "A");
  // The first click selects A and the double click opens it. The node has to flip once per double
  // click, or it would end up as it began.
  DoubleClick(tree, a);
  EXPECT_EQ(tree->SelectedNode(), a);
  EXPECT_TRUE(a->isExpanded());
  DoubleClick(tree, a);
  EXPECT_FALSE(a->isExpanded());

  QTreeWidgetItem* d = ItemByCaption(*tree, "D");
  tree->clearSelection();
  // A point below the last row, with nothing selected: no node may open or close.
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 5));
  EXPECT_FALSE(a->isExpanded());
  EXPECT_FALSE(d->isExpanded());
}

TEST_F(TreesTest, SelectedNodeIsDrawnInTheSelectedColour) {
  // These keys follow the fixed ones of BuildTree, so the size given here comes after the 300x300.
  TSkTree* tree =
      BuildTree<TSkTree>(Example(), {"left=0", "top=0", "width=200", "height=200", "load=c.txt",
                                     "color=#FFFFFF", "color_select=#FF0000", "font_select=*12*#00FF00*b"});
  Show();
  QTreeWidgetItem* d = ItemByCaption(*tree, "D");
  tree->SelectLink("d.htm");
  EXPECT_EQ(tree->SelectedColor(), QColor(255, 0, 0));
  EXPECT_EQ(tree->SelectedFontColor(), QColor(0, 255, 0));
  EXPECT_TRUE(tree->SelectedFont().bold());
  // The extended tree shows its selection colour just while it has the focus; the plain tree has
  // to keep it without.
  tree->clearFocus();
  const QImage shot = tree->viewport()->grab().toImage();
  const QRect row = tree->visualItemRect(d);
  // Near the right edge of the row, away from the caption, so the fill can be compared exactly.
  EXPECT_EQ(shot.pixelColor(row.right() - 2, row.center().y()), QColor(255, 0, 0)) << "without focus too";
  const QRect other = tree->visualItemRect(ItemByCaption(*tree, "A"));
  EXPECT_EQ(shot.pixelColor(other.right() - 2, other.center().y()), QColor(255, 255, 255));
}

TEST_F(TreesTest, PlainTreeDumpsItemCountAndSelectedLink) {
  TSkTree* tree = BuildTree<TSkTree>(Example(), {"load=c.txt"});
  tree->SelectLink("D.htm");
  const QVariantMap facts = tree->DumpFacts();
  EXPECT_EQ(facts.value("items").toInt(), 4);
  // Asked for as D.htm, reported as the content file spells it.
  EXPECT_EQ(facts.value("selectedLink").toString(), "d.htm");
  EXPECT_EQ(tree->CurrentLink(), "d.htm");
  EXPECT_EQ(tree->SelectedTag(), 0);
}

// A window with a favourite menu and both trees on the four-line example (the first line is a key of
// the window).
const QStringList kFavoriteWindow = QStringList{"reg_dat=Software\\Pupilbench\\TreesTest"} +
                                    QStringList{"[fav]", "type=pop_menu", "glob_action=nil", "favorite=1"} +
                                    QStringList{"[x]", "type=tree_ex", "action=show", "load=c.txt"} +
                                    QStringList{"[p]", "type=tree", "action=open", "load=c.txt"};

TEST_F(TreesTest, FavouritesBookmarkThePlainTreesNodeByIndexAndTheExtendedTreesLink) {
  platform::RegistryStore::User().DeleteKey("\\Software\\Pupilbench\\TreesTest");  // kept from a run before
  WriteFile("c.txt", Example());
  Build(kFavoriteWindow);
  auto* plain = Get<TSkTree>("p");
  auto* extended = Get<TSkTreeEx>("x");
  ASSERT_TRUE(plain && extended);
  // Neither tree has a selected item yet, so both commands must add nothing.
  Run("tree_add_favorite*p//treeex_add_favorite*x");
  EXPECT_TRUE(stract_->Favorites().isEmpty()) << "nothing selected";

  plain->SelectLink("b.htm");
  Run("tree_add_favorite*p");
  plain->SelectLink("d.htm");
  Run("tree_add_favorite*p");
  // Nodes are counted from 0 in file order through all levels: A 0, B 1, C 2, D 3. The newest
  // favourite comes first.
  EXPECT_EQ(stract_->Favorites(), (QStringList{"D=open*3", "B=open*1"})) << "absolute indexes over all nodes";
  plain->SelectLink("b.htm");
  // Removes the entry of the selected node, here B=open*1, and leaves the others alone.
  Run("tree_del_favorite*p");
  EXPECT_EQ(stract_->Favorites(), QStringList{"D=open*3"});

  extended->setCurrentItem(ItemByCaption(*extended, "C"));
  Run("treeex_add_favorite*x");
  EXPECT_EQ(stract_->Favorites(), QStringList{"D=open*3"}) << "an item without a link";
  extended->setCurrentItem(ItemByCaption(*extended, "B"));
  Run("treeex_add_favorite*x");
  // The extended tree's entry holds the bare link, without its action show, while the plain tree's
  // holds its action and the node's index. Both kinds share one list.
  EXPECT_EQ(stract_->Favorites(), (QStringList{"B=b.htm", "D=open*3"}));
  auto* menu = Get<TSkPopMenu>("fav");
  // The menu follows the list, in the same order: the part before "=" is the item's text, and the
  // part after it the action.
  ASSERT_EQ(menu->ItemCount(), 2);
  EXPECT_EQ(menu->ItemAt(0)->text(), "B");
  EXPECT_EQ(menu->ItemAt(1)->ActionText(), "open*3");
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
}

TEST_F(TreesTest, HistoryMenusListThePlainTreesVisits) {
  WriteFile("c.txt", Example());
  Build({"[older]", "type=pop_menu", "glob_action=nil", "history_back=p", "[all]", "type=pop_menu",
         "glob_action=nil", "history_full=p", "[p]", "type=tree", "action=open", "load=c.txt"});
  auto* tree = Get<TSkTree>("p");
  for (const char* link : {"a.htm", "b.htm", "d.htm"}) tree->SelectLink(link);
  // The visits, newest first, are D, B, A. Going back moves the position from D to B, so just A is
  // older than the current entry, while the full list still has all three.
  Run("tree_back*p");
  auto* older = Get<TSkPopMenu>("older");
  auto* all = Get<TSkPopMenu>("all");
  ASSERT_TRUE(stract_->FillHistoryMenu(older));
  ASSERT_TRUE(stract_->FillHistoryMenu(all));
  ASSERT_EQ(older->ItemCount(), 1);
  EXPECT_EQ(older->ItemAt(0)->text(), "A");
  ASSERT_EQ(all->ItemCount(), 3);
  QStringList captions;
  for (int i = 0; i < all->ItemCount(); ++i)
    captions << all->ItemAt(i)->text() + (all->ItemAt(i)->isChecked() ? "*" : "");
  EXPECT_EQ(captions, (QStringList{"D", "B*", "A"})) << "the selected node's entry checked";

  owner_.clear();
  // Choosing an entry moves within the history like tree_go_history: A becomes position 2 of the
  // unchanged list, and its action runs.
  older->ItemAt(0)->trigger();
  EXPECT_EQ(tree->SelectedNode()->text(0), "A");
  EXPECT_EQ(tree->HistoryPos(), 2);
  EXPECT_EQ(OwnerActions(), QStringList{"open*a.htm"});
}

TEST_F(TreesTest, CommandsNamingNoTreeReportTheLookUp) {
  Build({"[t]", "type=tree_ex"});
  // A control t exists, but as an extended tree, so the command for plain trees reports it just
  // like a name that is not there. The second message shows that a failed look-up, unlike a bad
  // number, lets the rest of the string run.
  Run("tree_next*t//treeex_next*nothing");
  EXPECT_EQ(messages_.Texts(), (QStringList{StructureError("GetComponent. Не найден контрол: t"),
                                            StructureError("GetComponent. Не найден контрол: nothing")}));
}

}  // namespace
