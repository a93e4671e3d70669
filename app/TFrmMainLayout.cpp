// The window's controls: names, kinds, parents, positions, captions, tab
// order and initial states, on a fixed client area of 459 x 439 pixels.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "app/QtText.h"
#include "app/TFrmMain.h"
#include "store/CategorySchema.h"

namespace gleanory {
namespace {

// The window's font, standing in for "ＭＳ Ｐゴシック" 12 pixels high.
constexpr char kWindowFontFamily[] = "IPAPGothic";
constexpr int kWindowFontPixels = 12;
constexpr int kTreeFontPixels = 13;
constexpr int kSpeedButtonFontPixels = 20;
// The most rows shown at once in the popups of both cmbSort and cmbCtgr.
constexpr int kVisibleListRows = 40;

// An entry's index in this list becomes SortChoice through cmbSort->currentIndex() in PrepareRun,
// so reordering the texts changes the sort that a run asks for.
const char* const kSortTexts[] = {"関連度順",           "質問日時の新しい順", "質問日時の古い順",
                                  "更新日時の新しい順", "更新日時の古い順",   "回答数の多い順",
                                  "回答数の少ない順",   "閲覧数の多い順",     "閲覧数の少ない順",
                                  "お礼の多い順",       "お礼の少ない順"};

// The caption, position and width of one time-range radio button; BuildControls gives each of them
// a height of 17.
struct TimeButton {
  const char* caption;
  int left, top, width;
};
// The loop in BuildControls reads these five entries in order and gives entry i the tag i + 1, so
// the last one, the date range, gets tag 5.
const TimeButton kTimeButtons[] = {{"期間の指定を行わない", 12, 20, 145},
                                   {"24時間以内", 12, 42, 100},
                                   {"3日以内", 12, 64, 100},
                                   {"7日以内", 12, 86, 100},
                                   {"以下の期間範囲", 12, 108, 120}};

// The control is created with a parent, so Qt deletes it along with that parent; the object name
// and geometry are set before it is returned.
template <typename Control>
Control* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

// Copies the base font and changes only its pixel size, so the family comes from the base.
QFont PixelFont(const QFont& base, int pixels) {
  QFont font = base;
  font.setPixelSize(pixels);
  return font;
}

// The picker's minimum date and its starting date are both DefaultBeginDate. It starts disabled
// and is enabled only through ApplyTimeTag(5).
DatePicker* MakeDatePicker(QWidget* parent, const char* name, int top) {
  auto* picker = Make<DatePicker>(parent, name, 12, top, 145, 20);
  picker->setDisplayFormat("yyyy/MM/dd");
  picker->setCalendarPopup(true);
  picker->setMinimumDate(DefaultBeginDate());
  picker->setDate(DefaultBeginDate());
  picker->setAttribute(Qt::WA_InputMethodEnabled, false);
  picker->setEnabled(false);
  return picker;
}

// Each speed button sits at y = 67 and is 15 pixels square. Its tag is read by spbButtonClick,
// where tag 1 expands the tree and any other tag collapses it.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int left, const char* caption,
                             int tag) {
  auto* button = Make<QToolButton>(parent, name, left, 67, 15, 15);
  button->setAutoRaise(true);
  button->setText(caption);
  button->setFont(PixelFont(parent->font(), kSpeedButtonFontPixels));
  // The glyph is larger than the button: no padding, so it stays centred.
  button->setStyleSheet("QToolButton { padding: 0px; }");
  button->setProperty("tag", tag);
  // With no focus policy, a click leaves the focus where it was; spbButtonClick then moves it to
  // the tree.
  button->setFocusPolicy(Qt::NoFocus);
  // The button stays disabled until EnableTreeButtons runs with a top-level category chosen.
  button->setEnabled(false);
  return button;
}

}  // namespace

void TFrmMain::BuildControls() {
  setObjectName("FrmMain");
  setWindowTitle("Gleanory");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  move(0, 0);
  setFont(PixelFont(QFont(kWindowFontFamily), kWindowFontPixels));

  grp01 = Make<QGroupBox>(this, "grp01", 10, 16, 169, 94);
  grp01->setTitle(" キーワード・出力順序");
  rdWord1 = Make<QRadioButton>(grp01, "rdWord1", 14, 18, 50, 17);
  rdWord1->setText("AND");
  rdWord1->setChecked(true);
  rdWord2 = Make<QRadioButton>(grp01, "rdWord2", 70, 18, 50, 17);
  rdWord2->setText("OR");
  txtWord = Make<QLineEdit>(grp01, "txtWord", 12, 36, 145, 20);
  // Events sent to the keyword box also pass through this window's eventFilter.
  txtWord->installEventFilter(this);
  cmbSort = Make<QComboBox>(grp01, "cmbSort", 12, 62, 145, 20);
  for (const char* text : kSortTexts) cmbSort->addItem(text);
  cmbSort->setMaxVisibleItems(kVisibleListRows);
  cmbSort->setCurrentIndex(0);
  cmbSort->setAttribute(Qt::WA_InputMethodEnabled, false);

  grp02 = Make<QGroupBox>(this, "grp02", 10, 118, 169, 222);
  grp02->setTitle(" 質問・解決日時の期間 ");
  for (int i = 0; i < 5; ++i) {
    const TimeButton& button = kTimeButtons[i];
    const std::string name = "rdTime" + std::to_string(i + 1);
    rdTime[i] = Make<QRadioButton>(grp02, name.c_str(), button.left, button.top, button.width, 17);
    rdTime[i]->setText(button.caption);
    // This property is the value that rdTimeClick and CheckedTimeTag read back.
    rdTime[i]->setProperty("tag", i + 1);
  }
  rdTime[0]->setChecked(true);
  lblDate1 = Make<QLabel>(grp02, "lblDate1", 14, 132, 66, 12);
  lblDate1->setText("開始年月日 :");
  lblDate1->setEnabled(false);
  cmbDate1 = MakeDatePicker(grp02, "cmbDate1", 148);
  lblDate2 = Make<QLabel>(grp02, "lblDate2", 14, 174, 66, 12);
  lblDate2->setText("終了年月日 :");
  lblDate2->setEnabled(false);
  cmbDate2 = MakeDatePicker(grp02, "cmbDate2", 190);

  lblCtgr = Make<QLabel>(this, "lblCtgr", 192, 16, 78, 12);
  lblCtgr->setText("大分類の指定 :");
  cmbCtgr = Make<QComboBox>(this, "cmbCtgr", 190, 32, 260, 20);
  // Index 0 stands for no top-level category; PrepareRun and EnableTreeButtons treat only an index
  // above 0 as a choice. FillTopLevelList later rebuilds the list from the database with the same
  // first entry.
  cmbCtgr->addItem("（指定なし）");
  for (const std::string_view name : kTopLevelCategoryNames)
    cmbCtgr->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  cmbCtgr->setMaxVisibleItems(kVisibleListRows);
  cmbCtgr->setCurrentIndex(0);
  cmbCtgr->setAttribute(Qt::WA_InputMethodEnabled, false);
  chkItem = Make<QCheckBox>(this, "chkItem", 190, 66, 121, 14);
  chkItem->setText(" 全選択 / 全解除");
  // Like the speed buttons, this box is enabled only after cmbCtgrClick sees an index above 0.
  chkItem->setEnabled(false);
  spbCollapse = MakeSpeedButton(this, "spbCollapse", 419, "+", 2);
  spbExpand = MakeSpeedButton(this, "spbExpand", 435, "-", 1);

  TreeView = Make<QTreeWidget>(this, "TreeView", 190, 83, 260, 324);
  TreeView->setFont(PixelFont(font(), kTreeFontPixels));
  TreeView->setHeaderHidden(true);
  TreeView->setColumnCount(1);
  TreeView->setIndentation(15);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeView->setAttribute(Qt::WA_InputMethodEnabled, false);
  // The selection stays visible while another control has the focus.
  QPalette treePalette = TreeView->palette();
  // Copies the active highlight colours into the inactive group.
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
    treePalette.setColor(QPalette::Inactive, role, treePalette.color(QPalette::Active, role));
  TreeView->setPalette(treePalette);

  // Over the tree area, shown while the chosen top-level category has no
  // middle categories.
  lblNoCategories = Make<QLabel>(this, "lblNoCategories", 200, 140, 240, 60);
  lblNoCategories->setAlignment(Qt::AlignCenter);
  lblNoCategories->setWordWrap(true);
  lblNoCategories->hide();
  // No caption is set here; UpdateCategoryOffer sets the text and shows or hides this button
  // together with lblNoCategories.
  btnFetchCategories = Make<QPushButton>(this, "btnFetchCategories", 250, 206, 140, 28);
  btnFetchCategories->hide();

  btnAction = Make<QPushButton>(this, "btnAction", 10, 350, 84, 28);
  btnAction->setText("取得開始 (&R)");
  btnClear = Make<QPushButton>(this, "btnClear", 95, 350, 84, 28);
  btnClear->setText("クリア (&N)");
  btnCancel = Make<QPushButton>(this, "btnCancel", 10, 379, 169, 28);
  btnCancel->setText("キャンセル (&C)");
  // While a run is in progress this is the only button left enabled; CancelStep and StopForSignal
  // read its enabled state to tell whether a run is going on.
  btnCancel->setEnabled(false);

  // Right-aligned against x = 450, so it reads as a label sized to its text.
  lblStatus = Make<QLabel>(this, "lblStatus", 10, 410, 440, 12);
  lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblStatus->setText("　　");

  prgBar = Make<QProgressBar>(this, "prgBar", 0, 423, kClientWidth, 16);
  prgBar->setTextVisible(false);
  prgBar->setRange(0, 100);
  prgBar->setValue(0);

  // Clicking this button runs btnGetCategoryClick, the category import, even though it starts
  // hidden and disabled.
  btnGetCategory2 = Make<QPushButton>(this, "btnGetCategory2", 411, 0, 30, 18);
  btnGetCategory2->setText("ｶﾃ");
  btnGetCategory2->setEnabled(false);
  btnGetCategory2->hide();

  SetTabOrder();
}

void TFrmMain::SetTabOrder() {
  QWidget* order[] = {rdWord1,   rdWord2,   txtWord,   cmbSort,        rdTime[0],
                      rdTime[1], rdTime[2], rdTime[3], rdTime[4],      cmbDate1,
                      cmbDate2,  cmbCtgr,   chkItem,   TreeView,       btnFetchCategories,
                      btnAction, btnClear,  btnCancel, btnGetCategory2};
  // Links each control to the one after it, making a single chain from rdWord1 to btnGetCategory2.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Every handler runs inside Guard.
void TFrmMain::ConnectHandlers() {
  for (QRadioButton* button : rdTime)
    connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
      if (checked) Guard([this, button] { rdTimeClick(button); });
    });
  connect(btnClear, &QPushButton::clicked, this, [this] { Guard([this] { btnClearClick(); }); });
  // activated is emitted only when the user picks an entry, so a setCurrentIndex call in code does
  // not rebuild the tree.
  connect(cmbCtgr, &QComboBox::activated, this, [this] { Guard([this] { cmbCtgrClick(); }); });
  // toggled also fires when code calls setChecked, as btnClearClick does, so chkItemClick runs
  // then too; SyncSelectAll blocks the box's signals to avoid this.
  connect(chkItem, &QCheckBox::toggled, this, [this] { Guard([this] { chkItemClick(); }); });
  for (QToolButton* button : {spbExpand, spbCollapse})
    connect(button, &QToolButton::clicked, this,
            [this, button] { Guard([this, button] { spbButtonClick(button); }); });
  // itemChanged also fires for the setCheckState calls in ShowTreeNodes and MirrorMarks;
  // TreeItemChanged ignores those while markingNodes_ is set.
  connect(TreeView, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item) { Guard([this, item] { TreeItemChanged(item); }); });
  // A date still being typed is taken (or refused) before the run starts.
  connect(btnAction, &QPushButton::clicked, this, [this] {
    Guard([this] {
      // If either date is refused, the run does not start.
      if (CommitTypedDates()) btnActionClick();
    });
  });
  // Told once the key or focus change that ended the typing is handled.
  connect(
      cmbDate1, &DatePicker::DateRefused, this,
      [this](const QString& typed) { ShowRefusedDate("開始年月日", typed); }, Qt::QueuedConnection);
  // Being queued, the refusal message is shown only after the current event has been handled.
  connect(
      cmbDate2, &DatePicker::DateRefused, this,
      [this](const QString& typed) { ShowRefusedDate("終了年月日", typed); }, Qt::QueuedConnection);
  connect(btnCancel, &QPushButton::clicked, this, [this] { Guard([this] { btnCancelClick(); }); });
  connect(btnGetCategory2, &QPushButton::clicked, this,
          [this] { Guard([this] { btnGetCategoryClick(); }); });
  connect(btnFetchCategories, &QPushButton::clicked, this,
          [this] { Guard([this] { btnFetchCategoriesClick(); }); });
}

}  // namespace gleanory
