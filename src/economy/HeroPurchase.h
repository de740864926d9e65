#pragma once
// The shop's rules, apart from its screen: which heroes the player owns, which the
// balance can pay for, and a purchase. The save record is passed in, so the rules
// hold for whoever asks (the shop's panel, the pilot, tests).

namespace Nuvra::Games::Rolvex {

class SaveDataManager;

class HeroPurchase {
public:
    /// Whether the record owns hero `heroIndex`; false for an index it has no flag for.
    static bool IsBought(const SaveDataManager& save, int heroIndex);
    /// Whether the balance covers the hero's price.
    static bool CanPay(const SaveDataManager& save, int heroIndex);
    /// Takes the price and marks the hero owned, then checks the all-heroes achievement.
    /// Changes nothing and returns false for a hero owned already, unknown or not payable.
    static bool Pay(SaveDataManager& save, int heroIndex);
};

}  // namespace Nuvra::Games::Rolvex
