/*
 * Paints the platform's simulated overlays over the game (banners, a full-screen ad, an alert
 * dialog, a toast) and decides which of them takes a press. Draw and Press both start from Place,
 * so the buttons seen and the buttons hit share the same rectangles. The ads and the dialog are
 * read afresh from their services on each call; only the toast's text and start time are
 * remembered here. Painting runs from back to front, and Press asks in the opposite order, with
 * the toast taking no presses. Coordinates are pixels with y growing upwards, so a larger y is
 * nearer the top.
 */
#include "platform/frontend/PlatformScreens.h"

#include <algorithm>
#include <cctype>
#include <vector>
#include <cmath>
#include <string>

#include "platform/device/Device.h"
#include "platform/frontend/UiBatch.h"
#include "platform/sdk/AdNetworks.h"

namespace frontend {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// Units per density-independent pixel: the short side of the screen is 360 of them.
float Unit(const engine::Screen& s) { return std::max(0.5f, float(std::min(s.width, s.height)) / 360.0f); }

// The result keeps a positive size only while d is less than half of each side.
Rect Inset(const Rect& r, float d) { return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d}; }

// The card colours of each network, so a viewer tells them apart at a glance.
struct Look {
  // The bottom colour doubles as the text colour on light cards, and the top colour as the line
  // under a banner.
  Color top, bottom, accent;
};
// Any name other than "MAX" gets the second look, so an unknown network still has colours.
Look LookOf(const std::string& network) {
  if (network == "MAX") return {{0.36f, 0.20f, 0.62f}, {0.16f, 0.08f, 0.32f}, {0.99f, 0.62f, 0.20f}};
  return {{0.10f, 0.42f, 0.86f}, {0.04f, 0.16f, 0.42f}, {0.20f, 0.78f, 0.42f}};
}

// "RewardedInterstitial" -> "Rewarded Interstitial"; the kits' short names spelt out.
std::string Spaced(const std::string& format) {
  // The loop below would leave this one as "MRec", since it puts no space between two capitals.
  if (format == "MRec") return "Medium Rectangle";
  if (format == "AppOpen") return "App Open";
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // A space goes in only where a capital follows something that is not a capital, so a run of
    // capitals stays together. The casts are needed because isupper is undefined for negative char
    // values.
    if (i && std::isupper(static_cast<unsigned char>(format[i])) && !std::isupper(static_cast<unsigned char>(format[i - 1])))
      out += ' ';
    out += format[i];
  }
  return out;
}

// Draw and Press both get a banner's rectangle here, so a press lands on what was painted.
Rect BannerRect(const sdk::BannerOnScreen& b, const engine::Screen& s, float) {
  return sdk::ScreenRectOf(b, float(s.width), float(s.height));
}

}  // namespace

// Works out the rectangles of whatever is showing now. Those of absent items keep their defaults,
// and Draw takes a toast width above 0 as the sign that there is a toast.
PlatformScreens::Placement PlatformScreens::Place(engine::Engine& e) {
  Placement p;
  const engine::Screen& s = e.screen();
  // On a 1080x1920 screen u is 1080 / 360 = 3 pixels; it never falls below 0.5, however small the
  // screen.
  float u = Unit(s), W = float(s.width), H = float(s.height);
  if (auto* ads = e.Service<sdk::AdNetworks>(); ads && ads->screens().fullScreen) {
    // The card has a preferred size but yields to a small screen. At 1080x1920 with u = 3 the
    // width is min(984, 1260) = 984 and the height min(1632, 690) = 690.
    float cw = std::min(W - 32 * u, 420 * u), ch = std::min(H - 96 * u, 230 * u);
    p.adCard = {(W - cw) * 0.5f, (H - ch) * 0.5f, cw, ch};
    float b = 40 * u;
    p.adClose = {W - b - 14 * u, H - b - 14 * u, b, b};
  }
  if (auto* d = e.Service<device::Device>(); d && d->dialogOpen()) {
    float dw = std::min(W - 32 * u, 320 * u), dh = std::min(H - 32 * u, 170 * u);
    p.dialog = {(W - dw) * 0.5f, (H - dh) * 0.5f, dw, dh};
    // The button sits at the lower right: 96 units in from the right edge and 84 wide, which
    // leaves a margin of 12.
    p.dialogButton = {p.dialog.x + dw - 96 * u, p.dialog.y + 10 * u, 84 * u, 38 * u};
  }
  // This must come before toast_ is read, or a new toast would be missed until the next call.
  UpdateToast(e);
  if (!toast_.empty() && e.clock().Now() - toastSince_ < kToastSeconds) {
    // No text can be measured here, so the width is guessed from the byte count; Draw replaces it
    // with the measured one.
    float tw = std::min(W - 32 * u, float(toast_.size()) * 8.2f * u + 40 * u);
    float th = 36 * u;
    p.toast = {(W - tw) * 0.5f, 56 * u, tw, th};
  }
  return p;
}

void PlatformScreens::UpdateToast(engine::Engine& e) {
  auto* d = e.Service<device::Device>();
  if (!d) return;
  // A different device has its own count, so the comparison starts again from zero.
  if (d != device_) {
    device_ = d;
    toastsSeen_ = 0;
  }
  size_t n = d->toastCount();
  // Counting toasts rather than comparing texts lets the same message shown twice restart its
  // time. When several arrive between two calls, only the last is shown.
  if (n == toastsSeen_) return;
  toastsSeen_ = n;
  toast_ = d->lastToast();
  toastSince_ = e.clock().Now();
}

void PlatformScreens::Draw(engine::Engine& e, UiBatch& batch) {
  const engine::Screen& s = e.screen();
  float u = Unit(s), W = float(s.width), H = float(s.height);
  Placement p = Place(e);
  auto* ads = e.Service<sdk::AdNetworks>();
  sdk::AdScreens screens;
  if (ads) screens = ads->screens();

  // Banners first: a full-screen ad or a dialog goes over them.
  for (const sdk::BannerOnScreen& b : screens.banners) {
    Rect r = BannerRect(b, s, u);
    Look look = LookOf(b.network);
    batch.Rect(r, Color{0.93f, 0.94f, 0.96f, 1});
    batch.Rect({r.x, r.y + r.height - 2 * u, r.width, 2 * u}, look.top);
    Rect badge{r.x + 6 * u, r.y + r.height - 22 * u, 24 * u, 15 * u};
    batch.RoundedRect(badge, 3 * u, Color{0.98f, 0.76f, 0.18f, 1});
    TextStyle bs;
    bs.pixelSize = 10 * u;
    bs.bold = true;
    bs.color = {0.2f, 0.15f, 0.0f, 1};
    batch.Text("Ad", bs, badge, HAlign::Center, VAlign::Middle);
    TextStyle ts;
    ts.pixelSize = (b.square ? 18 : 14) * u;
    ts.bold = true;
    ts.color = look.bottom;
    std::string label = b.network + (b.square ? " square banner" : " banner");
    if (b.square) {
      Rect inner = Inset(r, 14 * u);
      // The coloured panel covers 35% to 75% of the inner height, and the small note below it
      // keeps to the lowest 30%, so the two do not overlap.
      batch.RoundedRect({inner.x, inner.y + inner.height * 0.35f, inner.width, inner.height * 0.4f}, 8 * u,
                        look.bottom, look.top);
      TextStyle ws = ts;
      ws.color = Color::white();
      batch.Text(label, ws, {inner.x, inner.y + inner.height * 0.35f, inner.width, inner.height * 0.4f}, HAlign::Center,
                 VAlign::Middle);
      TextStyle small;
      small.pixelSize = 11 * u;
      small.color = {0.35f, 0.38f, 0.45f, 1};
      batch.Text("Simulated ad", small, {inner.x, inner.y, inner.width, inner.height * 0.3f}, HAlign::Center,
                 VAlign::Middle);
    } else {
      // The label starts 36 units in, past the badge that ends at 30, and stops 6 short of the
      // right edge.
      batch.Text(label, ts, {r.x + 36 * u, r.y, r.width - 42 * u, r.height}, HAlign::Center, VAlign::Middle);
    }
  }

  if (screens.fullScreen) {
    const sdk::FullScreenAdOnScreen& a = screens.ad;
    Look look = LookOf(a.network);
    batch.Rect({0, 0, W, H}, look.bottom, look.top);
    // Soft circles behind the card, for some depth.
    batch.Circle({W * 0.18f, H * 0.82f}, 110 * u, Color{1, 1, 1, 0.06f});
    batch.Circle({W * 0.86f, H * 0.16f}, 150 * u, Color{1, 1, 1, 0.05f});

    Rect badge{14 * u, H - 34 * u, 30 * u, 20 * u};
    batch.RoundedRect(badge, 4 * u, Color{0.98f, 0.76f, 0.18f, 1});
    TextStyle bs;
    bs.pixelSize = 12 * u;
    bs.bold = true;
    bs.color = {0.2f, 0.15f, 0, 1};
    batch.Text("Ad", bs, badge, HAlign::Center, VAlign::Middle);

    Rect c = p.adCard;
    // The shadow is painted before the card and shifted right and down, so only its edge shows.
    batch.RoundedRect({c.x + 3 * u, c.y - 5 * u, c.width, c.height}, 16 * u, Color{0, 0, 0, 0.25f});
    batch.RoundedRect(c, 16 * u, Color{0.95f, 0.96f, 0.98f, 1}, Color::white());
    TextStyle title;
    title.pixelSize = 30 * u;
    title.bold = true;
    title.color = look.bottom;
    // y is the top of the next text line and moves down after each one. An ad without a placement
    // skips that step, so the unit id moves up and leaves no gap.
    float y = c.y + c.height - 24 * u;
    batch.Text(a.network, title, {c.x, y - 38 * u, c.width, 38 * u}, HAlign::Center, VAlign::Middle);
    y -= 42 * u;
    TextStyle sub;
    sub.pixelSize = 18 * u;
    sub.color = {0.2f, 0.22f, 0.28f, 1};
    batch.Text(Spaced(a.format) + " ad", sub, {c.x, y - 26 * u, c.width, 26 * u}, HAlign::Center, VAlign::Middle);
    y -= 28 * u;
    TextStyle small;
    small.pixelSize = 13 * u;
    small.color = {0.42f, 0.45f, 0.52f, 1};
    if (!a.placement.empty()) {
      batch.Text("Placement: " + a.placement, small, {c.x, y - 20 * u, c.width, 20 * u}, HAlign::Center, VAlign::Middle);
      y -= 20 * u;
    }
    batch.Text(a.adUnitId, small, {c.x + 12 * u, y - 20 * u, c.width - 24 * u, 20 * u}, HAlign::Center, VAlign::Middle);

    // The countdown strip at the bottom of the card.
    int left = int(std::ceil(a.secondsLeft - 1e-6));
    std::string line;
    if (a.rewarded) line = a.rewardEarned || a.closable ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
    else line = a.closable ? "You may close the ad" : "Close in " + std::to_string(left) + " s";
    Rect strip{c.x + 24 * u, c.y + 18 * u, c.width - 48 * u, 34 * u};
    batch.RoundedRect(strip, 17 * u, look.accent * 0.9f + Color{0, 0, 0, 0.1f}, look.accent);
    TextStyle sl;
    sl.pixelSize = 16 * u;
    sl.bold = true;
    sl.color = Color::white();
    batch.Text(line, sl, strip, HAlign::Center, VAlign::Middle);

    // The close button, or the seconds left where it will appear.
    Rect b = p.adClose;
    Vector2 centre = b.center();
    float r = b.width * 0.5f;
    batch.Circle(centre, r, Color{0, 0, 0, 0.45f});
    if (a.closable) {
      batch.Circle(centre, r - 2 * u, Color{1, 1, 1, 0.95f});
      float arm = r * 0.45f, thick = 2.2f * u;
      // Two crossed bars make the X. d is half a bar's length and n half its thickness, so with u
      // = 3 the radius is 60 and each bar is 54 long and 13.2 wide.
      for (int k = 0; k < 2; ++k) {
        float ang = (k ? -45.0f : 45.0f) * 3.14159265f / 180.0f;
        Vector2 d{std::cos(ang) * arm, std::sin(ang) * arm}, n{-std::sin(ang) * thick, std::cos(ang) * thick};
        // The corners go round the bar in order; another order would make the outline cross
        // itself.
        std::vector<Vector2> pts{centre - d - n, centre + d - n, centre + d + n, centre - d + n};
        batch.Polygon(pts, Color{0.15f, 0.15f, 0.18f, 1});
      }
    } else {
      TextStyle cs;
      cs.pixelSize = 17 * u;
      cs.bold = true;
      cs.color = Color::white();
      batch.Text(std::to_string(left), cs, b, HAlign::Center, VAlign::Middle);
    }
  }

  if (auto* d = e.Service<device::Device>(); d && d->dialogOpen()) {
    device::AlertDialog dialog = d->openDialog();
    // Painted after the ad, so the dimming covers it as well as the game and the banners.
    batch.Rect({0, 0, W, H}, Color{0, 0, 0, 0.55f});
    Rect r = p.dialog;
    batch.RoundedRect({r.x, r.y - 4 * u, r.width, r.height}, 8 * u, Color{0, 0, 0, 0.25f});
    batch.RoundedRect(r, 8 * u, Color{0.98f, 0.98f, 0.99f, 1});
    TextStyle title;
    title.pixelSize = 18 * u;
    title.bold = true;
    title.color = {0.1f, 0.1f, 0.12f, 1};
    // The lowest 56 units are kept for the button, whose top is at 48, and 18 are left free above
    // the title.
    Rect inner{r.x + 22 * u, r.y + 56 * u, r.width - 44 * u, r.height - 74 * u};
    batch.Text(dialog.title, title, {inner.x, inner.y + inner.height - 26 * u, inner.width, 26 * u}, HAlign::Left,
               VAlign::Top);
    TextStyle msg;
    msg.pixelSize = 14 * u;
    msg.color = {0.3f, 0.3f, 0.34f, 1};
    // The message gives up 32 units at the top: 26 for the title and a gap of 6.
    batch.Text(dialog.message, msg, {inner.x, inner.y, inner.width, inner.height - 32 * u}, HAlign::Left, VAlign::Top);
    Rect b = p.dialogButton;
    batch.RoundedRect(b, 4 * u, Color{0.0f, 0.47f, 0.42f, 0.12f});
    TextStyle bt;
    bt.pixelSize = 15 * u;
    bt.bold = true;
    bt.color = {0.0f, 0.47f, 0.42f, 1};
    std::string label = dialog.button;
    // Taking each byte as unsigned char keeps toupper within its valid range for bytes above 127.
    std::transform(label.begin(), label.end(), label.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    batch.Text(label, bt, b, HAlign::Center, VAlign::Middle);
  }

  if (p.toast.width > 0) {
    TextStyle measure;
    measure.pixelSize = 15 * u;
    // The measuring style must have the same pixel size as the drawing style below, or the pill
    // would not fit its text.
    float tw = std::min(W - 32 * u, batch.MeasureLine(toast_, measure) + 40 * u);
    p.toast.x = (W - tw) * 0.5f;
    p.toast.width = tw;
    double age = e.clock().Now() - toastSince_;
    // Opacity stays full until the last 0.3 seconds and then falls evenly: with 0.15 seconds left
    // it is 0.5.
    float fade = float(std::clamp((kToastSeconds - age) / 0.3, 0.0, 1.0));
    batch.RoundedRect(p.toast, p.toast.height * 0.5f, Color{0.2f, 0.2f, 0.22f, 0.92f * fade});
    TextStyle ts;
    ts.pixelSize = 15 * u;
    ts.color = {1, 1, 1, fade};
    batch.Text(toast_, ts, p.toast, HAlign::Center, VAlign::Middle);
  }
}

// Returns true when an overlay takes the press, even if nothing happens as a result, and false
// when the point is free for what lies beneath.
bool PlatformScreens::Press(engine::Engine& e, Vector2 point) {
  Placement p = Place(e);
  if (auto* d = e.Service<device::Device>(); d && d->dialogOpen()) {
    if (p.dialogButton.Contains(point)) d->PressDialogButton();
    return true;  // the dialog is modal
  }
  auto* ads = e.Service<sdk::AdNetworks>();
  if (!ads) return false;
  sdk::AdScreens screens = ads->screens();
  if (screens.fullScreen) {
    // A press on an ad that cannot be closed yet, or beside its button, is still taken by the
    // return below.
    if (screens.ad.closable && p.adClose.Contains(point)) ads->CloseFullScreenAd();
    return true;
  }
  for (const sdk::BannerOnScreen& b : screens.banners)
    if (BannerRect(b, e.screen(), Unit(e.screen())).Contains(point)) return true;
  return false;
}

}  // namespace frontend
