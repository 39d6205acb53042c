/*
 * Runs the modal search dialog and remembers which item was chosen in it. While Show waits, the
 * form calls back: StrSearch fetches hits and fills the list, SetSno records the chosen row, and
 * Ok marks the choice as confirmed. rows_ mirrors the list box line by line and rowsOf_ names the
 * box it describes, so both have to change together with the list.
 */
#include "placeui/CShSeSel.h"

#include "platform/Application.h"
#include "platform/Keys.h"
#include "placestore/CShsData.h"

namespace placeui {

using placestore::CShsData;
using runtime::ustring;

namespace {

constexpr int kRowsPerRedraw = 20;

// The hourglass for as long as it lives.
struct Hourglass {
  Hourglass() { platform::Screen::setMousePointer(platform::vbHourglass); }
  ~Hourglass() { platform::Screen::setMousePointer(platform::vbDefault); }
};

}  // namespace

CShSeSel::CShSeSel(Events& events, hostapi::HostServices& host) : events_(events), host_(host) {}
CShSeSel::~CShSeSel() = default;

bool CShSeSel::Show(runtime::ustring_view chim, int16_t& sxno, int32_t& item, runtime::ustring_view fonn,
                    float fons, uint8_t fonc) {
  chim_ = ustring(chim);
  fontName_ = ustring(fonn);
  fontSize_ = fons;
  fontCharset_ = fonc;
  // Cleared for each run, so closing the dialog without OK answers false even after an earlier
  // confirmed choice.
  ok_ = false;
  fs_ = std::make_unique<frmShssel>(static_cast<frmShssel::Events&>(*this), host_);
  fs_->Show(platform::vbModal);
  // The form can be closed yet still loaded, so it is unloaded before it is destroyed.
  if (fs_->Loaded()) fs_->Unload();
  sxno = sxno_;
  item = item_;
  // The list box goes away with the form; a pointer kept here could later match another box at the
  // same address.
  rowsOf_ = nullptr;
  fs_.reset();
  return ok_;
}

ustring CShSeSel::RowText(CShsData* store, int32_t item) const {
  if (!store) return ustring();
  // Name and Yomi read the item under the store's cursor, so writing a row moves that cursor.
  store->setSno(item);
  switch (stype_) {
    case 0: return store->Name() + u"(" + store->Get_GrpName_Sno(item) + u")";
    case 1: return store->Name() + u"," + store->Yomi();
    default: return ustring();
  }
}

void CShSeSel::Fill(platform::ListBox& lst, const std::vector<Row>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row without a store still gets a line, with empty text, which keeps list positions and
    // rows_ in step.
    lst.AddItem(RowText(events_.Store(rows[i].first), rows[i].second));
    lst.setItemData(lst.NewIndex(), frmShssel::RowData(rows[i].first, rows[i].second));
    rows_.push_back(rows[i]);
    if (i % kRowsPerRedraw == kRowsPerRedraw - 1) lst.Refresh();  // long lists show while they fill
  }
}

void CShSeSel::ClearFill(platform::ListBox& lst, const std::vector<Row>& rows) {
  lst.Clear();
  rows_.clear();
  rowsOf_ = &lst;
  Fill(lst, rows);
}

CShSeSel::Row CShSeSel::Chosen(const platform::ListBox& lst, int32_t data) const {
  const int row = lst.ListIndex();
  if (&lst == rowsOf_ && row >= 0 && static_cast<std::size_t>(row) < rows_.size())
    return rows_[static_cast<std::size_t>(row)];
  // Splits the packed number: 300,123 gives slot 3, item 123. Item 120,000 of slot 0 would come
  // out as slot 1, item 20,000, which is why rows_ is asked first.
  return {static_cast<int16_t>(data / frmShssel::kSlotFactor), data % frmShssel::kSlotFactor};
}

void CShSeSel::ListClick(const platform::ListBox& lstS, int16_t& mrsxno, int32_t& mrItemno) const {
  const int row = lstS.ListIndex();
  // Without a selected row the caller's variables stay as they were.
  if (row < 0) return;
  const Row r = Chosen(lstS, lstS.ItemData(row));
  mrsxno = r.first;
  mrItemno = r.second;
}

void CShSeSel::SetList1(platform::ListBox& lstS, const std::vector<int32_t>& llsh, int32_t lno, CShsData& msx) {
  std::vector<Row> rows;
  for (int32_t i = 0; i < lno && static_cast<std::size_t>(i) < llsh.size(); ++i)
    rows.emplace_back(msx.Tagno(), llsh[static_cast<std::size_t>(i)]);
  lstS.Clear();
  rows_.clear();
  rowsOf_ = &lstS;
  Fill(lstS, rows);
}

void CShSeSel::StrSearch(const ustring& stxt, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh, int32_t& lno,
                         platform::ListBox& lst1) {
  // Lives to the end of the function, so the pointer stays an hourglass while the list fills too.
  Hourglass busy;
  lst1.Clear();
  int32_t count = 0;
  events_.GetSeaWord(stxt, llsx, llsh, count);
  lno = count;
  std::vector<Row> rows;
  // The count rules, not the array sizes: after a search without hits the arrays may still hold
  // earlier rows.
  for (int32_t i = 0; i < count && static_cast<std::size_t>(i) < llsh.size() && static_cast<std::size_t>(i) < llsx.size(); ++i)
    rows.emplace_back(llsx[static_cast<std::size_t>(i)], llsh[static_cast<std::size_t>(i)]);
  ClearFill(lst1, rows);
}

void CShSeSel::SetSno(int16_t sxno, int32_t sno, ustring& ltxt) {
  // The selected row of the form's list wins; the arguments serve only when rows_ has no entry for
  // it or no form exists.
  const Row r = fs_ ? Chosen(fs_->lst1, frmShssel::RowData(sxno, sno)) : Row{sxno, sno};
  sxno_ = r.first;
  item_ = r.second;
  // Without a store the choice is still recorded, but ltxt is left untouched.
  if (CShsData* store = events_.Store(sxno_)) {
    store->setSno(item_);
    ltxt = store->Name() + u"(" + store->Get_GrpName_Sno(item_) + u")";
  }
}

void CShSeSel::GetFont(platform::Form& frm) {
  frm.setFontName(fontName_);
  frm.setFontSize(fontSize_);
  frm.setFontCharset(fontCharset_);
}

}  // namespace placeui
