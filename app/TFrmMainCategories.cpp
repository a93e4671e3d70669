// The category picker: the top-level list, the tree with its check marks,
// select-all, and expand and collapse.
//
// The marks live in the category tree (the worker and the settings read
// them there); the tree control mirrors them. The control reports the
// user's toggling by mouse or Space through itemChanged; the window then
// carries the new mark through the node's group and brings the select-all
// box in line.

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include "app/TFrmMain.h"
#include "harvest/CategoryChoice.h"

namespace gleanory {
namespace {

constexpr int kExpandTag = 1;
constexpr int kPositionRole = Qt::UserRole;

}  // namespace

void TFrmMain::FillTopLevelList() {
  cmbCtgr->clear();
  cmbCtgr->addItem("（指定なし）");
  for (const std::string& name : database_->TopLevelNames())
    cmbCtgr->addItem(QString::fromStdString(name));
  cmbCtgr->setCurrentIndex(0);
}

void TFrmMain::RebuildTree() {
  TreeView->setUpdatesEnabled(false);
  try {
    if (database_)
      tree_.FillCategoryTree(*database_, cmbCtgr->currentIndex());
    else
      tree_ = CategoryTree();
  } catch (...) {
    ShowTreeNodes();
    TreeView->setUpdatesEnabled(true);
    throw;
  }
  ShowTreeNodes();
  TreeView->setUpdatesEnabled(true);
  UpdateCategoryOffer();
}

void TFrmMain::ShowTreeNodes() {
  markingNodes_ = true;
  TreeView->clear();
  nodeItems_.clear();
  for (std::size_t position = 0; position < tree_.Count(); ++position) {
    const CategoryNode& node = tree_.At(position);
    auto* item = node.parent ? new QTreeWidgetItem(nodeItems_.at(*node.parent))
                             : new QTreeWidgetItem(TreeView);
    item->setText(0, QString::fromStdString(node.caption));
    item->setData(0, kPositionRole, static_cast<qulonglong>(position));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, node.marked ? Qt::Checked : Qt::Unchecked);
    nodeItems_.push_back(item);
  }
  markingNodes_ = false;
}

QTreeWidgetItem* TFrmMain::NodeItem(std::size_t position) const {
  return nodeItems_.at(position);
}

void TFrmMain::MirrorMarks() {
  markingNodes_ = true;
  for (std::size_t position = 0; position < tree_.Count(); ++position)
    NodeItem(position)->setCheckState(0, tree_.IsMarked(position) ? Qt::Checked : Qt::Unchecked);
  markingNodes_ = false;
}

void TFrmMain::TreeItemChanged(QTreeWidgetItem* item) {
  if (markingNodes_ || item == nullptr) return;
  const auto position = static_cast<std::size_t>(item->data(0, kPositionRole).toULongLong());
  const bool checked = item->checkState(0) == Qt::Checked;
  if (position >= tree_.Count() || checked == tree_.IsMarked(position)) return;
  ApplyMark(tree_, position, checked);
  MirrorMarks();
  SyncSelectAll();
}

void TFrmMain::SyncSelectAll() {
  // Changes the box only: its handler must not re-mark the tree. The box is
  // ticked exactly when there are nodes and every one of them is marked.
  const QSignalBlocker detached(chkItem);
  const auto nodes = tree_.Positions(CategoryTree::Walk::AllNodes);
  chkItem->setChecked(!nodes.empty() &&
                      std::all_of(nodes.begin(), nodes.end(), [this](std::size_t position) {
                        return tree_.IsMarked(position);
                      }));
}

void TFrmMain::chkItemClick() {
  SetAllMarks(chkItem->isChecked());
  // Ticking the box over an empty tree chooses nothing.
  SyncSelectAll();
}

void TFrmMain::SetAllMarks(bool checked) {
  for (std::size_t position = 0; position < tree_.Count(); ++position)
    tree_.SetMarked(position, checked);
  MirrorMarks();
}

void TFrmMain::EnableTreeButtons(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{chkItem, spbCollapse, spbExpand})
    control->setEnabled(enabled);
}

void TFrmMain::cmbCtgrClick() {
  RebuildTree();
  chkItem->setChecked(false);
  EnableTreeButtons(cmbCtgr->currentIndex() > 0);
  if (tree_.Count() > 0) {
    TreeView->setCurrentItem(NodeItem(0));
    TreeView->setFocus();
  }
}

void TFrmMain::spbButtonClick(QObject* sender) {
  if ((sender != spbExpand && sender != spbCollapse) || tree_.Count() == 0) return;
  TreeView->setUpdatesEnabled(false);
  if (sender->property("tag").toInt() == kExpandTag)
    TreeView->expandAll();
  else
    TreeView->collapseAll();
  TreeView->setUpdatesEnabled(true);
  QTreeWidgetItem* first = NodeItem(0);
  TreeView->setCurrentItem(first);
  TreeView->scrollToItem(first, QAbstractItemView::PositionAtTop);
  TreeView->setFocus();
}

}  // namespace gleanory
