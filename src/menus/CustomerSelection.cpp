/*
 * Fills the customer dialogue and stores the bill chosen. One table, reached through customer(),
 * ties each number to its preference key and bill, and billOf, the time lines and SetCustomer all
 * draw on it, so the time shown and the bill stored come from the same figure. Times are rewritten
 * on each opening, the coin total only before the first frame.
 */
#include "menus/CustomerSelection.h"

#include "menus/mainMenuHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/CustomerTime.h"
#include "state/MyPlayerPrefs.h"
#include "state/PlayerOptions.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kOwner = "CustomerSelection";

struct Customer {
    // A reference, not a copy: the string named must outlive the static table below.
    const std::string& key;
    std::int32_t bill;
};

const Customer* customer(int customerno) {
    static const Customer customers[] = {
        {MyPlayerPrefs::Customer1, 500},
        {MyPlayerPrefs::Customer2, 750},
        {MyPlayerPrefs::Customer3, 1000},
    };
    // The range follows the table's size, so a new entry is accepted without a change here.
    // Callers must handle the null.
    if (customerno < 0 || customerno >= static_cast<int>(std::size(customers))) return nullptr;
    return &customers[customerno];
}

}  // namespace

std::span<const ww::Operation> CustomerSelection::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&CustomerSelection::SetCustomer>("SetCustomer"),
    };
    return ops;
}

std::span<const ww::SceneRef> CustomerSelection::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&CustomerSelection::CoinsText>("CoinsText"),
    };
    return refs;
}

std::int32_t CustomerSelection::billOf(int customerno) {
    const Customer* c = customer(customerno);
    return c ? c->bill : 0;
}

namespace {

// "Time 3:20"; "No time limit" with the timer off.
std::string timeLine(int customerno) {
    if (!PlayerOptions::countdownOn()) return "No time limit";
    const auto base = timeLimitForBill(CustomerSelection::billOf(customerno));
    // Without a limit for the bill the line stays empty.
    if (!base) return {};
    // Rounded to whole seconds before the split, so the seconds part never reaches 60: 119.7
    // becomes 120 and reads 2:00, and 65 reads 1:05.
    const long seconds = std::lround(*base * PlayerOptions::timeLimitFactor());
    const std::string ss = std::to_string(seconds % 60);
    return "Time " + std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

}  // namespace

void CustomerSelection::onEnable() {
    // The position in timeTexts is the customer number; a text beyond the third customer is looked
    // up with bill 0.
    for (std::size_t i = 0; i < timeTexts.size(); ++i)
        if (timeTexts[i]) timeTexts[i]->setText(timeLine(static_cast<int>(i)));
}

void CustomerSelection::beforeFirstFrame() {
    const std::int32_t coins = ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins);
    if (CoinsText) CoinsText->setText(std::to_string(coins));
}

void CustomerSelection::SetCustomer(int customerno) {
    if (const Customer* c = customer(customerno)) {
        Customers_reward = c->bill;
        // Lives to the end of this branch, so it spans both writes: the customer's own key and the
        // shared bill.
        ww::PreferenceBatch batch;
        ww::Prefs::setInt(c->key, c->bill);
        ww::Prefs::setInt(MyPlayerPrefs::Customerbill, c->bill);
    } else {
        ww::Log::warn(kOwner, ": no customer ", customerno, " (0 to 2), so the bill stays as it was");
    }
    if (mainMenuHandler::mmh)
        ww::setActiveIfSet(mainMenuHandler::mmh->levelSelection, true);
    else
        ww::Log::error(kOwner, ": no main-menu controller is running, so level selection cannot open");
    // Hides the object this component sits on, after level selection has been asked to open.
    object().setActive(false);
}
