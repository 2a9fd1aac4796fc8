/*
 * Keeps one stencil copy of a base material and hands the same object out until the base, the copy
 * or the settings change.
 */
#include "engine/ui/StencilMaterial.h"

#include "engine/render/Material.h"

namespace gs {

std::shared_ptr<Material> StencilMaterial::For(const std::shared_ptr<Material>& base, const Settings& s) {
    if (!base) return nullptr;
    // An expired mBase locks to null, which never equals the non-null base.
    const bool sameBase = mMade && mBase.lock() == base;
    if (sameBase && base->version() == mBaseVersion && mMade->version() == mMadeVersion && s == mSettings) return mMade;
    if (!sameBase) {
        mMade = std::make_shared<Material>(*base);
        mBase = base;
    } else {
        // Refreshing in place keeps the pointer that earlier callers hold valid.
        mMade->SetShader(base->shader());
        mMade->CopyPropertiesFromMaterial(*base);
    }
    mMade->SetInt("_Stencil", s.stencilID);
    mMade->SetInt("_StencilOp", s.op);
    mMade->SetInt("_StencilComp", s.compare);
    mMade->SetInt("_StencilReadMask", s.readMask);
    mMade->SetInt("_StencilWriteMask", s.writeMask);
    mMade->SetInt("_ColorMask", s.colorMask);
    // Only a mask that writes drops its see-through pixels, so that its
    // shape is where its graphic shows.
    mMade->SetInt("_UseUIAlphaClip", s.op != Keep && s.writeMask > 0 ? 1 : 0);
    mBaseVersion = base->version();
    // Read after the writes above, so they do not count as a change at the next ask.
    mMadeVersion = mMade->version();
    mSettings = s;
    return mMade;
}

}  // namespace gs
