/*
 * Steps tweens and sequences along their timelines and carries out the calls made on their
 * handles. OnAfterUpdate adds the frame time to the elapsed time of each playing root and passes
 * it to Goto, which turns it into a loop and a position. Apply then sets the value or, for a
 * sequence, calls Goto on its parts and fires the callbacks passed. Handles share the Core with
 * the manager. Killing only raises a flag; the sweep ending OnAfterUpdate drops killed cores, and
 * those adopted by a sequence, from the list.
 */
#include "platform/tween/TweenManager.h"

#include <cmath>

namespace tween {

using detail::Core;

double Core::FullDuration() const {
  // An endless tween counts as one pass, so the result stays finite: delay 0.5 and duration 2 give
  // 6.5 with 3 loops and 2.5 with -1.
  int l = loops < 0 ? 1 : (loops == 0 ? 1 : loops);
  return double(delay) + double(duration) * l;
}

TweenManager::TweenManager(engine::Engine& engine) : engine_(engine) { tweens_.reserve(64); }

Tween TweenManager::Create(float duration, std::function<void()> capture, std::function<void(float)> apply) {
  auto c = std::make_shared<Core>();
  c->manager = this;
  c->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  c->capture = std::move(capture);
  c->apply = std::move(apply);
  tweens_.push_back(c);
  return Tween(c);
}

Sequence TweenManager::CreateSequence() {
  auto c = std::make_shared<Core>();
  c->manager = this;
  c->isSequence = true;
  c->ease = Ease::Linear;
  tweens_.push_back(c);
  return Sequence(c);
}

void TweenManager::Call(std::function<void()>& f, const char* what) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    engine_.ReportError(what, e.what());
  }
}

// Moves to time `e`, delay included, and returns whether the end is reached. With delay 0.5,
// duration 2 and 3 Yoyo loops, e = 3 gives t = 2.5, loop 1, local 0.5; that pass runs backward, so
// pos is 1.5.
bool TweenManager::Goto(Core& c, double e) {
  if (c.killed) return false;
  if (c.hasTarget && !c.target) {
    c.killed = true;  // its object is gone: stop without a word
    return false;
  }
  double d = c.duration;
  if (e < c.delay) {
    if (c.started) Apply(c, 0, 0, false);  // rewound before its start
    c.complete = false;
    return false;
  }
  if (!c.started) {
    // Set before the calls below, so a callback that comes back into Goto does not capture twice.
    // It is not cleared again: a restarted tween reuses its first start value.
    c.started = true;
    if (c.capture) {
      try {
        c.capture();
      } catch (const std::exception& ex) {
        engine_.ReportError("tween start", ex.what());
      }
    }
    Call(c.onStart, "tween OnStart");
    if (c.killed) return false;
  }
  double t = e - c.delay;
  // Inside a sequence an endless tween plays one pass, in step with FullDuration.
  bool infinite = c.loops < 0 && !c.parent;
  int loops = c.loops <= 0 ? 1 : c.loops;
  bool done;
  int loop;
  double local;
  if (d <= 0) {
    done = !infinite;
    loop = infinite ? 0 : loops - 1;
    local = 0;
  } else if (!infinite && t >= d * loops) {
    // The end is pinned to the last pass: with d = 2, 3 loops and t = 6, the division below would
    // give loop 3 at 0 and jump back to the start.
    done = true;
    loop = loops - 1;
    local = d;
  } else {
    loop = int(std::floor(t / d));
    local = t - loop * d;
    done = false;
  }
  bool backward = c.loopType == LoopType::Yoyo && (loop % 2 == 1);
  double pos = d <= 0 ? (backward ? 0 : d) : (backward ? d - local : local);
  Apply(c, pos, loop, backward);
  if (c.killed) return false;
  // OnComplete runs once per arrival: a sequence keeps stepping its finished parts, and the flag
  // clears only when time moves back before the end.
  if (done && !c.complete) {
    c.complete = true;
    Call(c.onComplete, "tween OnComplete");
  } else if (!done) {
    c.complete = false;
  }
  return done;
}

void TweenManager::Apply(Core& c, double pos, int loop, bool backward) {
  if (!c.isSequence) {
    float p = c.duration > 0 ? float(pos / c.duration) : 1.0f;
    if (c.apply) {
      try {
        c.apply(Evaluate(c.ease, p));
      } catch (const std::exception& ex) {
        engine_.ReportError("tween update", ex.what());
      }
    }
    return;
  }
  // The limits of -1 and duration + 1 lie just outside the pass, so callbacks placed exactly at 0
  // or at the end are included.
  if (loop != c.lastLoop) {
    // Close the previous pass, then begin the new one from its start.
    bool wasBackward = c.loopType == LoopType::Yoyo && (c.lastLoop % 2 == 1);
    FireCallbacks(c, c.lastPos, wasBackward ? -1 : c.duration, wasBackward);
    c.lastLoop = loop;
    c.lastPos = backward ? c.duration + 1 : -1;
  }
  // Parts not yet begun are rewound first, latest first, so that earlier parts on the same
  // value have the last word; then the others in order.
  for (size_t i = c.items.size(); i-- > 0;) {
    auto& it = c.items[i];
    // A part that never started has no captured value to return to, so it is left alone.
    if (it.tween && pos - it.at < it.tween->delay && it.tween->started) Goto(*it.tween, pos - it.at);
  }
  for (size_t i = 0; i < c.items.size(); ++i) {
    auto& it = c.items[i];
    // The order is that in which parts were added, not their start times. Finished parts are held
    // at their end, so of two begun parts on one value the later added wins.
    if (it.tween && pos - it.at >= it.tween->delay) Goto(*it.tween, std::min(pos - it.at, it.tween->FullDuration()));
  }
  // Callbacks come after the parts, so they see the values of the new position.
  FireCallbacks(c, c.lastPos, pos, backward);
  c.lastPos = pos;
}

// The range leaves out `from` and includes `to`, so a callback on a step boundary fires once: at
// 1.0 it fires in the step 0.9 to 1.0 and not in 1.0 to 1.1.
void TweenManager::FireCallbacks(Core& c, double from, double to, bool backward) {
  for (size_t i = 0; i < c.items.size() && !c.killed; ++i) {
    auto& it = c.items[i];
    if (!it.callback) continue;
    bool crossed = backward ? (it.at >= to && it.at < from) : (it.at > from && it.at <= to);
    if (crossed) Call(it.callback, "sequence callback");
  }
}

void TweenManager::KillCore(Core& c, bool complete) {
  if (c.killed) return;
  if (complete) {
    if (c.loops < 0) c.loops = 1;  // an endless loop completes at the end of a pass
    Goto(c, c.FullDuration());
    // OnComplete may have killed it already, in which case OnKill has run.
    if (c.killed) return;
  }
  // The flag goes up before OnKill, so a Kill from inside that callback returns at once.
  c.killed = true;
  c.playing = false;
  Call(c.onKill, "tween OnKill");
}

void TweenManager::OnAfterUpdate() {
  const engine::Time& time = engine_.time();
  size_t n = tweens_.size();  // tweens made during this pass start next frame
  for (size_t i = 0; i < n; ++i) {
    // The raw pointer survives a callback that creates tweens: the vector may reallocate, but the
    // cores stay where they are.
    Core* c = tweens_[i].get();
    if (c->killed || c->parent || !c->playing) continue;
    c->elapsed += c->unscaled ? time.unscaledDeltaTime : time.deltaTime;
    bool done = Goto(*c, c->elapsed);
    if (c->killed) continue;
    Call(c->onUpdate, "tween OnUpdate");
    if (done && !c->killed) {
      if (c->autoKill) KillCore(*c, false);
      else c->playing = false;
    }
  }
  size_t w = 0;
  for (size_t r = 0; r < tweens_.size(); ++r) {
    Core& c = *tweens_[r];
    // A tween whose object is gone stops without a word, paused or not: a paused one is never
    // stepped, so it would otherwise stay for the rest of the run (the map's chapter titles
    // leave one behind at every visit of the menu).
    if (c.hasTarget && !c.target) c.killed = true;
    // An adopted tween leaves the list here; its sequence's item keeps it alive and Goto on the
    // sequence steps it.
    if (!c.killed && !c.parent) {
      if (w != r) tweens_[w] = std::move(tweens_[r]);
      ++w;
    }
  }
  tweens_.resize(w);
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
  int n = 0;
  // Parts of sequences are matched too; the list may grow while callbacks run.
  std::vector<Core*> stack;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    stack.clear();
    stack.push_back(tweens_[i].get());
    while (!stack.empty()) {
      Core* c = stack.back();
      stack.pop_back();
      // A tween adopted this frame can be reached both through the list and through its sequence;
      // this check keeps it from being counted twice.
      if (c->killed) continue;
      if (pred(*c)) {
        KillCore(*c, complete);
        ++n;
        // A matched sequence counts as one, and its parts are not visited, so their own OnKill
        // does not run.
        continue;
      }
      for (auto& it : c->items)
        if (it.tween) stack.push_back(it.tween.get());
    }
  }
  return n;
}

int TweenManager::Kill(const engine::Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const Core& c) { return c.hasTarget && c.target.get() == target; }, complete);
}

int TweenManager::Kill(const engine::GameObject& object, bool complete) {
  return KillWhere(
      [&object](const Core& c) {
        if (!c.hasTarget) return false;
        engine::Object* t = c.target.get();
        if (t == &object) return true;
        // Tweens aimed at a component of the object count as the object's own.
        auto* comp = dynamic_cast<engine::Component*>(t);
        return comp && &comp->gameObject() == &object;
      },
      complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Core& c) { return !c.parent; }, complete);
}

bool TweenManager::IsTweening(const engine::Object* target) const {
  for (auto& c : tweens_)
    if (!c->killed && c->playing && c->hasTarget && c->target.get() == target) return true;
  return false;
}

int TweenManager::activeCount() const {
  int n = 0;
  // Paused tweens, and finished ones kept with autoKill off, are counted too.
  for (auto& c : tweens_) n += !c->killed && !c->parent;
  return n;
}

// --- handles ---

namespace {
bool Live(const std::shared_ptr<Core>& c) { return c && !c->killed; }
}  // namespace

Tween& Tween::SetEase(Ease e) {
  if (Live(core_)) core_->ease = e;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Live(core_)) {
    core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetDelay(float s) {
  if (Live(core_)) core_->delay = std::isfinite(s) && s > 0 ? s : 0;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  if (Live(core_)) core_->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetTarget(engine::Object* target) {
  if (Live(core_)) {
    core_->target = target;
    // Tells a tween that never had a target from one whose object is gone; only the latter is
    // stopped.
    core_->hasTarget = target != nullptr;
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool v) {
  if (Live(core_)) core_->autoKill = v;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
  if (Live(core_)) core_->onStart = std::move(f);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
  if (Live(core_)) core_->onUpdate = std::move(f);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
  if (Live(core_)) core_->onComplete = std::move(f);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
  if (Live(core_)) core_->onKill = std::move(f);
  return *this;
}

void Tween::Kill(bool complete) {
  if (Live(core_)) core_->manager->KillCore(*core_, complete);
}
void Tween::Complete() {
  if (!Live(core_)) return;
  Core& c = *core_;
  if (c.loops < 0) return;  // an endless tween has no end to jump to
  c.elapsed = c.FullDuration();
  c.manager->Goto(c, c.elapsed);
  // A part is not killed here, since its sequence may still play over it again.
  if (!c.killed && c.autoKill && !c.parent) c.manager->KillCore(c, false);
  else c.playing = false;
}
void Tween::Pause() {
  if (Live(core_)) core_->playing = false;
}
void Tween::Play() {
  // A finished tween needs Rewind or Restart first.
  if (Live(core_) && !core_->complete) core_->playing = true;
}
void Tween::Rewind() {
  if (!Live(core_)) return;
  Core& c = *core_;
  c.elapsed = 0;
  // Back to the start without running the callbacks on the way; those at the start run
  // again once it plays.
  c.lastLoop = 0;
  // From 0 to 0 no callback is crossed, not even one at 0; the -1 set after Goto lets that one
  // fire on the next step.
  c.lastPos = 0;
  if (c.started) c.manager->Goto(c, 0);
  c.lastPos = -1;
  // Goto can leave a zero-length tween complete, and Play would then refuse it.
  c.complete = false;
  c.playing = false;
}
// The delay runs again, but capture and OnStart do not.
void Tween::Restart() {
  if (!Live(core_)) return;
  Rewind();
  core_->playing = true;
}

bool Tween::IsActive() const { return Live(core_); }
bool Tween::IsPlaying() const { return Live(core_) && core_->playing; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
// Leaves out the delay, unlike FullDuration, and still answers for a killed tween.
float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return core_->duration;
  if (core_->loops < 0) return INFINITY;
  return core_->duration * core_->loops;
}
float Tween::Elapsed() const { return core_ ? float(core_->elapsed) : 0; }

// --- sequences ---

namespace {
// A tween has at most one parent, and a sequence cannot hold itself. A refused tween leaves the
// sequence unchanged.
bool Adoptable(const std::shared_ptr<Core>& seq, const Tween& t) {
  auto& c = t.core();
  return Live(seq) && c && !c->killed && !c->parent && c != seq;
}
}  // namespace

Sequence& Sequence::Insert(float at, Tween t) {
  if (!Adoptable(core_, t)) return *this;
  auto c = t.core();
  c->parent = core_.get();
  at = std::max(0.0f, at);
  core_->items.push_back({at, c, {}});
  // The length is read now, so set the tween's delay and loops before adding it; later changes do
  // not stretch the sequence.
  core_->duration = std::max(core_->duration, float(at + c->FullDuration()));
  return *this;
}
Sequence& Sequence::Append(Tween t) {
  if (!Adoptable(core_, t)) return *this;
  float at = core_->duration;
  // Taken before Insert moves the end. Appending 1 s to a 2 s sequence starts it at 2; a Join of
  // 1.5 s also starts at 2, and the sequence then lasts 3.5 s.
  core_->lastStart = at;
  return Insert(at, std::move(t));
}
Sequence& Sequence::Join(Tween t) { return Insert(Live(core_) ? core_->lastStart : 0, std::move(t)); }
Sequence& Sequence::AppendInterval(float s) {
  // Only the end moves; lastStart stays, so Join still lines up with the last appended tween.
  if (Live(core_) && s > 0) core_->duration += s;
  return *this;
}
Sequence& Sequence::PrependInterval(float s) {
  if (!Live(core_) || s <= 0) return *this;
  for (auto& it : core_->items) it.at += s;
  core_->duration += s;
  core_->lastStart += s;
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
  if (Live(core_)) core_->items.push_back({core_->duration, nullptr, std::move(f)});
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
  if (Live(core_)) {
    core_->items.push_back({std::max(0.0f, at), nullptr, std::move(f)});
    // Without this a callback past the end would not be reached: at 3 in a 2 s sequence, the
    // length becomes 3.
    core_->duration = std::max(core_->duration, at);
  }
  return *this;
}

}  // namespace tween
