/*
 * Gives the image a private material, cached in _mat at the first successful request.
 */
#include "ui/CustomMatImage.h"

namespace gs {

std::shared_ptr<Material> CustomMatImage::GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) {
    if (_mat) return _mat;
    std::shared_ptr<Material> modified = Image::GetModifiedMaterial(baseMaterial);
    // Nothing is cached on failure, so a later call tries again.
    if (!modified) return nullptr;
    // Copied, so that changes do not reach the base class's material.
    _mat = std::make_shared<Material>(*modified);
    return _mat;
}

std::shared_ptr<Material> CustomMatImage::GetCustomMaterial() { return GetModifiedMaterial(material()); }

}  // namespace gs
