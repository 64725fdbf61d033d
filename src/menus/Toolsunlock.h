#pragma once
// The tool shop panel that confirms a purchase. Here each Tools[k] is a lock
// overlay, shown with buy_btn[k] while tool k is locked and hidden with it
// once owned. Buying shows BuyToolPanel and hides the buy button, but leaves
// the overlay up until the panel is next opened (the next main-menu load);
// the main menu's coin text is not touched.

#include "menus/ToolShopPanel.h"

class Toolsunlock : public ToolShopPanel {
public:
    ww::Ref<ww::SceneObject> BuyToolPanel;  // shown after a purchase

    void setbtns() override;
    void Buy_tool(int toolnum) override;

    // The shop's references and the confirmation panel.
    std::span<const ww::SceneRef> references() const override;

protected:
    const char* owner() const override { return "Toolsunlock"; }
};
