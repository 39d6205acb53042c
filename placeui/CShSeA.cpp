#include "placeui/CShSeA.h"

#include <algorithm>
#include <cmath>

#include "placestore/CShsData.h"

namespace placeui {

using placestore::CShsData;
using runtime::ustring;

// The dialog controller's: its searches go to the running name search's own
// worker. Every other search makes a worker of its own for the call, so a
// list or name search that the event loop runs while the dialog is open
// (the host's timers run on under it) leaves that worker in place.
struct CShSeA::SelRelay : CShSeSel::Events {
  CShSeA& a;
  explicit SelRelay(CShSeA& owner) : a(owner) {}
  void GetShs(int16_t sxno, CShsData*& msx) override { a.events_.GetShs(sxno, msx); }
  void GetSeaWord(const ustring& seatxt, std::vector<int16_t>& llsx, std::vector<int32_t>& llsh,
                  int32_t& count) override {
    count = a.namX_ ? a.namX_->GetList_SeaWord(seatxt, llsx, llsh) : 0;
  }
};

namespace {

// Empties a worker reference when the call ends, however it ends.
template <class T>
struct Release {
  std::unique_ptr<T>& p;
  ~Release() { p.reset(); }
};

constexpr int16_t kKindJapanFirst = 21;
constexpr int16_t kKindJapanLast = 28;

}  // namespace

CShSeA::CShSeA(Events& events, hostapi::HostServices& host)
    : events_(events), host_(host), selRelay_(std::make_unique<SelRelay>(*this)) {}

CShSeA::~CShSeA() = default;

int16_t CShSeA::Rounded(float v) const {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::nearbyint(static_cast<double>(v)), -32768.0, 32767.0));
}

bool CShSeA::Shs_Search(runtime::ustring_view seatxt, ustring& rName, int32_t& x, int32_t& y, int16_t& rsxno,
                        int32_t& ritemno, runtime::ustring_view mFontn, float mFonts, uint8_t mFontc) {
  // The dialog is modal and the host's timers run on under it: a search
  // asked for meanwhile chooses nothing, so the dialog that is showing and
  // its workers stay in place until it closes.
  if (selX_) return false;
  namX_ = std::make_unique<CShSeName>(events_, &index_);
  selX_ = std::make_unique<CShSeSel>(*selRelay_, host_);
  Release<CShSeName> n{namX_};
  Release<CShSeSel> s{selX_};
  bool chosen = false;
  const int32_t a = namX_->Search_Name1(0, seatxt, 0);
  const int32_t b = a != 0 ? namX_->Search_Name1(0, seatxt, a + 1) : 0;
  if (a != 0 && b == 0) {
    rsxno = 0;
    ritemno = a;
    chosen = true;
  } else {
    chosen = selX_->Show(seatxt, rsxno, ritemno, mFontn, mFonts, mFontc);
  }
  if (!chosen) return false;
  if (CShsData* store = events_.Store(rsxno)) {
    store->setSno(ritemno);
    rName = store->Name();
    x = store->px();
    y = store->py();
  }
  return true;
}

int32_t CShSeA::GetList_SeaWord(runtime::ustring_view sstr, std::vector<int16_t>& llsx,
                                std::vector<int32_t>& llsh) {
  CShSeName name(events_, &index_);
  return name.GetList_SeaWord(sstr, llsx, llsh);
}

int32_t CShSeA::GetListIndex(runtime::ustring_view IndexStr, std::vector<int16_t>& llsx,
                             std::vector<int32_t>& llsh) {
  CShSeName name(events_, &index_);
  return name.GetList_Index(IndexStr, llsx, llsh);
}

int32_t CShSeA::GetListNow(int16_t sxno, int16_t kenno, std::vector<int32_t>& llsh) {
  CShSeName name(events_, &index_);
  return name.GetList_Now(sxno, kenno, llsh);
}

int32_t CShSeA::GetListAll(int16_t sxno, std::vector<int32_t>& llsh) {
  CShSeName name(events_, &index_);
  return name.GetList_All(sxno, llsh);
}

int32_t CShSeA::SeaName(runtime::ustring_view sname) {
  CShSeName name(events_, &index_);
  return name.Search_Nameshs(sname);
}

std::unique_ptr<CShSeNear> CShSeA::NewNear(int16_t mode, float plevel) {
  auto near = std::make_unique<CShSeNear>(events_, &nearIndex_);
  near->setMode(mode);
  near->setPlevel(Rounded(plevel));
  return near;
}

int16_t CShSeA::NearItemList(int32_t x, int32_t y, int16_t GetSu, std::vector<int16_t>& llsx,
                             std::vector<int32_t>& llsh, bool& InJapan, int16_t msplevel, int16_t msxmax) {
  const std::unique_ptr<CShSeNear> nearX = NewNear(0, msplevel);
  nearX->setMinhani(0);
  nearX->setMaxno(GetSu);
  int32_t best = 0;
  const int16_t rows = nearX->GetList_Near(x, y, llsx, llsh, best, msxmax);
  for (int16_t i = 0; i < rows; ++i) {
    const CShsData* store = events_.Store(llsx[static_cast<std::size_t>(i)]);
    const uint8_t kind = store ? store->Get_Shskubun(llsh[static_cast<std::size_t>(i)]) : 0;
    if (kind >= kKindJapanFirst && kind <= kKindJapanLast) InJapan = true;
  }
  return rows;
}

bool CShSeA::NearItem(int32_t x, int32_t y, int32_t& retsno, int32_t& retlno, int32_t& retkyori, float ms_plvofset,
                      int16_t msxmax) {
  const std::unique_ptr<CShSeNear> nearX = NewNear(3, ms_plvofset);
  nearX->setMaxno(0);
  float range = 0;
  events_.PicztoLHTz(16, range);
  nearX->setMinhani(range == 0 ? 1000.0f : range);
  int16_t perKm = 0;
  events_.KirotoPicXY(1.0, perKm);
  nearX->setKiroPicHos(perKm);
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  const int16_t rows = nearX->GetList_Near(x, y, llsx, llsh, retkyori, msxmax);
  if (rows <= 0) {
    // A candidate beyond the range is still an answer: found, item 0.
    if (retkyori >= CShSeNear::kNoDistance) return false;
    retsno = 0;
    retlno = 0;
    return true;
  }
  retsno = llsh.front();
  retlno = nearX->RetLineno(0);
  return true;
}

void CShSeA::NearItem_InList(int32_t x, int32_t y, int16_t& RetSxno, int32_t& retsno, int32_t& retlno,
                             bool NowItemselbymap, float ms_plvofset, int32_t orgsu,
                             const std::vector<int16_t>& orgllsx, const std::vector<int32_t>& orgllsh) {
  const std::unique_ptr<CShSeNear> nearX = NewNear(0, ms_plvofset);
  nearX->setMaxno(0);
  float range = 0;
  events_.PicztoLHTz(NowItemselbymap ? 16 : 8, range);
  nearX->setMinhani(range);
  int16_t perKm = 0;
  events_.KirotoPicXY(1.0, perKm);
  nearX->setKiroPicHos(perKm);
  std::vector<int16_t> llsx;
  std::vector<int32_t> llsh;
  if (nearX->GetList_NearList(x, y, orgsu, orgllsx, orgllsh, llsx, llsh) <= 0) return;
  RetSxno = llsx.front();
  retsno = llsh.front();
  retlno = nearX->RetLineno(0);
}

}  // namespace placeui
