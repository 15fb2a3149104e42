#pragma once

#include "Src/ostrel/Ports/UnitWorld.h"

#include <memory>
#include <string>

namespace render
{
class Image;
}

class BulletManager;
class FrameQueue;
class HudPort;
class OstrelTower;
class ParticleList;
class SpriteList;
class TowerView;
class TutorialSink;

// The game controller as towers, their bullets and the spells talk to it, on
// top of what the units ask of it: the wallet, the tower list and its order,
// the lists the shots and beams go into, the gem exchange of an upgrade, and
// what the towers' drawing needs.
class TowerWorld : public UnitWorld
{
public:
    // The level wallet.
    virtual int getMoney() const = 0;
    virtual int getGems() const = 0;
    virtual void spendMoney(int amount) = 0;
    virtual void addMoney(int amount) = 0;

    // A live unit that blocks or slows towers stands near the tower.
    virtual bool isTowerBlocked(const TowerView& tower) const = 0;
    virtual bool isTowerDebuffed(const TowerView& tower) const = 0;
    // The unscaled time of the frame being updated.
    virtual float getFrameTime() const = 0;
    // The unit the player selected; null when none.
    virtual const UnitView* getSelectedUnit() const = 0;

    // Sorts the tower list, stably, with the boosting towers first, so that
    // their boosts reach the others within the same update.
    virtual void sortTowers() = 0;
    virtual BulletManager& getBullets() = 0;
    virtual ParticleList& getParticles() = 0;
    virtual SpriteList& getSpriteEffects() = 0;

    // A one-shot effect among the controller's free emitters.
    virtual void startOneShotEffect(const std::wstring& name, float x, float y) = 0;
    // A world effect whose emitter points in the direction (degrees).
    virtual void startDirectedWorldEffect(const std::wstring& name, float x, float y,
                                          float direction) = 0;
    // A world effect playing at the speed.
    virtual void startPacedWorldEffect(const std::wstring& name, float x, float y,
                                       float speed) = 0;
    // A text-only popup that lives for the seconds.
    virtual void addTextPopup(float x, float y, const std::wstring& text, float seconds) = 0;

    // A copy of the prototype with the bought upgrades applied; null when no
    // prototype has the id.
    virtual std::unique_ptr<ObjectProto> makeUpgradedProto(int id) const = 0;
    // The bought upgrades compounded into a prototype copy.
    virtual void applyUpgrades(ObjectProto& proto) const = 0;

    // The gem exchange of an upgrade the money does not cover: the pending
    // upgrade is kept until the player answers the dialog.
    virtual void setPendingUpgrade(OstrelTower* tower, int levelId, float price) = 0;
    virtual void setGameSpeed(float speed) = 0;
    virtual void setScreenState(int state) = 0;
    virtual HudPort& getHud() = 0;
    virtual TutorialSink& getTutorial() = 0;

    // Drawing: the depth-sorted ground list, the debug overlay flag, the map
    // to screen mapping and the overlay pictures (null when missing).
    virtual FrameQueue& getGroundQueue() = 0;
    virtual bool isDebugOverlayOn() const = 0;
    virtual float getMapScale() const = 0;
    virtual math::Point3 getMapOffset() const = 0;
    virtual render::Image* getStarImage(int stars) const = 0;
    virtual render::Image* getBoostMarkerImage() const = 0;
};
