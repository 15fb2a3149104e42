#pragma once

namespace render
{
class Image;
}

// The spells sheet as the HUD's spell buttons read it.
class SpellCatalog
{
public:
    virtual ~SpellCatalog() = default;

    virtual bool hasSpell(int spellId) const = 0;
    // The prototype the spell is cast with (its cooldown, its unlock id).
    virtual int getSpellProtoId(int spellId) const = 0;
    // The spell's pictures: 0 the icon, 1 the cover drawn over a cooling
    // icon; null when the spell has none.
    virtual render::Image* getSpellImage(int spellId, int index) const = 0;
};
