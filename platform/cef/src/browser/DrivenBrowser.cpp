/*
 * Stands in for a CEF browser and its host by writing the calls it gets as lines of text, which
 * TakeCalls hands out. Mouse, key and focus events go straight to Record, while the IME calls and
 * NotifyScreenInfoChanged pass through RecordWindowless, which refuses them for a browser with a
 * window. Process messages are recorded too, then delivered through the RenderProcessDriver if
 * there is one. Frames are kept in creation order in frames_, which answers the lookups, and are
 * cut loose when the browser is destroyed.
 */
#include "tav_cef/DrivenBrowser.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <utility>

#include "src/api/misuse.h"
#include "src/browser/DrivenFrame.h"

namespace tav::cef {
namespace {

// The switch has no default; a value outside the three enumerators reaches the last return and
// still gives a printable text.
const char* ButtonName(CefBrowserHost::MouseButtonType type) {
  switch (type) {
    case MBT_LEFT:
      return "MBT_LEFT";
    case MBT_MIDDLE:
      return "MBT_MIDDLE";
    case MBT_RIGHT:
      return "MBT_RIGHT";
  }
  return "MBT_?";
}

const char* Bool(bool value) { return value ? "true" : "false"; }

// "0x" and at least the given number of lower-case hexadecimal digits. The texts of recorded
// calls are made for every input event, so they are made without the C library's formatting.
std::string Hex(uint32_t value, int digits) {
  // A uint32_t has at most eight hexadecimal digits, so to_chars cannot run out of room. It writes
  // no terminating null, which is why the end pointer marks the length.
  char text[8];
  char* end = std::to_chars(text, text + sizeof text, value, 16).ptr;
  const int written = static_cast<int>(end - text);
  std::string hex = "0x";
  // Pads on the left: 0xff with 8 digits has 2 written, so 6 zeros go in first and the result is
  // "0x000000ff". With 1 digit nothing is added, and zero reads "0x0".
  if (written < digits) hex.append(static_cast<size_t>(digits - written), '0');
  hex.append(text, end);
  return hex;
}

// One UTF-16 unit, not a whole character, so each half of a surrogate pair shows by its own
// number. 'A' gives "U+0041".
std::string Unit(char16 unit) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unit));
  return text;
}

// The message's arguments as the driver carries them.
ProcessMessage ToDriverMessage(CefRefPtr<CefProcessMessage> message) {
  // The name comes first and the argument list starts empty; the loop then appends one value for
  // each argument, so positions stay the same on both sides.
  ProcessMessage converted{message->GetName().ToString(), {}};
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  for (size_t i = 0; i < args->GetSize(); ++i) {
    switch (args->GetType(i)) {
      case VTYPE_BOOL:
        converted.args.emplace_back(args->GetBool(i));
        break;
      case VTYPE_INT:
        converted.args.emplace_back(args->GetInt(i));
        break;
      case VTYPE_DOUBLE:
        converted.args.emplace_back(args->GetDouble(i));
        break;
      case VTYPE_STRING:
        converted.args.emplace_back(args->GetString(i).ToString());
        break;
      // Null, binary, dictionary and list arguments all arrive as null. Something must be appended
      // even so, or the arguments after it would move down by one.
      default:
        converted.args.emplace_back(nullptr);
        break;
    }
  }
  return converted;
}

}  // namespace

// Position 10,20 with modifiers 16 reads "{x=10, y=20, modifiers=0x10}". The reserve and the
// appends avoid the temporary strings of a chain of +, as this runs for every mouse event.
std::string Describe(const CefMouseEvent& event) {
  std::string text = "{x=";
  text.reserve(48);
  text += std::to_string(event.x);
  text += ", y=";
  text += std::to_string(event.y);
  text += ", modifiers=";
  text += Hex(event.modifiers, 1);
  text += '}';
  return text;
}

// The names in kTypes stand in the order of the enumerators' values, which index the table.
std::string Describe(const CefKeyEvent& event) {
  static const char* const kTypes[] = {"KEYEVENT_RAWKEYDOWN", "KEYEVENT_KEYDOWN", "KEYEVENT_KEYUP",
                                       "KEYEVENT_CHAR"};
  // Unsigned, so that a negative value turns into a large one and the single test type < 4 covers
  // both ends.
  const unsigned type = static_cast<unsigned>(event.type);
  return std::string("{type=") + (type < 4 ? kTypes[type] : "?") +
         ", modifiers=" + Hex(event.modifiers, 1) +
         ", windows_key_code=" + std::to_string(event.windows_key_code) +
         ", native_key_code=" + std::to_string(event.native_key_code) +
         ", is_system_key=" + std::to_string(event.is_system_key) +
         ", character=" + Unit(event.character) +
         ", unmodified_character=" + Unit(event.unmodified_character) +
         ", focus_on_editable_field=" + std::to_string(event.focus_on_editable_field) + "}";
}

std::string Describe(const CefRange& range) {
  return "(" + std::to_string(range.from) + "," + std::to_string(range.to) + ")";
}

// Colours are padded to eight digits, so that a zero in the top byte stays visible. The range is
// wrapped in a CefRange to use the overload above.
std::string Describe(const CefCompositionUnderline& underline) {
  return "{range=" + Describe(CefRange(underline.range)) + ", color=" + Hex(underline.color, 8) +
         ", background_color=" + Hex(underline.background_color, 8) +
         ", thick=" + std::to_string(underline.thick) + "}";
}

DrivenBrowser::DrivenBrowser(RenderProcessDriver* driver, CefRefPtr<CefClient> client,
                             Rendering rendering, int id)
    : driver_(driver), client_(std::move(client)), rendering_(rendering), id_(id) {}

// A caller may still hold a reference to a frame, and a frame keeps a plain pointer to its
// browser. Detach clears that pointer, so such a frame answers as invalid instead of reaching into
// a destroyed object.
DrivenBrowser::~DrivenBrowser() {
  for (const CefRefPtr<DrivenFrame>& frame : frames_) frame->Detach();
}

// With a driver, the render process makes the frame and chooses its id; without one, ids come from
// a local counter. If the driver throws, nothing is added to frames_. The first frame created is
// the one GetMainFrame returns, so the main frame must be created first.
FrameId DrivenBrowser::CreateFrame(const std::string& name, FrameId parent) {
  const FrameId id = driver_ ? driver_->CreateFrame(name, parent) : next_local_frame_++;
  frames_.push_back(new DrivenFrame(this, id, name, parent));
  return id;
}

// Shares mutex_ with TakeCalls, so calls can be recorded on one thread and taken on another.
void DrivenBrowser::Record(std::string call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

// |name| is the API call named in the Misuse report, |call| the finished text for the record. A
// refused call leaves no trace in calls_.
void DrivenBrowser::RecordWindowless(const char* name, std::string call) {
  if (rendering_ != Rendering::kWindowless) {
    Misuse(name, "window rendering is not disabled: the browser has a window");
    return;
  }
  Record(std::move(call));
}

std::vector<std::string> DrivenBrowser::TakeCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Leaves an empty list behind, so a recorded call is handed out once.
  return std::exchange(calls_, {});
}

// Identity, not equality of ids: true just for this very object seen through its CefBrowser base.
bool DrivenBrowser::IsSame(CefRefPtr<CefBrowser> that) {
  return that.get() == static_cast<CefBrowser*>(this);
}

CefRefPtr<CefFrame> DrivenBrowser::GetMainFrame() {
  return frames_.empty() ? nullptr : frames_.front();
}

CefRefPtr<CefFrame> DrivenBrowser::GetFrame(int64 identifier) {
  for (const CefRefPtr<DrivenFrame>& frame : frames_) {
    if (frame->GetIdentifier() == identifier) return frame;
  }
  return nullptr;
}

// Names need not be unique; the frame created first wins.
CefRefPtr<CefFrame> DrivenBrowser::GetFrame(const CefString& name) {
  for (const CefRefPtr<DrivenFrame>& frame : frames_) {
    if (frame->GetName() == name) return frame;
  }
  return nullptr;
}

// Whatever the caller's vector held is dropped. The order is that of creation, as in
// GetFrameNames, so the two lists match index by index.
void DrivenBrowser::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  identifiers.clear();
  for (const CefRefPtr<DrivenFrame>& frame : frames_) identifiers.push_back(frame->GetIdentifier());
}

void DrivenBrowser::GetFrameNames(std::vector<CefString>& names) {
  names.clear();
  for (const CefRefPtr<DrivenFrame>& frame : frames_) names.push_back(frame->GetName());
}

bool DrivenBrowser::SendProcessMessage(CefProcessId target_process,
                                       CefRefPtr<CefProcessMessage> message) {
  const char* call = "CefBrowser::SendProcessMessage";
  // Null is tested first, since the later checks call methods on the message. Misuse answers
  // false, which becomes the result, and a refused message is neither recorded nor delivered.
  if (!message) return Misuse(call, "the message is null");
  if (target_process != PID_RENDERER) {
    return Misuse(call, "the browser process sends to PID_RENDERER only");
  }
  if (!message->IsValid()) return Misuse(call, "the message is no longer valid");
  if (message->GetName().empty()) return Misuse(call, "the message has no name");
  ProcessMessage converted = ToDriverMessage(message);
  std::ostringstream text;
  text << "SendProcessMessage(PID_RENDERER, " << converted << ")";
  // Recorded before delivery, so the call is in the list even without a driver or when the
  // delivery throws.
  Record(text.str());
  if (!driver_) return false;
  driver_->DeliverProcessMessage(converted, PID_BROWSER);
  // True means that the render process answered the delivery. Whether it handled the message is
  // not passed on.
  return true;
}

void DrivenBrowser::NotifyScreenInfoChanged() {
  RecordWindowless("CefBrowserHost::NotifyScreenInfoChanged", "NotifyScreenInfoChanged()");
}

void DrivenBrowser::SendKeyEvent(const CefKeyEvent& event) {
  Record("SendKeyEvent(" + Describe(event) + ")");
}

void DrivenBrowser::SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type,
                                        bool mouseUp, int clickCount) {
  Record("SendMouseClickEvent(" + Describe(event) + ", " + ButtonName(type) +
         ", mouseUp=" + Bool(mouseUp) + ", clickCount=" + std::to_string(clickCount) + ")");
}

void DrivenBrowser::SendMouseMoveEvent(const CefMouseEvent& event, bool mouseLeave) {
  std::string call = "SendMouseMoveEvent(";
  call.reserve(80);
  call += Describe(event);
  call += ", mouseLeave=";
  call += Bool(mouseLeave);
  call += ')';
  Record(std::move(call));
}

void DrivenBrowser::SendMouseWheelEvent(const CefMouseEvent& event, int deltaX, int deltaY) {
  Record("SendMouseWheelEvent(" + Describe(event) + ", deltaX=" + std::to_string(deltaX) +
         ", deltaY=" + std::to_string(deltaY) + ")");
}

void DrivenBrowser::SendFocusEvent(bool setFocus) {
  Record(std::string("SendFocusEvent(setFocus=") + Bool(setFocus) + ")");
}

void DrivenBrowser::ImeSetComposition(const CefString& text,
                                      const std::vector<CefCompositionUnderline>& underlines,
                                      const CefRange& replacement_range,
                                      const CefRange& selection_range) {
  std::string list;
  for (const CefCompositionUnderline& underline : underlines) {
    // The separator goes before every entry but the first, so an empty vector gives "[]".
    list += (list.empty() ? "" : ", ") + Describe(underline);
  }
  RecordWindowless("CefBrowserHost::ImeSetComposition",
                   "ImeSetComposition(" + Quoted(text.ToString()) + ", [" + list +
                       "], replacement_range=" + Describe(replacement_range) +
                       ", selection_range=" + Describe(selection_range) + ")");
}

void DrivenBrowser::ImeCommitText(const CefString& text, const CefRange& replacement_range,
                                  int relative_cursor_pos) {
  RecordWindowless("CefBrowserHost::ImeCommitText",
                   "ImeCommitText(" + Quoted(text.ToString()) +
                       ", replacement_range=" + Describe(replacement_range) +
                       ", relative_cursor_pos=" + std::to_string(relative_cursor_pos) + ")");
}

// The text is built before RecordWindowless looks at the rendering mode, as for the other IME
// calls.
void DrivenBrowser::ImeFinishComposingText(bool keep_selection) {
  RecordWindowless(
      "CefBrowserHost::ImeFinishComposingText",
      std::string("ImeFinishComposingText(keep_selection=") + Bool(keep_selection) + ")");
}

void DrivenBrowser::ImeCancelComposition() {
  RecordWindowless("CefBrowserHost::ImeCancelComposition", "ImeCancelComposition()");
}

}  // namespace tav::cef
