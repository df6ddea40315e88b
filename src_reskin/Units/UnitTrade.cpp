// Money between a unit and the player: buying a unit the level offers, the pay-out of a sale, and
// the collection of the rent a unit's rent action holds.
#include "Controllers/RentActionItem.h"
#include "Effects/MeltingText.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameGoals.h"
#include "GameSounds.h"
#include "LevelGeometry.h"
#include "Unit.h"
#include "UnitType.h"
#include "UI/UIButton.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <string>

namespace
{
    // Wraps an amount as a bundle holding only RESOURCE_MONEY, so a price can be taken from or
    // added to the level's resources and shown by the change effect as one bundle.
    cGameResources money(vrx::Int amount)
    {
        cGameResources bundle;
        bundle.addItem(RESOURCE_MONEY, amount);
        return bundle;
    }

    // Plays the trade sound used by each buy and sale here; with no sound singleton the trade goes
    // ahead silently.
    void playBuySell()
    {
        if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
            sounds->playSingle(SOUND_BUY_SELL, 0.1f, 0.0f);
    }
}

// Gives the type's name, or "unit of type" and the id when unitType() gives nothing, then " at "
// and the cell text.
vrx::String cUnit::unitText() const
{
    const cUnitTypePtr type = unitType();
    return (type ? type->m_name : vrx::String("unit of type ") + std::to_string(m_type_id)) + " at " +
           cellText(m_cell_pos);
}

vrx::Int cUnit::buyPrice() const
{
    // A unit marked FOR_SELL costs its slow-sale price as it is. In any other state that price is
    // scaled by m_discount_k and truncated toward zero, e.g. 999 at 0.85 gives 849.
    const vrx::Int price = sellSlowPrice(false);
    if (m_sell_state == FOR_SELL)
        return price;
    return static_cast<vrx::Int>(static_cast<vrx::Float>(price) * cGameConfig::getSingleton().m_discount_k);
}

vrx::Bool cUnit::buy()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game)
        return false;
    // The purchase is refused with false when there is no level, when the unit is NOT_FOR_SELL, or
    // when its price exceeds getScore(); a price equal to the score is bought.
    if (m_sell_state == NOT_FOR_SELL)
    {
        vrx::logError("A purchase was refused: " + unitText() + " is not for sale");
        return false;
    }
    const vrx::Int price = buyPrice();
    if (price > game->getScore())
    {
        vrx::logError("A purchase was refused: " + unitText() + " costs " + std::to_string(price) + " and the player has " +
                      std::to_string(game->getScore()));
        return false;
    }
    // The unit is marked NOT_FOR_SELL before anything else changes, so a second call is refused by
    // the check above.
    m_sell_state = NOT_FOR_SELL;
    const cGameResources cost = money(price);
    game->m_resources -= cost;
    game->startChangeResourcesEffect(getPosition(), cost, false);
    setPlayer(true);
    playBuySell();
    game->onActionFinished();
    // shared_from_this needs the unit to be held by a shared pointer. GOAL_BUY counts one
    // purchase; the two level goals get 0 and are only checked again.
    cUnitPtr self = shared_from_this();
    game->m_goals.update(GOAL_BUY, self, 1);
    game->m_goals.update(GOAL_POWER_LEVEL_COUNT, self, 0);
    game->m_goals.update(GOAL_ECO_LEVEL_COUNT, self, 0);
    // Rent starts last, once setPlayer(true) has made the unit the player's.
    game->gameController().produceRent(self);
    return true;
    VRX_CATCH("Bool cUnit::buy()")
}

namespace
{
    // The pay-out both sales share; the slow one flags the feature-level goals too.
    void sell(cUnit& unit, vrx::Int price, vrx::Bool slow)
    {
        cGame* game = cGame::getSingletonPtr();
        // Without a level nothing is paid and the sell state stays as it was.
        if (!game)
            return;
        const cGameResources income = money(price);
        game->m_resources += income;
        game->startChangeResourcesEffect(unit.getPosition(), income, true);
        // Back at FOR_SELL, buy() accepts the unit again and buyPrice() asks the undiscounted slow
        // price.
        unit.setSellState(FOR_SELL);
        // The power balance and the ecology are worked out again when the sale's action finishes.
        cUnitPtr self = unit.shared_from_this();
        game->m_goals.update(GOAL_SELL, self, 1);
        // GOAL_UNIT_COUNT is updated with an empty unit pointer and 0.
        game->m_goals.update(GOAL_UNIT_COUNT, cUnitPtr(), 0);
        if (slow)
        {
            game->m_goals.update(GOAL_POWER_LEVEL_COUNT, self, 0);
            game->m_goals.update(GOAL_ECO_LEVEL_COUNT, self, 0);
        }
        playBuySell();
    }
}

void cUnit::sellSlow()
{
    VRX_TRY
    sell(*this, sellSlowPrice(true), true);
    VRX_CATCH("void cUnit::sellSlow()")
}

void cUnit::sellFast()
{
    VRX_TRY
    sell(*this, sellFastPrice(), false);
    VRX_CATCH("void cUnit::sellFast()")
}

void cUnit::giveRent()
{
    VRX_TRY
    const std::shared_ptr<RentActionItem> action = std::dynamic_pointer_cast<RentActionItem>(rentAction());
    cGame* game = cGame::getSingletonPtr();
    // Only a rent action that is a RentActionItem pays. With none, or with no level, nothing
    // changes, the status icon included.
    if (!action || !game)
        return;
    const vrx::Int amount = action->giveRent();
    game->m_resources += money(amount);
    // The text and the flying money both start at the status button when there is one, else at the
    // unit.
    const vrx::Vector2 icon_pos = statusButton() ? statusButton()->getPosition() : getPosition();
    cMeltingText* text = new cMeltingText(game->levelUI(), "Effects/FlyRentText.xml");
    text->setPosition(icon_pos);
    text->setText(vrx::UTFString("+" + std::to_string(amount)));
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playSingle(SOUND_RENT_CYCLE, cGameConfig::getSingleton().m_rent_sound_delay, 0.0f);
    setForceRent(false);
    startFlyRentEffect(icon_pos);
    // STATUS_NONE removes whichever status bubble shows, the rent one included.
    hideStatusIcon(STATUS_NONE);
    game->setUnitsChanged(true);
    VRX_CATCH("void cUnit::giveRent()")
}

void cUnit::updateRentIcon()
{
    VRX_TRY
    const vrx::Int rent = rentBonus() > 0.0f ? rentWithBonus() : rentValue(true);
    // The no-money icon shows only in the normal state with rent of 0 or less. Passing false hides
    // it only when it is the icon shown, leaving any other status icon in place.
    showNoMoneyIcon(isNormalState() && rent <= 0);
    VRX_CATCH("void cUnit::updateRentIcon()")
}
