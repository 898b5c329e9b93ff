#pragma once
// An editable text line. The player's typing is simulated (Type, Submit, EndEdit): onValueChanged
// follows each change, onSubmit runs on Enter, onEndEdit whenever editing stops (after onSubmit).

#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace ui {

class Text;

class InputField final : public Selectable {
 public:
  int characterLimit = 0;  // 0: none
  engine::Ref<Text> textComponent;  // shows the text, when set
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onSubmit;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);

  bool isFocused() const { return focused_; }
  void ActivateInputField();  // ignored when not interactable
  void Type(const std::string& characters);  // while focused
  void Submit();   // Enter: onSubmit, then onEndEdit
  void EndEdit();  // focus lost: onEndEdit

 private:
  void Apply(std::string value, bool notify);
  std::string text_;
  bool focused_ = false;
};

}  // namespace ui
