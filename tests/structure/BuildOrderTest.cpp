// The interpreter builds objects in the order of the loading steps written out literally below
// (form pass, menu pass, the sweep whose position is an index into the shrinking list, children
// depth first), on hand-made and generated structure files.
#include <QSet>
#include <QStackedWidget>
#include <random>

#include "StructureFixture.h"

namespace {

struct Made {
  QString name;
  QString parent;  // the container's section name, or "page" / "window"

  bool operator==(const Made& other) const { return name == other.name && parent == other.parent; }
};

std::ostream& operator<<(std::ostream& out, const Made& made) {
  return out << made.name.toStdString() << "@" << made.parent.toStdString();
}

// The loading steps, one by one, on a plain list.
class LiteralLoad {
 public:
  explicit LiteralLoad(const TIniText& ini) : ini_(ini) {}

  std::vector<Made> Run() {
    QList<Entry> entries;
    for (const QString& name : ini_.Sections()) entries.append({name, ini_.ReadString(name, "master")});
    for (int i = 0; i < entries.size();) {
      if (Type(entries[i].name) == "form") {
        formName_ = entries[i].name.toLower();
        entries.removeAt(i);
      } else {
        ++i;
      }
    }
    for (int i = 0; i < entries.size();) {
      if (Type(entries[i].name) == "pop_menu") {
        made_.push_back({entries[i].name, "window"});
        entries.removeAt(i);
      } else {
        ++i;
      }
    }
    Sweep(entries);
    return made_;
  }

 private:
  struct Entry {
    QString name;
    QString master;
  };

  QString Type(const QString& name) const { return ini_.ReadString(name, "type").toLower(); }

  // Records the object when its kind exists; true when it can hold children.
  bool Make(const Entry& entry, const QString& parent) {
    const QString type = Type(entry.name);
    const RKindInfo* kind = FindKind(type);
    if (!kind || type == "hot_key" || type == "none") return false;
    made_.push_back({entry.name, parent});
    return kind->container;
  }

  void Sweep(QList<Entry>& entries) {
    int position = 0;
    bool createdThisPass = false;
    while (!entries.isEmpty()) {
      const Entry entry = entries[position];
      const QString master = entry.master.toLower();
      if (master.isEmpty() || master == formName_) {
        entries.removeAt(position);
        createdThisPass = true;
        if (Make(entry, "page")) CreateChildren(entry.name, entries);
      } else {
        ++position;
      }
      if (position >= entries.size()) {
        position = 0;
        if (!createdThisPass) break;
        createdThisPass = false;
      }
    }
  }

  void CreateChildren(const QString& container, QList<Entry>& entries) {
    QSet<QString> examined;
    for (;;) {
      int next = 0;
      while (next < entries.size() && examined.contains(entries[next].name)) ++next;
      if (next == entries.size()) return;
      examined.insert(entries[next].name);
      if (entries[next].master.compare(container, Qt::CaseInsensitive) != 0) continue;
      const Entry child = entries.takeAt(next);
      if (Make(child, container)) CreateChildren(child.name, entries);
    }
  }

  const TIniText& ini_;
  QString formName_;
  std::vector<Made> made_;
};

class BuildOrder : public StructureFixture {
 protected:
  std::vector<Made> EngineOrder() const {
    std::vector<Made> made;
    for (const auto& object : stract->Objects()) {
      const QString section = stract->SectionOf(object);
      made.push_back({section, ParentSection(object)});
    }
    return made;
  }

  // The section of the nearest container above the object, or what else holds it.
  QString ParentSection(const QObject* object) const {
    for (const QObject* p = object->parent(); p; p = p->parent()) {
      if (p == &window) return "window";
      if (window.Notebook() && p->parent() == window.Notebook()) return "page";
      const QString section = stract->SectionOf(p);
      if (!section.isEmpty()) return section;
    }
    return {};
  }

  void ExpectLiteralOrder(const QByteArray& text) {
    Build(text);
    const std::vector<Made> literal = LiteralLoad(*stract->Ini()).Run();
    EXPECT_EQ(EngineOrder(), literal) << text.toStdString();
  }
};

TEST_F(BuildOrder, HandMadeFiles) {
  const char* files[] = {
      // children before their containers, masters in capitals
      "[main]\ntype=form\n[c1]\ntype=fake_item\nmaster=BOX\n[c2]\ntype=fake_panel\nmaster=box\n"
      "[c3]\ntype=fake_item\nmaster=C2\n[box]\ntype=fake_panel\nmaster=MAIN\n[after]\ntype=fake_item\n",
      // subtrees removed in front of the position make the sweep skip ahead and come round again
      "[main]\ntype=form\n[k1]\ntype=fake_item\nmaster=p\n[k2]\ntype=fake_item\nmaster=p\n[t1]\ntype=fake_"
      "item\n"
      "[p]\ntype=fake_panel\n[t2]\ntype=fake_item\n[t3]\ntype=fake_item\n[q]\ntype=fake_scroll\n"
      "[t4]\ntype=fake_item\n[k3]\ntype=fake_item\nmaster=q\n",
      // unplaceable entries among placeable ones, unknown kinds, data sections
      "[main]\ntype=form\n[x]\ntype=fake_item\nmaster=nowhere\n[y]\ntype=thing\n[z]\ntype=fake_item\nmaster="
      "y\n"
      "[d]\ntype=none\n[h]\ntype=hot_key\nk=F2*nil\n[b]\ntype=fake_button\n[under_b]\ntype=fake_item\nmaster="
      "b\n"
      "[m]\ntype=pop_menu\nglob_action=nil\n[under_m]\ntype=fake_item\nmaster=m\n[last]\ntype=fake_item\n",
      // two forms: only the last one's name is a master of top-level objects
      "[f1]\ntype=form\n[a]\ntype=fake_item\nmaster=f1\n[f2]\ntype=Form\n[b]\ntype=fake_panel\nmaster=F2\n"
      "[c]\ntype=fake_item\nmaster=b\n[d]\ntype=fake_item\n",
      // no form at all
      "[a]\ntype=fake_panel\n[b]\ntype=fake_item\nmaster=a\n[c]\ntype=fake_item\n",
  };
  for (const char* file : files) ExpectLiteralOrder(file);
}

// Structure files of random kinds and masters, the same every run.
QByteArray RandomStructure(std::mt19937& random, int sections) {
  const char* kinds[] = {"fake_item", "fake_item", "fake_panel", "fake_panel", "fake_scroll", "fake_button",
                         "pop_menu",  "hot_key",   "none",       "mystery",    "form"};
  std::uniform_int_distribution<int> kind(0, std::size(kinds) - 1);
  std::uniform_int_distribution<int> masterChoice(0, 9);
  std::uniform_int_distribution<int> anySection(0, sections - 1);
  QByteArray text = "[main]\ntype=form\n";
  for (int i = 0; i < sections; ++i) {
    const QByteArray name = "s" + QByteArray::number(i);
    text += "[" + name + "]\ntype=" + kinds[kind(random)] + "\n";
    const int choice = masterChoice(random);
    QByteArray master;
    if (choice == 0)
      master = "main";
    else if (choice == 1)
      master = "MAIN";
    else if (choice == 2)
      master = "nowhere";
    else if (choice <= 4)
      master = "";
    else
      master = "S" + QByteArray::number(anySection(random));
    if (!master.isEmpty()) text += "master=" + master + "\n";
  }
  return text;
}

TEST_F(BuildOrder, GeneratedFiles) {
  std::mt19937 random(20240611);
  messages.Clear();
  for (int round = 0; round < 40; ++round) {
    ExpectLiteralOrder(RandomStructure(random, 10 + round * 2));
    if (HasFailure()) break;
  }
}

}  // namespace
