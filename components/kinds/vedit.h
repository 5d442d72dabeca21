#pragma once

#include <string>

#include "components/kinds/kinds.h"
#include "components/kinds/textfield.h"
#include "components/objects/vcontrol.h"

namespace vesk {

// The base of the edit and the memo: a control that draws nothing of its
// own and holds a text-input field lying over its screen rectangle. The
// field takes the text, the look, read-only and enabled (the inverse of
// PR_PAUSED); it shows only while the control is visible, has a visible
// parent and lies on the active screen base. Every key that goes down in
// the field queues PR_ONNOTIFY with the key code and the text as it was
// before the key. Not created by scripts.
class TVeskCustomEdit : public TVeskControl {
public:
    // Created hidden; the creating command supplies the properties.
    TVeskCustomEdit(TVeskBaseList* owner, bool multiLine);

    const TTextField& Field() const { return field_; }

    std::string GetText() const override { return field_.Text(); }
    void SetText(const std::string& v) override { field_.SetText(v); }
    std::string GetFontName() const override { return field_.FontName; }
    void SetFontName(const std::string& v) override { field_.FontName = v; }
    // Reads the height's absolute value.
    std::int32_t GetFontHeight() const override;
    void SetFontHeight(const std::int32_t& v) override { field_.FontHeight = v; }
    std::int32_t GetFontStyle() const override { return field_.FontStyle; }
    void SetFontStyle(const std::int32_t& v) override { field_.FontStyle = static_cast<std::uint8_t>(v); }
    std::int32_t GetFontColor() const override { return field_.FontColor; }
    void SetFontColor(const std::int32_t& v) override { field_.FontColor = v; }
    std::int32_t GetColor() const override { return field_.Color; }
    void SetColor(const std::int32_t& v) override { field_.Color = v; }
    bool GetReadOnly() const override { return field_.ReadOnly; }
    void SetReadOnly(const bool& v) override { field_.ReadOnly = v; }
    // A paused field is disabled.
    bool GetPaused() const override { return !field_.Enabled; }
    void SetPaused(const bool& v) override;
    std::string GetOnNotify() const override { return onNotify_; }
    void SetOnNotify(const std::string& v) override { onNotify_ = v; }

    // Every change of the placement moves the field along.
    void SetLeft(const std::int32_t& v) override;
    void SetTop(const std::int32_t& v) override;
    void SetWidth(const std::int32_t& v) override;
    void SetHeight(const std::int32_t& v) override;
    void SetOffsetX(const std::int32_t& v) override;
    void SetOffsetY(const std::int32_t& v) override;
    void SetPlusX(const std::int32_t& v) override;
    void SetPlusY(const std::int32_t& v) override;
    void SetParent(TVeskControl* parent) override;
    void SetVisible(const bool& v) override;

    // Whether the field should show now, and putting it over the control.
    bool FieldShows() const;
    void PlaceField();

    // The registry gave this control the focus: the keyboard goes into the
    // field when it shows and is enabled.
    void FocusReceived() override;
    // A click on the field enters it; the game does not see the click.
    void MouseLeftDown() override;
    // Follows the control's visibility and position in every frame.
    bool Update(std::int32_t elapsedMs) override;
    // A loaded game's tree is complete: the field goes over the control.
    void AfterLoad() override { PlaceField(); }

    // ---- The field's own input, while it holds the keyboard. ----
    // The field took the keyboard: the control becomes the registry's
    // focused control and this frame's key state is forgotten.
    void FieldEntered();
    // A key went down in the field: PR_ONNOTIFY with the key code and the
    // text before the key, then the key acts on the text.
    void FieldKeyDown(int vk);
    // Characters typed into the field.
    void FieldTyped(const std::string& sjis);

protected:
    TTextField& MutableField() { return field_; }
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    TTextField field_;
    std::string onNotify_;
};

// The edit (kind EDIT): a single-line field.
class TVeskEdit : public TVeskCustomEdit {
public:
    explicit TVeskEdit(TVeskBaseList* owner) : TVeskCustomEdit(owner, false) {}
    std::uint8_t CompoType() const override { return LT_EDIT; }
};

// The memo (kind MEMO): a multi-line field with a vertical scroll bar and
// an alignment of its lines.
class TVeskMemo : public TVeskCustomEdit {
public:
    explicit TVeskMemo(TVeskBaseList* owner) : TVeskCustomEdit(owner, true) {}
    std::uint8_t CompoType() const override { return LT_MEMO; }
    std::int32_t GetHAlign() const override { return Field().Alignment; }
    // Kept in a byte, as it is saved.
    void SetHAlign(const std::int32_t& v) override { MutableField().Alignment = static_cast<std::uint8_t>(v); }
};

}  // namespace vesk
