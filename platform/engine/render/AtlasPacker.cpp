#include "platform/engine/render/AtlasPacker.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

namespace {
// The least power of two at least `n`, but no more than `cap`.
int PowerOfTwo(int n, int cap) {
  int p = 1;
  while (p < n) p *= 2;
  return std::min(p, cap);
}

// Copies `src` into `page` with its top-left pixel at (x, y), then repeats its edge pixels over
// `pad` pixels all round (the corners take the corner pixel).
void Blit(const TextureData& src, TextureData& page, int x, int y, int pad) {
  const size_t pageStride = static_cast<size_t>(page.width) * 4;
  for (int dy = -pad; dy < src.height + pad; ++dy) {
    const int sy = std::clamp(dy, 0, src.height - 1);
    const uint8_t* row = &src.pixels[static_cast<size_t>(sy) * static_cast<size_t>(src.width) * 4];
    uint8_t* out = &page.pixels[static_cast<size_t>(y + dy) * pageStride + static_cast<size_t>(x - pad) * 4];
    for (int dx = -pad; dx < 0; ++dx, out += 4) std::memcpy(out, row, 4);
    std::memcpy(out, row, static_cast<size_t>(src.width) * 4);
    out += static_cast<size_t>(src.width) * 4;
    const uint8_t* last = row + static_cast<size_t>(src.width - 1) * 4;
    for (int dx = 0; dx < pad; ++dx, out += 4) std::memcpy(out, last, 4);
  }
}
}  // namespace

void AtlasPacker::Pack(const std::vector<const TextureData*>& pictures, std::vector<TextureData>& pages,
                       std::vector<AtlasPlacement>& placements) const {
  pages.clear();
  placements.assign(pictures.size(), AtlasPlacement{});
  // Shelves, tallest pictures first (ties in the order given, so a load is repeatable): each
  // shelf is as tall as its first picture, and a page is full when a shelf would pass its foot.
  std::vector<size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pictures[a]->height > pictures[b]->height; });
  struct Shared {
    int page = 0;
    int usedWidth = 0, usedHeight = 0;
  };
  std::vector<Shared> shared;  // the shared pages, by page index
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  int open = -1;  // index into `shared` of the page being filled
  std::vector<size_t> ownOf;
  for (size_t i : order) {
    const TextureData& p = *pictures[i];
    const int w = p.width + 2 * padding_, h = p.height + 2 * padding_;
    if (w > pageSize_ || h > pageSize_) {
      placements[i].ownPage = true;
      ownOf.push_back(i);
      continue;
    }
    if (open >= 0 && shelfX + w > pageSize_) {  // next shelf
      shelfY += shelfHeight;
      shelfX = 0;
      shelfHeight = 0;
    }
    if (open < 0 || shelfY + h > pageSize_) {  // next page
      shared.push_back(Shared{static_cast<int>(shared.size())});
      open = static_cast<int>(shared.size()) - 1;
      shelfX = shelfY = shelfHeight = 0;
    }
    placements[i].page = open;
    placements[i].x = shelfX + padding_;
    placements[i].y = shelfY + padding_;
    shelfX += w;
    shelfHeight = std::max(shelfHeight, h);
    Shared& s = shared[static_cast<size_t>(open)];
    s.usedWidth = std::max(s.usedWidth, shelfX);
    s.usedHeight = std::max(s.usedHeight, shelfY + h);
  }
  for (const Shared& s : shared) {
    TextureData page;
    page.width = PowerOfTwo(s.usedWidth, pageSize_);
    page.height = PowerOfTwo(s.usedHeight, pageSize_);
    page.pixels.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 0);
    pages.push_back(std::move(page));
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    if (!placements[i].ownPage)
      Blit(*pictures[i], pages[static_cast<size_t>(placements[i].page)], placements[i].x, placements[i].y, padding_);
  // Pages of their own come after the shared ones, in the pictures' order.
  std::sort(ownOf.begin(), ownOf.end());
  for (size_t i : ownOf) {
    placements[i].page = static_cast<int>(pages.size());
    TextureData page = *pictures[i];
    page.version = 1;
    pages.push_back(std::move(page));
  }
}

}  // namespace engine
