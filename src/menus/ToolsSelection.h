#pragma once
// The tool shop panel. Each tile Tools[k] carries a Button and at least two
// children: child 0 covers a locked tool and is hidden once it is owned;
// child 1 is shown while the tool is locked (nothing hides it again). The
// tile's button is interactable only for an owned tool; buy_btn[k] shows
// only for a locked one. Buying also updates the main menu's coin text.

#include "menus/ToolShopPanel.h"

class ToolsSelection : public ToolShopPanel {
public:
    void setbtns() override;
    void Buy_tool(int toolnum) override;

protected:
    const char* owner() const override { return "ToolsSelection"; }

private:
    void showOwned(int k);
};
