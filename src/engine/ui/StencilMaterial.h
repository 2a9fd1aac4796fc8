#pragma once
// The material a graphic draws with under a stencil mask: a copy of its own
// material with the stencil values set by name ("_Stencil", "_StencilOp",
// "_StencilComp", "_StencilReadMask", "_StencilWriteMask", "_ColorMask",
// "_UseUIAlphaClip"). One copy per holder, made when first asked for and
// again when the holder's material is another one; its other values follow
// the source, so a value set on the graphic's own material still shows. They
// are copied again only when the source, the copy or the settings changed
// since the last ask (Material::version), as the masks ask every frame.
//
// Headless the values draw nothing by themselves: they say what a stencil
// buffer would do, for scripts and tests to read. The frame capture clips
// by the masks' shapes instead (Graphic::StencilMasks).
#include <cstdint>
#include <memory>

namespace gs {

class Material;

class StencilMaterial {
public:
    enum Op { Keep = 0, Zero = 1, Replace = 2 };
    enum Compare { Equal = 3, Always = 8 };
    static constexpr int kColorAll = 15;

    struct Settings {
        int stencilID = 0;
        int op = Keep;
        int compare = Always;
        int colorMask = kColorAll;
        int readMask = 255;
        int writeMask = 255;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    // `base` with `settings` (nullptr for a missing base).
    std::shared_ptr<Material> For(const std::shared_ptr<Material>& base, const Settings& settings);

private:
    std::weak_ptr<Material> mBase;
    std::shared_ptr<Material> mMade;
    // What the copy was last made from.
    std::uint64_t mBaseVersion = 0;
    std::uint64_t mMadeVersion = 0;
    Settings mSettings;
};

}  // namespace gs
